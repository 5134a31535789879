-- The host's core objects in schema VELOR: session scratch tables, configuration, the session
-- package PKG_VELOR, the error package PKG_ERRO and the NLS procedure.
--
-- Oracle global temporary tables have no PostgreSQL equivalent that a view or a copied template can
-- carry, so each one is a base table in velor_tmp (closed to the host's users) with a session-key
-- column, behind an auto-updatable view in the host's schema that shows the current session's rows
-- only. The key is the backend's pid with its start time, so a later backend that gets the same pid
-- never sees an earlier session's rows.
--
-- Package state lives in custom settings (velor.*), one value per session. Unlike an Oracle package
-- variable a setting made inside a transaction that is rolled back reverts; the state that must
-- survive a rollback (pending accounting inconsistencies) is written in an autonomous transaction.

CREATE SCHEMA velor_tmp;
REVOKE ALL ON SCHEMA velor_tmp FROM PUBLIC;

-- ---------------------------------------------------------------------------------------------
-- Session key
-- ---------------------------------------------------------------------------------------------

-- Deletes the rows of sessions that have ended. Only rows of backends that started before the list
-- of live backends was read are candidates, so a session that starts meanwhile keeps its rows;
-- rows locked by someone else are skipped, never waited for.
CREATE PROCEDURE velor.limpa_sessoes_encerradas()
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  vivas varchar[];
  lido bigint;
  t record;
BEGIN
  PERFORM pg_stat_clear_snapshot();
  lido := (extract(epoch FROM clock_timestamp()) * 1000000)::bigint;
  SELECT coalesce(array_agg(a.pid || ':' || (extract(epoch FROM a.backend_start) * 1000000)::bigint), '{}')
    INTO vivas
    FROM pg_stat_activity a
   WHERE a.backend_start IS NOT NULL;
  FOR t IN SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
            WHERE n.nspname = 'velor_tmp' AND c.relkind = 'r'
              AND EXISTS (SELECT 1 FROM pg_attribute at
                           WHERE at.attrelid = c.oid AND at.attname = 'sessao' AND NOT at.attisdropped)
  LOOP
    EXECUTE format('DELETE FROM velor_tmp.%I WHERE ctid IN (SELECT ctid FROM velor_tmp.%I'
                   ' WHERE sessao <> ALL ($1) AND split_part(sessao, '':'', 2)::bigint < $2'
                   ' FOR UPDATE SKIP LOCKED)', t.relname, t.relname)
      USING vivas, lido;
  END LOOP;
END $$;

-- The current session's key, computed once per connection and kept in the setting velor.sessao.
-- A cached value that does not carry this backend's pid (set by hand, or copied) is recomputed.
CREATE FUNCTION velor.session_key() RETURNS varchar
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
DECLARE
  k varchar := current_setting('velor.sessao', true);
BEGIN
  IF k IS NOT NULL AND k <> '' AND split_part(k, ':', 1) = pg_backend_pid()::text THEN
    RETURN k;
  END IF;
  SELECT pg_backend_pid() || ':' || (extract(epoch FROM s.backend_start) * 1000000)::bigint
    INTO k
    FROM pg_stat_get_activity(pg_backend_pid()) s;
  PERFORM set_config('velor.sessao', k, false);
  BEGIN
    CALL velor.limpa_sessoes_encerradas();
  EXCEPTION WHEN OTHERS THEN
    NULL;  -- a read-only transaction, for one: the clean-up waits for the next session
  END;
  RETURN k;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Call log of the host routines whose real effect is the host's own
-- ---------------------------------------------------------------------------------------------

-- Every desk appends to it on every host call, and only tests read it, over a few rows: it has no index, since an index
-- on the growing id (or on the routine and the id) puts every desk's insert on the same last page of the index.
CREATE TABLE velor.log_chamada_host (
  id         bigint GENERATED ALWAYS AS IDENTITY,
  rotina     varchar(128) NOT NULL,
  argumentos text,
  momento    timestamp NOT NULL DEFAULT clock_timestamp(),
  sessao     varchar(40) NOT NULL DEFAULT velor.session_key(),
  usuario    varchar(128) NOT NULL DEFAULT session_user
);

-- PL/pgSQL keeps the insert's plan for the session: as a SQL function (never inlined, having a SET) it was planned
-- again on every call of every host routine.
CREATE FUNCTION velor.registra_chamada(rotina varchar, argumentos text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  INSERT INTO velor.log_chamada_host (rotina, argumentos) VALUES ($1, $2);
END $$;

-- ---------------------------------------------------------------------------------------------
-- DUAL and the session tables
-- ---------------------------------------------------------------------------------------------

CREATE VIEW velor.dual AS SELECT 'X'::varchar(1) AS dummy;

CREATE TABLE velor_tmp.velor_session (
  sessao  varchar(40) NOT NULL DEFAULT velor.session_key(),
  name    varchar(255),
  n_value numeric,
  c_value varchar(4000)
);
CREATE INDEX velor_session_sessao ON velor_tmp.velor_session (sessao);
CREATE VIEW velor.velor_session WITH (security_barrier) AS
  SELECT name, n_value, c_value FROM velor_tmp.velor_session
   WHERE sessao = (SELECT velor.session_key());

CREATE TABLE velor_tmp.clausula_in (
  sessao   varchar(40) NOT NULL DEFAULT velor.session_key(),
  chave    integer,
  numero   numeric,
  data     oracle.date,
  caracter varchar(4000)
);
CREATE INDEX clausula_in_sessao ON velor_tmp.clausula_in (sessao, chave);
CREATE VIEW velor.clausula_in WITH (security_barrier) AS
  SELECT chave, numero, data, caracter FROM velor_tmp.clausula_in
   WHERE sessao = (SELECT velor.session_key());

-- ---------------------------------------------------------------------------------------------
-- Configuration (one row) and the switches that tests set
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor.config_velor (
  moeda_nacional              varchar(10),
  moeda_estrangeira1          varchar(10),
  moeda_estrangeira2          varchar(10),
  conta_moeda_internacional   varchar(30),
  mascara_cnpj                varchar(30),
  mascara_cpf                 varchar(30),
  recibo_titulo_pagar         numeric(1),
  aprovacao_pagamento         numeric(1),
  utiliza_replicacao_dados    numeric(1),
  utiliza_academico           numeric(1),
  ativa_log_auditoria         numeric(1),
  calculo_faturamento         varchar(20),
  plano_contas_unificado      numeric(1),
  validar_cnpj_cpf            numeric(1),
  nome_sistema                varchar(60),
  versao                      varchar(20)
);
INSERT INTO velor.config_velor VALUES
  ('R$', 'US$', 'EUR', NULL, '99.999.999/9999-99;0;_', '999.999.999-99;0;_', 1, 0, 0, 0, 0, 'METODO_A', 0, 1,
   'Velor ERP', '12.4');

-- Named switches and answers of the stand-in host (name, value as text).
CREATE TABLE velor.host_controle (
  nome  varchar(60) PRIMARY KEY,
  valor varchar(4000)
);

-- The users' denials as PKG_VELOR answers them: 1 denies; no row answers NULL.
CREATE TABLE velor.direito_usuario (
  usuario   varchar(128) PRIMARY KEY,
  no_insert numeric(1),
  no_update numeric(1),
  no_delete numeric(1)
);

-- ---------------------------------------------------------------------------------------------
-- SET_NLS_PARAMETERS: what ALTER SESSION SET NLS_... gives a Brazilian installation
-- ---------------------------------------------------------------------------------------------

CREATE PROCEDURE velor.set_nls_parameters()
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  -- Dates typed as text are read day first; output stays ISO, which the client parses.
  PERFORM set_config('datestyle', 'ISO, DMY', false);
  PERFORM set_config('orafce.nls_date_format', 'DD/MM/YYYY', false);
  PERFORM set_config('velor.nls_numeric_characters', ',.', false);
  PERFORM set_config('velor.nls_language', 'BRAZILIAN PORTUGUESE', false);
  PERFORM set_config('velor.nls_territory', 'BRAZIL', false);
  PERFORM set_config('velor.nls_sort', 'BINARY', false);
  PERFORM velor.registra_chamada('velor.set_nls_parameters', NULL);
END $$;

-- ---------------------------------------------------------------------------------------------
-- Package VELOR.PKG_VELOR
-- ---------------------------------------------------------------------------------------------

CREATE SCHEMA velor__pkg_velor;

CREATE FUNCTION velor__pkg_velor.get_empresa() RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(nullif(current_setting('velor.empresa', true), '')::numeric, 1);
$$;

CREATE PROCEDURE velor__pkg_velor.set_empresa(empresa numeric)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM set_config('velor.empresa', coalesce(empresa::text, ''), false);
  PERFORM velor.registra_chamada('velor.pkg_velor.set_empresa', 'empresa=' || coalesce(empresa::text, 'NULL'));
END $$;

CREATE FUNCTION velor__pkg_velor.get_no_insert() RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT no_insert FROM velor.direito_usuario WHERE upper(usuario) = upper(session_user);
$$;
CREATE FUNCTION velor__pkg_velor.get_no_update() RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT no_update FROM velor.direito_usuario WHERE upper(usuario) = upper(session_user);
$$;
CREATE FUNCTION velor__pkg_velor.get_no_delete() RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT no_delete FROM velor.direito_usuario WHERE upper(usuario) = upper(session_user);
$$;

-- ---------------------------------------------------------------------------------------------
-- Package VELOR.PKG_ERRO
-- ---------------------------------------------------------------------------------------------

CREATE SCHEMA velor__pkg_erro;

-- The user's message for a raw error text: "Erro: " and the text without the server's severity
-- prefix and surrounding blanks. It fails on purpose when the setting velor.falha_mensagem_erro is
-- 'on' or the switch MENSAGEM_ERRO_FALHA of velor.host_controle is '1'.
CREATE FUNCTION velor__pkg_erro.mensagem_erro(texto text) RETURNS text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  corpo text;
BEGIN
  PERFORM velor.registra_chamada('velor.pkg_erro.mensagem_erro', texto);
  IF current_setting('velor.falha_mensagem_erro', true) = 'on'
     OR EXISTS (SELECT 1 FROM velor.host_controle WHERE nome = 'MENSAGEM_ERRO_FALHA' AND valor = '1') THEN
    RAISE EXCEPTION 'VELOR.PKG_ERRO indisponível' USING ERRCODE = 'P0001';
  END IF;
  corpo := btrim(coalesce(texto, ''), E' \t\r\n');
  corpo := regexp_replace(corpo, '^(ERROR|ERRO|FATAL|PANIC):[ \t]*', '');
  RETURN 'Erro: ' || corpo;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Rights
-- ---------------------------------------------------------------------------------------------

GRANT USAGE ON SCHEMA velor__pkg_velor, velor__pkg_erro TO velor_user;
GRANT SELECT ON velor.dual TO PUBLIC;
GRANT SELECT, INSERT, UPDATE, DELETE ON velor.velor_session, velor.clausula_in TO velor_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON velor.config_velor, velor.host_controle, velor.direito_usuario
  TO velor_user;
GRANT SELECT, DELETE ON velor.log_chamada_host TO velor_user;
GRANT EXECUTE ON FUNCTION velor.session_key(), velor.registra_chamada(varchar, text),
  velor__pkg_velor.get_empresa(), velor__pkg_velor.get_no_insert(), velor__pkg_velor.get_no_update(),
  velor__pkg_velor.get_no_delete(), velor__pkg_erro.mensagem_erro(text) TO velor_user;
GRANT EXECUTE ON PROCEDURE velor.set_nls_parameters(), velor__pkg_velor.set_empresa(numeric) TO velor_user;
REVOKE ALL ON PROCEDURE velor.limpa_sessoes_encerradas() FROM PUBLIC;
