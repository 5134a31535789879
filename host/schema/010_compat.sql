-- Oracle behaviour that a rewrite of the statement text cannot give. The dialect adapter turns
-- SYSDATE, USER, UID and "SET ROLE ... IDENTIFIED BY" into calls of these objects.
--
-- The role password: psql -v role_password=... or the environment variable VELOR_ROLE_PASSWORD
-- (which keeps it off the command line); without either, the test installation's value.
\if :{?role_password}
\else
  \getenv role_password VELOR_ROLE_PASSWORD
  \if :{?role_password}
  \else
    \set role_password VELORTESTROLEPASSWORD12345678
  \endif
\endif

SET search_path = compat, oracle, pg_catalog, public;

-- These run in PL/pgSQL, which a session compiles once: the body of an SQL function is parsed again
-- whenever a statement that calls it is planned, which would cost each one-row query more than
-- the query itself.

-- SYSDATE: the server's local date and time to the second, as the host's clock reads it, moved by
-- the connection's test offset in seconds (SET compat.clock_offset = 'N'). Per statement, as
-- Oracle's, not frozen at the start of the transaction.
CREATE FUNCTION compat.sysdate() RETURNS timestamp(0)
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN pg_catalog.date_trunc('second',
           pg_catalog.statement_timestamp()::pg_catalog.timestamp
           + pg_catalog.make_interval(secs => COALESCE(
               NULLIF(pg_catalog.current_setting('compat.clock_offset', true), ''), '0')::double precision));
END
$$;

-- USER and UID are the login user's, also after SET ROLE; Oracle gives the name in upper case.
CREATE FUNCTION compat.login_user() RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN pg_catalog.upper(session_user::text);
END
$$;

CREATE FUNCTION compat.login_uid() RETURNS numeric
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
  RETURN pg_catalog.to_regrole(pg_catalog.quote_ident(session_user::text))::oid::bigint::numeric;
END
$$;

-- Password-protected roles. Only the owner reads the hashes; the check runs with the owner's rights.
CREATE TABLE compat.role_secret (
  role_name text PRIMARY KEY,  -- PostgreSQL's name of the role
  salt bytea NOT NULL,
  hash bytea NOT NULL          -- sha256(salt || password in UTF-8)
);
REVOKE ALL ON compat.role_secret FROM PUBLIC;

INSERT INTO compat.role_secret (role_name, salt, hash)
SELECT 'velor_user', s.salt, pg_catalog.sha256(s.salt || pg_catalog.convert_to(:'role_password', 'UTF8'))
FROM (SELECT pg_catalog.uuid_send(pg_catalog.gen_random_uuid()) AS salt) s;

CREATE FUNCTION compat.role_password_ok(role_name text, password text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT COALESCE(
    (SELECT s.hash = sha256(s.salt || convert_to(password, 'UTF8'))
       FROM compat.role_secret s WHERE s.role_name = role_password_ok.role_name),
    false)
$$;
REVOKE ALL ON FUNCTION compat.role_password_ok(text, text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION compat.role_password_ok(text, text) TO velor_user;

-- SET ROLE cannot run inside a SECURITY DEFINER routine, so this one runs with the caller's rights
-- and asks the check above. The role comes as Oracle names it (upper case when unquoted). The
-- error never carries the password.
CREATE PROCEDURE compat.set_role(role text, password text)
LANGUAGE plpgsql AS $$
DECLARE
  pg_role text := CASE WHEN role = pg_catalog.upper(role) THEN pg_catalog.lower(role) ELSE role END;
BEGIN
  IF role IS NULL OR password IS NULL OR password = '' OR NOT compat.role_password_ok(pg_role, password) THEN
    RAISE EXCEPTION USING
      ERRCODE = '28P01',
      MESSAGE = pg_catalog.format('ORA-01979: senha ausente ou inválida para a função ''%s''',
                                  COALESCE(role, ''));
  END IF;
  EXECUTE pg_catalog.format('SET ROLE %I', pg_role);
END
$$;
REVOKE ALL ON PROCEDURE compat.set_role(text, text) FROM PUBLIC;
GRANT EXECUTE ON PROCEDURE compat.set_role(text, text) TO velor_user;

-- Oracle's concatenation treats NULL as an empty string ('a' || NULL = 'a'; NULL || NULL is NULL).
-- These operators hide pg_catalog's text ones because compat comes first on every search path;
-- arrays, jsonb, bytea and tsvector keep their own, which match their types exactly.
CREATE FUNCTION compat.concat_text(a text, b text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
BEGIN
  IF a IS NULL THEN RETURN b; END IF;
  IF b IS NULL THEN RETURN a; END IF;
  RETURN pg_catalog.textcat(a, b);
END
$$;
CREATE FUNCTION compat.concat_text_any(a text, b anynonarray) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  t text := b::pg_catalog.text;  -- not b IS NULL: a row of NULLs still has a text form
BEGIN
  IF a IS NULL THEN RETURN t; END IF;
  IF t IS NULL THEN RETURN a; END IF;
  RETURN pg_catalog.textcat(a, t);
END
$$;
CREATE FUNCTION compat.concat_any_text(a anynonarray, b text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
DECLARE
  t text := a::pg_catalog.text;  -- not a IS NULL: a row of NULLs still has a text form
BEGIN
  IF t IS NULL THEN RETURN b; END IF;
  IF b IS NULL THEN RETURN t; END IF;
  RETURN pg_catalog.textcat(t, b);
END
$$;
CREATE OPERATOR compat.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = compat.concat_text);
CREATE OPERATOR compat.|| (LEFTARG = text, RIGHTARG = anynonarray, FUNCTION = compat.concat_text_any);
CREATE OPERATOR compat.|| (LEFTARG = anynonarray, RIGHTARG = text, FUNCTION = compat.concat_any_text);

GRANT USAGE ON SCHEMA compat TO PUBLIC;
