-- Oracle compares a number or a date with text through the column's text form (TO_CHAR under the
-- session's NLS settings), so UPPER, LOWER and LIKE accept such columns. PostgreSQL has no such
-- conversion; these overloads give it for what the search dialogs write:
--   Upper("VALOR") LIKE '%5%' ESCAPE '\'      "DATA" LIKE '01/%' ESCAPE '\'
-- Text columns are untouched: they match pg_catalog's own functions exactly.

SET search_path = compat, oracle, pg_catalog, public;

-- The text form of a number as Oracle's TO_CHAR(n) writes it: no thousands separator, the decimal
-- character of the session (NLS_NUMERIC_CHARACTERS, a Brazilian ',' by default), no trailing
-- zeros and no zero before the decimal character (0.5 gives ",5").
CREATE FUNCTION compat.texto_oracle(n numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  t text;
  sep text := pg_catalog.substr(COALESCE(NULLIF(pg_catalog.current_setting('velor.nls_numeric_characters', true), ''),
                                         ',.'), 1, 1);
BEGIN
  IF n IS NULL THEN
    RETURN NULL;
  END IF;
  t := pg_catalog.trim_scale(n)::text;
  IF pg_catalog.left(t, 2) = '0.' THEN
    t := pg_catalog.substr(t, 2);
  ELSIF pg_catalog.left(t, 3) = '-0.' THEN
    t := '-' || pg_catalog.substr(t, 3);
  END IF;
  RETURN pg_catalog.replace(t, '.', sep);
END
$$;

-- The text form of a date under NLS_DATE_FORMAT (day first, as the host sets it).
CREATE FUNCTION compat.texto_oracle(d timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN pg_catalog.to_char(d, COALESCE(NULLIF(pg_catalog.current_setting('orafce.nls_date_format', true), ''),
                                        'DD/MM/YYYY'));
END
$$;

CREATE FUNCTION compat.upper(n numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN compat.texto_oracle(n); END $$;
CREATE FUNCTION compat.upper(d timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.upper(compat.texto_oracle(d)); END $$;
CREATE FUNCTION compat.lower(n numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN compat.texto_oracle(n); END $$;
CREATE FUNCTION compat.lower(d timestamp) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.lower(compat.texto_oracle(d)); END $$;

-- LIKE and NOT LIKE (with or without ESCAPE, which the parser folds into the pattern) on the text form.
CREATE FUNCTION compat.like_texto(n numeric, padrao text) RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.textlike(compat.texto_oracle(n), padrao); END $$;
CREATE FUNCTION compat.like_texto(d timestamp, padrao text) RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.textlike(compat.texto_oracle(d), padrao); END $$;
CREATE FUNCTION compat.notlike_texto(n numeric, padrao text) RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.textnlike(compat.texto_oracle(n), padrao); END $$;
CREATE FUNCTION compat.notlike_texto(d timestamp, padrao text) RETURNS boolean
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN pg_catalog.textnlike(compat.texto_oracle(d), padrao); END $$;

CREATE OPERATOR compat.~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = compat.like_texto, NEGATOR = OPERATOR(compat.!~~));
CREATE OPERATOR compat.!~~ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = compat.notlike_texto, NEGATOR = OPERATOR(compat.~~));
CREATE OPERATOR compat.~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = compat.like_texto, NEGATOR = OPERATOR(compat.!~~));
CREATE OPERATOR compat.!~~ (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = compat.notlike_texto, NEGATOR = OPERATOR(compat.~~));
