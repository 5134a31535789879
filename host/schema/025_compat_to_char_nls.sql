-- TO_CHAR(n, format, nlsparams): the number under the statement's own NLS_NUMERIC_CHARACTERS
-- (decimal character, then group separator) and NLS_CURRENCY, which 'L' writes just before the
-- first digit, as Oracle places it:
--   to_char(1234.5, 'L999G999D99', 'NLS_NUMERIC_CHARACTERS = ,. NLS_CURRENCY = R$')  ->  '   R$1.234,50'
-- A setting the text leaves out is the session's.

SET search_path = compat, oracle, pg_catalog, public;

CREATE FUNCTION compat.to_char(n numeric, fmt text, nls text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  separadores text := COALESCE(pg_catalog.substring(nls, '(?i)NLS_NUMERIC_CHARACTERS\s*=\s*''?(\S\S)'),
                               compat.nls_decimal() || compat.nls_group());
  moeda text := COALESCE(pg_catalog.substring(nls, '(?i)NLS_CURRENCY\s*=\s*''?([^''\s]+)'), '');
  f text := pg_catalog.upper(fmt);
  t text;
  inicio text;
BEGIN
  IF n IS NULL THEN
    RETURN NULL;
  END IF;
  -- PostgreSQL's G and D are ',' and '.' under the C locale of this server.
  t := pg_catalog.to_char(n, pg_catalog.replace(f, 'L', ''));
  t := pg_catalog.translate(t, ',.', pg_catalog.substr(separadores, 2, 1) || pg_catalog.substr(separadores, 1, 1));
  IF pg_catalog.strpos(f, 'L') > 0 THEN
    inicio := pg_catalog.substring(t, '^\s*-?');
    t := inicio || moeda || pg_catalog.substr(t, pg_catalog.length(inicio) + 1);
  END IF;
  RETURN t;
END
$$;
CREATE FUNCTION compat.to_char(n double precision, fmt text, nls text) RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE RETURN compat.to_char(n::numeric, fmt, nls);
