-- What the title's side pages read beside the title: the supplier's account kind, which a new
-- payment-data row proposes.

ALTER TABLE velor_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_conta varchar(2);

-- ---------------------------------------------------------------------------------------------
-- Cost split: commitments, cost objects and the users' objects, the chart of accounts
-- ---------------------------------------------------------------------------------------------

ALTER TABLE velor_fin.custo_titulo_pagar
  ADD COLUMN IF NOT EXISTS origem varchar(1),
  ADD COLUMN IF NOT EXISTS observacao varchar(500),
  ADD COLUMN IF NOT EXISTS id_historico numeric;
CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_custo_titulo_pagar START 1000;
ALTER TABLE velor_fin.especie_titulo
  ADD COLUMN IF NOT EXISTS obrigatorio_rateio_custo_pagar numeric(1) NOT NULL DEFAULT 0;
ALTER TABLE velor.config_velor ADD COLUMN IF NOT EXISTS data_sistema_custo_ne oracle.date;
ALTER TABLE velor_mat.nota_entrada ADD COLUMN IF NOT EXISTS origem varchar(1);

-- Expense ('D'), non-operating ('I') and other groups of commitments.
CREATE TABLE velor_ger.grupo_empenho (
  id_grupo_empenho numeric PRIMARY KEY,
  descricao        varchar(60),
  tipo             varchar(1) NOT NULL
);
CREATE TABLE velor_ger.empenho (
  codigo_empenho          numeric PRIMARY KEY,
  descricao               varchar(60) NOT NULL,
  ativo                   numeric(1) NOT NULL DEFAULT 1,
  tipo_empenho_financeiro numeric(1) NOT NULL DEFAULT 1,
  id_grupo_empenho        numeric REFERENCES velor_ger.grupo_empenho
);
CREATE TABLE velor_ger.objeto_custo (
  codigo_objeto_custo numeric PRIMARY KEY,
  descricao           varchar(60) NOT NULL,
  ativo               numeric(1) NOT NULL DEFAULT 1
);
-- The cost objects an employee may charge.
CREATE TABLE velor_ger.objeto_custo_funcionario (
  codigo_objeto_custo numeric NOT NULL REFERENCES velor_ger.objeto_custo,
  id_funcionario      numeric NOT NULL REFERENCES velor_rh.funcionario ON DELETE CASCADE,
  PRIMARY KEY (codigo_objeto_custo, id_funcionario)
);
-- Which commitment a company may charge to which object, and its ledger account.
CREATE TABLE velor_ger.empenho_conta (
  codigo_empenho      numeric NOT NULL REFERENCES velor_ger.empenho,
  codigo_empresa      numeric NOT NULL,
  codigo_objeto_custo numeric NOT NULL,
  conta               numeric,
  PRIMARY KEY (codigo_empenho, codigo_empresa, codigo_objeto_custo)
);
CREATE TABLE velor_ger.tabela_rateio (
  id_tabela_rateio numeric PRIMARY KEY,
  descricao        varchar(60) NOT NULL
);
CREATE TABLE velor_ger.tabela_rateio_item (
  id_tabela_rateio    numeric NOT NULL REFERENCES velor_ger.tabela_rateio ON DELETE CASCADE,
  codigo_empenho      numeric NOT NULL,
  codigo_objeto_custo numeric,
  percentual          numeric(9,4) NOT NULL
);

CREATE TABLE velor_fis.historico (
  id_historico numeric PRIMARY KEY,
  codigo       numeric NOT NULL UNIQUE,
  descricao    varchar(100) NOT NULL
);
CREATE TABLE velor_fis.conta_contabil (
  codigo_conta_contabil numeric PRIMARY KEY,
  conta                 numeric NOT NULL,
  descricao             varchar(100),
  codigo_empresa        numeric,
  possui_centro_custo   numeric(1) NOT NULL DEFAULT 0,
  codigo_conta_pai      numeric
);
CREATE TABLE velor_fis.conta_contabil_objeto_custo (
  codigo_conta_contabil numeric NOT NULL REFERENCES velor_fis.conta_contabil,
  codigo_objeto_custo   numeric NOT NULL REFERENCES velor_ger.objeto_custo,
  PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);
-- A branch company and the company it belongs to.
CREATE TABLE velor_fis.filial (
  codigo_empresa        numeric PRIMARY KEY,
  codigo_empresa_matriz numeric NOT NULL
);

CREATE SCHEMA velor_fis__pkg_conta_contabil;
CREATE FUNCTION velor_fis__pkg_conta_contabil.possui_filhos(codigo_conta_contabil numeric) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM velor_fis.conta_contabil c WHERE c.codigo_conta_pai = $1) THEN 1 ELSE 0 END;
$$;

-- The ledger account of a commitment charged by a company to an object.
CREATE FUNCTION velor_fin.procura_conta_empenho(codigo_empenho numeric, codigo_empresa numeric,
  codigo_objeto_custo numeric) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT e.conta FROM velor_ger.empenho_conta e
   WHERE e.codigo_empenho = $1 AND e.codigo_empresa = $2 AND e.codigo_objeto_custo = $3;
$$;

-- An incoming invoice's own split, which GERA_CUSTO_TITULO_PAGAR copies to its titles.
CREATE TABLE velor_mat.nota_entrada_custo (
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada ON DELETE CASCADE,
  codigo_empenho          numeric NOT NULL,
  codigo_objeto_custo     numeric,
  percentual              numeric(9,4) NOT NULL
);

CREATE SCHEMA velor_mat__pkg_nota_entrada_custo;
-- Replaces the title's split by the invoice's, each line its share of the title's value; an invoice
-- without a split of its own leaves the title's as it is.
CREATE PROCEDURE velor_mat__pkg_nota_entrada_custo.gera_custo_titulo_pagar(sequencial_nota_entrada numeric,
  sequencial_titulo_pagar numeric, data_vencimento oracle.date)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
#variable_conflict use_variable
BEGIN
  PERFORM velor.registra_chamada('velor_mat.pkg_nota_entrada_custo.gera_custo_titulo_pagar',
    format('sequencial_nota_entrada=%s, sequencial_titulo_pagar=%s, data_vencimento=%s',
           coalesce(sequencial_nota_entrada::text, 'NULL'), coalesce(sequencial_titulo_pagar::text, 'NULL'),
           coalesce(to_char(data_vencimento, 'YYYY-MM-DD'), 'NULL')));
  IF NOT EXISTS (SELECT 1 FROM velor_mat.nota_entrada_custo n WHERE n.sequencial_nota_entrada = sequencial_nota_entrada)
  THEN
    RETURN;
  END IF;
  DELETE FROM velor_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = sequencial_titulo_pagar;
  INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
      codigo_objeto_custo, percentual, valor, origem)
  SELECT nextval('velor_fin.sq_custo_titulo_pagar'), t.sequencial_titulo_pagar, n.codigo_empenho,
         n.codigo_objeto_custo, n.percentual, round(t.valor * n.percentual / 100, 2), 'M'
    FROM velor_mat.nota_entrada_custo n, velor_fin.titulo_pagar t
   WHERE n.sequencial_nota_entrada = sequencial_nota_entrada
     AND t.sequencial_titulo_pagar = sequencial_titulo_pagar;
END $$;

CREATE SCHEMA velor_ger__pkg_tabela_rateio_item;
-- Adds the lines of an apportionment table to a title, each its share of the title's value.
CREATE PROCEDURE velor_ger__pkg_tabela_rateio_item.incluir_custo_titulo_pagar(p_id_tabela_rateio numeric,
  p_sequencial_titulo_pagar numeric)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM velor.registra_chamada('velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar',
    format('p_id_tabela_rateio=%s, p_sequencial_titulo_pagar=%s', coalesce(p_id_tabela_rateio::text, 'NULL'),
           coalesce(p_sequencial_titulo_pagar::text, 'NULL')));
  INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
      codigo_objeto_custo, percentual, valor)
  SELECT nextval('velor_fin.sq_custo_titulo_pagar'), t.sequencial_titulo_pagar, i.codigo_empenho,
         i.codigo_objeto_custo, i.percentual, round(t.valor * i.percentual / 100, 2)
    FROM velor_ger.tabela_rateio_item i, velor_fin.titulo_pagar t
   WHERE i.id_tabela_rateio = p_id_tabela_rateio
     AND t.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Occurrences: the users' rights per type, the logistics occurrences
-- ---------------------------------------------------------------------------------------------

-- A row denies (permitido 0) or allows a type to a user; no row allows.
CREATE TABLE velor_fin.ocorrencia_pagar_usuario (
  id_ocorrencia_pagar numeric NOT NULL REFERENCES velor_fin.ocorrencia_pagar ON DELETE CASCADE,
  usuario             varchar(30) NOT NULL,
  permitido           numeric(1) NOT NULL DEFAULT 1,
  PRIMARY KEY (id_ocorrencia_pagar, usuario)
);
CREATE SCHEMA velor_fin__pkg_ocorrencia_pagar;
CREATE FUNCTION velor_fin__pkg_ocorrencia_pagar.permissao_usuario(id_ocorrencia_pagar numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
  SELECT coalesce((SELECT u.permitido FROM velor_fin.ocorrencia_pagar_usuario u
                    WHERE u.id_ocorrencia_pagar = $1 AND upper(u.usuario) = upper(session_user::text)), 1);
$$;
CREATE TABLE velor_fin.ocorrencia_logistica (
  id_ocorrencia_logistica numeric PRIMARY KEY,
  id_historico_ocorrencia numeric REFERENCES velor_fin.historico_ocorrencia ON DELETE CASCADE
);

-- ---------------------------------------------------------------------------------------------
-- Attachments of incoming invoices
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_mat.nota_entrada_anexos (
  id_nota_entrada_anexos  numeric PRIMARY KEY,
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada ON DELETE CASCADE,
  descricao               varchar(250),
  nome_arquivo            varchar(255),
  arquivo                 bytea
);

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_ger.grupo_empenho, velor_ger.empenho, velor_ger.objeto_custo,
  velor_ger.objeto_custo_funcionario, velor_ger.empenho_conta, velor_ger.tabela_rateio, velor_ger.tabela_rateio_item,
  velor_fis.historico, velor_fis.conta_contabil, velor_fis.conta_contabil_objeto_custo, velor_fis.filial,
  velor_mat.nota_entrada_custo, velor_fin.ocorrencia_pagar_usuario, velor_fin.ocorrencia_logistica,
  velor_mat.nota_entrada_anexos TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_custo_titulo_pagar TO velor_user;
GRANT USAGE ON SCHEMA velor_fis__pkg_conta_contabil, velor_mat__pkg_nota_entrada_custo,
  velor_ger__pkg_tabela_rateio_item, velor_fin__pkg_ocorrencia_pagar TO velor_user;

-- ---------------------------------------------------------------------------------------------
-- Cattle-purchase settlements: the invoices a settlement closes and the titles that pay it
-- ---------------------------------------------------------------------------------------------

CREATE SCHEMA velor_pec;
CREATE TABLE velor_pec.acerto (
  id_acerto   numeric PRIMARY KEY,
  data_acerto oracle.date
);
CREATE TABLE velor_pec.acerto_nota_fiscal (
  id_acerto               numeric NOT NULL REFERENCES velor_pec.acerto ON DELETE CASCADE,
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada ON DELETE CASCADE
);
CREATE TABLE velor_pec.acerto_forma_pagamento (
  id_acerto               numeric NOT NULL REFERENCES velor_pec.acerto ON DELETE CASCADE,
  sequencial_titulo_pagar numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE
);
GRANT USAGE ON SCHEMA velor_pec TO velor_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA velor_pec TO velor_user;

-- A cancelled settlement keeps the day it had been settled and its amount.
ALTER TABLE velor_fin.historico_cancelamento_liquida ADD COLUMN data_baixa oracle.date,
  ADD COLUMN valor numeric(15,2);

-- The title's open value today and what was paid of it, as the invoice's due-date list reads them.
CREATE FUNCTION velor_fin__pkg_titulo_pagar.valor_aberto(sequencial_titulo_pagar numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT velor_fin__pkg_titulo_pagar.valor_aberto($1, localtimestamp(0)::oracle.date);
$$;
CREATE FUNCTION velor_fin__pkg_titulo_pagar.valor_pago(sequencial_titulo_pagar numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT velor_fin__pkg_titulo_pagar.valor_liquidado($1, NULL);
$$;
