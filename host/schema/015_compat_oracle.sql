-- Oracle's meaning of operators and functions that PostgreSQL also has with another meaning:
-- integer division, date arithmetic in days, GREATEST/LEAST over NULL, '' as NULL, NLS text forms.
--
-- The operators live in their own schema, compat_oracle, which only the database layer's sessions
-- put first on their search path (they run the system's Oracle text). Sessions that speak
-- PostgreSQL (psql, the tests' own checks) keep PostgreSQL's meaning of "timestamp - timestamp"
-- and "7 / 2". Functions that only add what PostgreSQL lacks go to compat, seen by every session.
CREATE SCHEMA compat_oracle;
GRANT USAGE ON SCHEMA compat_oracle TO PUBLIC;

SET search_path = compat, oracle, pg_catalog, public;

-- Numbers: 7/2 is 3,5 and COUNT(*)/2 a fraction. Inlined SQL bodies: one cast and PostgreSQL's own
-- numeric division (exact to 20 digits, as Oracle's to 38 for what the screens show).
DO $$
DECLARE
  l text;
  r text;
BEGIN
  FOREACH l IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
    FOREACH r IN ARRAY ARRAY['smallint', 'integer', 'bigint'] LOOP
      EXECUTE pg_catalog.format(
        'CREATE FUNCTION compat_oracle.divide(a %1$s, b %2$s) RETURNS numeric '
        'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN '
        'pg_catalog.trim_scale(pg_catalog.numeric_div(a::pg_catalog.numeric, b::pg_catalog.numeric))', l, r);
      EXECUTE pg_catalog.format(
        'CREATE OPERATOR compat_oracle./ (LEFTARG = %1$s, RIGHTARG = %2$s, FUNCTION = compat_oracle.divide)', l, r);
    END LOOP;
  END LOOP;
END
$$;

-- Dates: DATE - DATE is a number of days; DATE +/- n moves by n days (fractions to the second,
-- as an Oracle DATE keeps them).
CREATE FUNCTION compat_oracle.days_between(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN pg_catalog.trim_scale(pg_catalog.numeric_div(
  pg_catalog.date_part('epoch'::text, (a OPERATOR(pg_catalog.-) b))::pg_catalog.numeric, 86400::pg_catalog.numeric));
CREATE OPERATOR compat_oracle.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = compat_oracle.days_between);

DO $$
DECLARE
  t text;
BEGIN
  -- One pair per right-hand type: an exact match, so no other "timestamp + integer" of the path
  -- (orafce's DATE arithmetic) competes.
  FOREACH t IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision'] LOOP
    EXECUTE pg_catalog.format(
      'CREATE FUNCTION compat_oracle.plus_days(d timestamp, n %1$s) RETURNS timestamp '
      'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN (d OPERATOR(pg_catalog.+) pg_catalog.make_interval(secs => '
      'pg_catalog.round(n::pg_catalog.numeric OPERATOR(pg_catalog.*) 86400)::double precision))', t);
    EXECUTE pg_catalog.format(
      'CREATE FUNCTION compat_oracle.minus_days(d timestamp, n %1$s) RETURNS timestamp '
      'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN (d OPERATOR(pg_catalog.-) pg_catalog.make_interval(secs => '
      'pg_catalog.round(n::pg_catalog.numeric OPERATOR(pg_catalog.*) 86400)::double precision))', t);
    EXECUTE pg_catalog.format(
      'CREATE FUNCTION compat_oracle.days_plus(n %1$s, d timestamp) RETURNS timestamp '
      'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN compat_oracle.plus_days(d, n)', t);
    EXECUTE pg_catalog.format(
      'CREATE OPERATOR compat_oracle.+ (LEFTARG = timestamp, RIGHTARG = %1$s, FUNCTION = compat_oracle.plus_days)', t);
    EXECUTE pg_catalog.format(
      'CREATE OPERATOR compat_oracle.- (LEFTARG = timestamp, RIGHTARG = %1$s, FUNCTION = compat_oracle.minus_days)', t);
    EXECUTE pg_catalog.format(
      'CREATE OPERATOR compat_oracle.+ (LEFTARG = %1$s, RIGHTARG = timestamp, FUNCTION = compat_oracle.days_plus)', t);
  END LOOP;
END
$$;

-- GREATEST and LEAST are NULL when any argument is (PostgreSQL's skip NULLs). The adapter calls
-- these for Oracle's GREATEST(...) and LEAST(...).
CREATE FUNCTION compat.greatest(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.max(x) FROM pg_catalog.unnest(v) x) END
$$;
CREATE FUNCTION compat.least(VARIADIC v anycompatiblearray) RETURNS anycompatible
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN pg_catalog.array_position(v, NULL) IS NULL THEN (SELECT pg_catalog.min(x) FROM pg_catalog.unnest(v) x) END
$$;

-- '' is NULL: text functions that can give an empty string give NULL instead.
CREATE FUNCTION compat.trim_text(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(pg_catalog.btrim(s), '');
CREATE FUNCTION compat.ltrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(pg_catalog.ltrim(s), '');
CREATE FUNCTION compat.rtrim(s text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(pg_catalog.rtrim(s), '');
CREATE FUNCTION compat.ltrim(s text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(pg_catalog.ltrim(s, chars), '');
CREATE FUNCTION compat.rtrim(s text, chars text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(pg_catalog.rtrim(s, chars), '');
-- REPLACE(s, x) removes x; a NULL search leaves s; a NULL replacement removes.
CREATE FUNCTION compat.replace(s text, search text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN search IS NULL THEN s ELSE NULLIF(pg_catalog.replace(s, search, ''), '') END;
CREATE FUNCTION compat.replace(s text, search text, replacement text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN CASE WHEN search IS NULL THEN s ELSE NULLIF(pg_catalog.replace(s, search, COALESCE(replacement, '')), '') END;
-- NLS text forms under velor.nls_numeric_characters (decimal character, then group separator).
CREATE FUNCTION compat.nls_decimal() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.substr(COALESCE(NULLIF(pg_catalog.current_setting('velor.nls_numeric_characters', true), ''), ',.'), 1, 1);
CREATE FUNCTION compat.nls_group() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
RETURN pg_catalog.substr(COALESCE(NULLIF(pg_catalog.current_setting('velor.nls_numeric_characters', true), ''), ',.'), 2, 1);

-- TO_CHAR(n, format): G and D are the session's separators. PostgreSQL writes them from lc_numeric
-- (',' and '.' under C); a format that also writes fixed ',' '.' or quoted text is left as it is.
CREATE FUNCTION compat.to_char(n numeric, fmt text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  t text := pg_catalog.to_char(n, fmt);
  f text := pg_catalog.upper(fmt);
BEGIN
  IF (pg_catalog.strpos(f, 'G') > 0 OR pg_catalog.strpos(f, 'D') > 0)
     AND pg_catalog.strpos(f, ',') = 0 AND pg_catalog.strpos(f, '.') = 0 AND pg_catalog.strpos(f, '"') = 0 THEN
    t := pg_catalog.translate(t, ',.', compat.nls_group() || compat.nls_decimal());
  END IF;
  -- A whole number wider than an all-digit mask ('09') prints whole, in the mask's sign position,
  -- rather than as '#': company 100 reads "( 100) ..." in the company lists.
  IF f ~ '^(FM)?[09]+$' AND pg_catalog.strpos(t, '#') > 0 AND n = pg_catalog.trunc(n) THEN
    t := CASE WHEN n < 0 THEN '-' WHEN f LIKE 'FM%' THEN '' ELSE ' ' END || pg_catalog.abs(n)::text;
  END IF;
  RETURN t;
END
$$;
CREATE FUNCTION compat.to_char(n integer, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN compat.to_char(n::numeric, fmt);
CREATE FUNCTION compat.to_char(n bigint, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN compat.to_char(n::numeric, fmt);
CREATE FUNCTION compat.to_char(n double precision, fmt text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN compat.to_char(n::numeric, fmt);
-- TO_CHAR(n): Oracle's plain text form (",5").
-- (PL/pgSQL: texto_oracle comes with 020_compat_text.sql.)
CREATE FUNCTION compat.to_char(n numeric) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN compat.texto_oracle(n); END $$;
CREATE FUNCTION compat.to_char(n double precision) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$ BEGIN RETURN compat.texto_oracle(n::numeric); END $$;
-- TO_NUMBER(text) reads the text as Oracle does without a format: digits with at most one decimal
-- character, the session's (NLS_NUMERIC_CHARACTERS), an optional sign and exponent, blanks around.
-- Anything else, the group separator too ('1.500' under ',.'), is ORA-01722, never another number.
-- Before the session has its settings the layer binds numbers in the canonical form, so then '.'
-- and ',' are both read as the decimal character.
CREATE FUNCTION compat.to_number(s text) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  nls text := COALESCE(pg_catalog.current_setting('velor.nls_numeric_characters', true), '');
  d text := '[' || pg_catalog.regexp_replace(CASE WHEN nls = '' THEN '.,' ELSE pg_catalog.substr(nls, 1, 1) END,
                                             '(.)', '\\\1', 'g') || ']';
  t text := pg_catalog.btrim(s);
BEGIN
  IF s IS NULL OR s = '' THEN
    RETURN NULL;
  END IF;
  IF t !~ ('^[+-]?([0-9]+(' || d || '[0-9]*)?|' || d || '[0-9]+)([eE][+-]?[0-9]+)?$') THEN
    RAISE EXCEPTION USING
      ERRCODE = '22018',
      MESSAGE = 'ORA-01722: número inválido',
      DETAIL = pg_catalog.format('%s is not a number under NLS_NUMERIC_CHARACTERS %s', pg_catalog.quote_literal(s),
                                 CASE WHEN nls = '' THEN 'unset' ELSE pg_catalog.quote_literal(nls) END);
  END IF;
  RETURN pg_catalog.translate(t, ',', '.')::pg_catalog.numeric;
END
$$;

-- TO_NUMBER(text, format) with the digits (9, 0), group and decimal elements of a number model, as Oracle reads them:
-- G and D are the session's characters (NLS_NUMERIC_CHARACTERS), ',' and '.' are themselves; the text may leave out
-- leading digits (and the groups among them) and decimals, never have more of either, and has its separators where the
-- model has them, or it is ORA-01722. G or D mixed with ',' or '.' is ORA-01481. Other models are PostgreSQL's.
CREATE FUNCTION compat.to_number(s text, fmt text) RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  nls text := COALESCE(pg_catalog.current_setting('velor.nls_numeric_characters', true), '');
  f text := pg_catalog.upper(pg_catalog.btrim(fmt));
  t text := pg_catalog.btrim(s);
  whole text;
  decimals text := '';
  point text := '';
  pattern text := '';
  c text;
  sep text;
BEGIN
  IF s IS NULL OR s = '' OR fmt IS NULL OR fmt = '' THEN
    RETURN NULL;
  END IF;
  IF f LIKE 'FM%' THEN
    f := pg_catalog.substr(f, 3);
  END IF;
  IF f !~ '^[09G,]*([D.][09]*)?$' OR f !~ '[09]' THEN
    RETURN pg_catalog.to_number(s, fmt);
  END IF;
  IF f ~ '[GD]' AND f ~ '[,.]' THEN
    RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'ORA-01481: modelo de formato de número inválido';
  END IF;
  whole := pg_catalog.substring(f, '^[09G,]*');
  IF pg_catalog.length(f) > pg_catalog.length(whole) THEN
    point := CASE pg_catalog.substr(f, pg_catalog.length(whole) + 1, 1)
               WHEN 'D' THEN CASE WHEN nls = '' THEN '.' ELSE pg_catalog.substr(nls, 1, 1) END ELSE '.' END;
    decimals := pg_catalog.substr(f, pg_catalog.length(whole) + 2);
  END IF;
  -- The integer part matches the model's from the right: each shorter text is a suffix of it that begins with a digit.
  FOR i IN 1..pg_catalog.length(whole) LOOP
    c := pg_catalog.substr(whole, i, 1);
    sep := CASE c WHEN 'G' THEN CASE WHEN nls = '' THEN ',' ELSE pg_catalog.substr(nls, 2, 1) END ELSE c END;
    c := CASE WHEN c IN ('9', '0') THEN '[0-9]' ELSE pg_catalog.regexp_replace(sep, '(.)', '\\\1') END;
    pattern := CASE WHEN pattern = '' THEN c ELSE '(?:' || pattern || ')?' || c END;
  END LOOP;
  pattern := '^-?(?=[0-9]|' || CASE WHEN point = '' THEN '$)' ELSE pg_catalog.regexp_replace(point, '(.)', '\\\1') || '[0-9])' END
             || CASE WHEN pattern = '' THEN '' ELSE '(?:(?=[0-9])' || pattern || ')?' END
             || CASE WHEN point = '' THEN ''
                     ELSE '(?:' || pg_catalog.regexp_replace(point, '(.)', '\\\1') || '[0-9]{0,'
                          || pg_catalog.length(decimals) || '})?' END || '$';
  IF t !~ pattern OR t !~ '[0-9]' THEN
    RAISE EXCEPTION USING
      ERRCODE = '22018',
      MESSAGE = 'ORA-01722: número inválido',
      DETAIL = pg_catalog.format('%s does not fit the number model %s under NLS_NUMERIC_CHARACTERS %s',
                                 pg_catalog.quote_literal(s), pg_catalog.quote_literal(fmt),
                                 CASE WHEN nls = '' THEN 'unset' ELSE pg_catalog.quote_literal(nls) END);
  END IF;
  IF point <> '' THEN
    t := pg_catalog.replace(t, point, '#');
  END IF;
  RETURN pg_catalog.translate(pg_catalog.regexp_replace(t, '[^0-9#-]', '', 'g'), '#', '.')::pg_catalog.numeric;
END
$$;

-- Concatenation writes numbers and dates in their NLS text form, as Oracle's implicit TO_CHAR
-- ('Total: ' || 1.5 is "Total: 1,5"), once the session has its NLS settings (SET_NLS_PARAMETERS);
-- NULL stays an empty string (compat's ||). PL/pgSQL: the text forms come with 020_compat_text.sql.
CREATE FUNCTION compat_oracle.concat_form(v anynonarray) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  IF COALESCE(pg_catalog.current_setting('velor.nls_numeric_characters', true), '') = '' THEN
    RETURN v::pg_catalog.text;
  ELSIF pg_catalog.pg_typeof(v) IN ('numeric'::regtype, 'double precision'::regtype, 'real'::regtype) THEN
    RETURN compat.texto_oracle(v::pg_catalog.numeric);
  ELSIF pg_catalog.pg_typeof(v) = 'timestamp without time zone'::regtype THEN
    RETURN compat.texto_oracle(v::pg_catalog.timestamp);
  END IF;
  RETURN v::pg_catalog.text;  -- not "v IS NULL": a row of NULLs still has a text form
END
$$;
CREATE FUNCTION compat_oracle.concat_text_any(a text, b anynonarray) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN compat.concat_text(a, compat_oracle.concat_form(b));
END
$$;
CREATE FUNCTION compat_oracle.concat_any_text(a anynonarray, b text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN compat.concat_text(compat_oracle.concat_form(a), b);
END
$$;
CREATE OPERATOR compat_oracle.|| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = compat_oracle.concat_text_any);
CREATE OPERATOR compat_oracle.|| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = compat_oracle.concat_any_text);

-- TO_DATE with RR: a two-digit year in 1950..2049, as Oracle reads it this century.
CREATE FUNCTION compat.to_date(s text, fmt text) RETURNS timestamp
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  f text := pg_catalog.upper(fmt);
  two boolean := pg_catalog.strpos(f, 'RR') > 0 AND pg_catalog.strpos(f, 'RRRR') = 0;
  d timestamp;
  y integer;
BEGIN
  IF s IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  d := pg_catalog.to_timestamp(s, pg_catalog.replace(pg_catalog.replace(f, 'RRRR', 'YYYY'), 'RR', 'YYYY'))::timestamp;
  y := pg_catalog.date_part('year', d)::integer;
  IF two AND y < 100 THEN
    d := d OPERATOR(pg_catalog.+) pg_catalog.make_interval(years => CASE WHEN y < 50 THEN 2000 ELSE 1900 END);
  END IF;
  RETURN d;
END
$$;
