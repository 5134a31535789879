-- The host's schemas and roles. Objects are created unquoted (folded to lower case); the host's
-- Oracle names are upper case and unquoted, so the same names reach them.
CREATE EXTENSION IF NOT EXISTS orafce;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'velor_user') THEN
    CREATE ROLE velor_user NOLOGIN;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'velor_app') THEN
    CREATE ROLE velor_app LOGIN;
  END IF;
END $$;
GRANT velor_user TO velor_app;

CREATE SCHEMA velor;
CREATE SCHEMA velor_fin;
CREATE SCHEMA velor_mat;
CREATE SCHEMA velor_fis;
CREATE SCHEMA velor_ger;
CREATE SCHEMA velor_rh;
CREATE SCHEMA velor_pcp;
CREATE SCHEMA velor_ven;
-- Oracle semantics that a rewrite of the statement text cannot give.
CREATE SCHEMA compat;

GRANT USAGE ON SCHEMA velor, velor_fin, velor_mat, velor_fis, velor_ger, velor_rh, velor_pcp, velor_ven, compat
  TO velor_user;
GRANT USAGE ON SCHEMA oracle TO PUBLIC;

-- Oracle's functions (NVL, DECODE, SUBSTR, ...) and DUAL resolve first, as on the host. Set for every
-- role (database settings do not travel with a copy of the template).
ALTER ROLE ALL SET search_path = compat, oracle, pg_catalog, public;
-- The host's statements read a window's rows or one record: compiling one (JIT) costs more than it
-- saves (the title list's spends a tenth of a second of its opening compiling its expressions).
ALTER ROLE ALL SET jit = off;
SET search_path = compat, oracle, pg_catalog, public;
