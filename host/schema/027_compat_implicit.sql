-- Oracle's implicit conversions and empty-string rule where PostgreSQL (and orafce) differ; in
-- compat_oracle, first on the search path of the layer's own sessions only.

-- A substring past the end is NULL in Oracle, where orafce gives '' (NVL(SUBSTR('abc', 5), 'x') is 'x').
DO $$
DECLARE
  sig text;
BEGIN
  FOREACH sig IN ARRAY ARRAY['text, integer', 'character varying, numeric', 'numeric, numeric'] LOOP
    EXECUTE pg_catalog.format(
      'CREATE FUNCTION compat_oracle.substr(s %1$s, b %2$s) RETURNS text '
      'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(oracle.substr(s, b), '''')',
      pg_catalog.split_part(sig, ', ', 1), pg_catalog.split_part(sig, ', ', 2));
    EXECUTE pg_catalog.format(
      'CREATE FUNCTION compat_oracle.substr(s %1$s, b %2$s, n %2$s) RETURNS text '
      'LANGUAGE sql IMMUTABLE PARALLEL SAFE RETURN NULLIF(oracle.substr(s, b, n), '''')',
      pg_catalog.split_part(sig, ', ', 1), pg_catalog.split_part(sig, ', ', 2));
  END LOOP;
END
$$;

-- Text in arithmetic is read as TO_NUMBER reads it, as Oracle converts it ('1,5' + 1 is 2,5 under
-- the Brazilian settings; '1.500' + 1 raises there).
CREATE FUNCTION compat_oracle.text_number(s text) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
RETURN compat.to_number(s);

DO $$
DECLARE
  op record;
  t text;
BEGIN
  FOR op IN SELECT * FROM (VALUES ('+', 'plus'), ('-', 'minus'), ('*', 'times'), ('/', 'over')) AS o (sym, name) LOOP
    FOREACH t IN ARRAY ARRAY['integer', 'bigint', 'numeric', 'double precision', 'text'] LOOP
      EXECUTE pg_catalog.format(
        'CREATE FUNCTION compat_oracle.text_%1$s_%2$s(a text, b %3$s) RETURNS numeric '
        'LANGUAGE sql STABLE PARALLEL SAFE RETURN compat_oracle.text_number(a) OPERATOR(pg_catalog.%4$s) %5$s',
        op.name, pg_catalog.replace(t, ' ', '_'), t, op.sym,
        CASE WHEN t = 'text' THEN 'compat_oracle.text_number(b)' ELSE 'b::pg_catalog.numeric' END);
      EXECUTE pg_catalog.format(
        'CREATE OPERATOR compat_oracle.%1$s (LEFTARG = text, RIGHTARG = %2$s, FUNCTION = compat_oracle.text_%3$s_%4$s)',
        op.sym, t, op.name, pg_catalog.replace(t, ' ', '_'));
      CONTINUE WHEN t = 'text';
      EXECUTE pg_catalog.format(
        'CREATE FUNCTION compat_oracle.%2$s_%1$s_text(a %3$s, b text) RETURNS numeric '
        'LANGUAGE sql STABLE PARALLEL SAFE RETURN a::pg_catalog.numeric OPERATOR(pg_catalog.%4$s) compat_oracle.text_number(b)',
        op.name, pg_catalog.replace(t, ' ', '_'), t, op.sym);
      EXECUTE pg_catalog.format(
        'CREATE OPERATOR compat_oracle.%1$s (LEFTARG = %2$s, RIGHTARG = text, FUNCTION = compat_oracle.%4$s_%3$s_text)',
        op.sym, t, op.name, pg_catalog.replace(t, ' ', '_'));
    END LOOP;
  END LOOP;
END
$$;
