-- The host's payable titles and what the title windows read around them: suppliers, customers,
-- species and the users allowed to them, currency indices and their quotations, approvals,
-- payment-data rows, payments and bank movements, occurrences, contracts, the per-company finance
-- parameters, the permitted companies of the session user, the audit log, and the host functions
-- and package functions that value a title.

SET search_path = compat, oracle, pg_catalog, public;

CREATE SCHEMA IF NOT EXISTS velor_acad;
GRANT USAGE ON SCHEMA velor_acad TO velor_user;

-- The configured currencies are currency-index codes (VELOR_FIN.INDICE), compared with a title's
-- CODIGO_INDICE and looked up in the index table.
UPDATE velor.config_velor SET moeda_nacional = '1', moeda_estrangeira1 = '2', moeda_estrangeira2 = '3';
ALTER TABLE velor.config_velor
  ALTER COLUMN moeda_nacional TYPE numeric USING moeda_nacional::numeric,
  ALTER COLUMN moeda_estrangeira1 TYPE numeric USING moeda_estrangeira1::numeric,
  ALTER COLUMN moeda_estrangeira2 TYPE numeric USING moeda_estrangeira2::numeric;

-- Oracle's WM_CONCAT: the values' text forms joined by commas.
CREATE FUNCTION compat.wm_concat_step(acc text, v anynonarray) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE AS $$
DECLARE
  t text := v::text;
BEGIN
  IF t IS NULL THEN RETURN acc; END IF;
  IF acc IS NULL THEN RETURN t; END IF;
  RETURN pg_catalog.textcat(pg_catalog.textcat(acc, ','), t);
END $$;
CREATE AGGREGATE compat.wm_concat(anynonarray) (SFUNC = compat.wm_concat_step, STYPE = text);

-- ---------------------------------------------------------------------------------------------
-- VELOR: permitted companies, audit log
-- ---------------------------------------------------------------------------------------------

-- The companies a user may work with. A user with no row here may use every company.
CREATE TABLE velor.usuario_empresa (
  usuario        varchar(30) NOT NULL,
  codigo_empresa numeric NOT NULL REFERENCES velor_fis.empresa,
  PRIMARY KEY (usuario, codigo_empresa)
);

-- One column, so that "codigo_empresa in (select * from velor.empresas_permitidas)" reads it.
CREATE VIEW velor.empresas_permitidas AS
  SELECT e.codigo_empresa
    FROM velor_fis.empresa e
   WHERE NOT EXISTS (SELECT 1 FROM velor.usuario_empresa u WHERE u.usuario = upper(session_user::text))
      OR EXISTS (SELECT 1 FROM velor.usuario_empresa u
                  WHERE u.usuario = upper(session_user::text) AND u.codigo_empresa = e.codigo_empresa);

CREATE FUNCTION velor.permissao_empresa(codigo_empresa numeric) RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
#variable_conflict use_variable
BEGIN
  RETURN CASE WHEN EXISTS (SELECT 1 FROM velor.empresas_permitidas p WHERE p.codigo_empresa = codigo_empresa)
              THEN 1 ELSE 0 END;
END $$;

CREATE TABLE velor.log_velor (
  id_log_velor bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  usuario      varchar(30),
  data         oracle.date,
  form         varchar(100),
  action       varchar(100),
  observacao   varchar(4000)
);

-- ---------------------------------------------------------------------------------------------
-- People: employees (the users' title settings), entities' state
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_rh.funcionario (
  id_funcionario              numeric PRIMARY KEY,
  nome                        varchar(60),
  username                    varchar(30) UNIQUE,
  visualizar_titulo_pagar     numeric(1) NOT NULL DEFAULT 1 CHECK (visualizar_titulo_pagar IN (0, 1)),
  alterar_distribuicao        numeric(1) NOT NULL DEFAULT 1 CHECK (alterar_distribuicao IN (0, 1)),
  permite_excluir_distrib_fin numeric(1) NOT NULL DEFAULT 1 CHECK (permite_excluir_distrib_fin IN (0, 1)),
  permite_excluir_ocorrencia  numeric(1) NOT NULL DEFAULT 1 CHECK (permite_excluir_ocorrencia IN (0, 1))
);

-- ---------------------------------------------------------------------------------------------
-- Suppliers and incoming invoices (VELOR_MAT)
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_mat.fornecedor (
  codigo_fornecedor         numeric PRIMARY KEY,
  razao_social              varchar(60) NOT NULL,
  nome_fantasia             varchar(40),
  cgc                       varchar(18),
  cgc_matriz                varchar(18),
  tipo_pessoa               varchar(1) NOT NULL DEFAULT 'J' CHECK (tipo_pessoa IN ('F', 'J')),
  situacao                  varchar(1) NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'I', 'B')),
  id_entidade               numeric REFERENCES velor_ven.entidade,
  codigo_banco              numeric(3) REFERENCES velor_fin.banco,
  codigo_agencia            numeric(5),
  digito_agencia            varchar(2),
  conta_corrente_fornecedor numeric(15),
  digito_conta_corrente     varchar(2),
  tipo_chave                varchar(2),
  chave_pix                 varchar(100)
);
CREATE INDEX fornecedor_cgc ON velor_mat.fornecedor (cgc);

-- The supplier's situation as the host's purchasing rules give it ('B' blocked).
CREATE FUNCTION velor_mat.situacao_fornecedor(codigo_fornecedor numeric) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT f.situacao FROM velor_mat.fornecedor f WHERE f.codigo_fornecedor = $1;
$$;

CREATE TABLE velor_mat.nota_entrada (
  sequencial_nota_entrada numeric PRIMARY KEY,
  codigo_empresa          numeric NOT NULL REFERENCES velor_fis.empresa,
  codigo_fornecedor       numeric REFERENCES velor_mat.fornecedor,
  nota_entrada            numeric NOT NULL,
  especie                 varchar(5),
  serie                   varchar(3),
  data_entrada            oracle.date,
  data_emissao            oracle.date,
  valor_total             numeric(15,2) NOT NULL DEFAULT 0,
  id_modelo_documento_efd numeric
);

-- ---------------------------------------------------------------------------------------------
-- Sales orders behind incoming invoices (VELOR_VEN)
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_ven.invoice (
  id_invoice numeric PRIMARY KEY,
  numero     varchar(30)
);

CREATE TABLE velor_ven.ordem_venda (
  id_ordem_venda                numeric PRIMARY KEY,
  id_invoice                    numeric REFERENCES velor_ven.invoice,
  numero_referencia_frigorifico varchar(30),
  numero_referencia_cliente     varchar(30)
);

CREATE TABLE velor_mat.nota_entrada_invoice (
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada,
  id_invoice              numeric NOT NULL REFERENCES velor_ven.invoice,
  PRIMARY KEY (sequencial_nota_entrada, id_invoice)
);

-- ---------------------------------------------------------------------------------------------
-- Fiscal parameters
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_fis.parametro_contabil (
  nome    varchar(60) PRIMARY KEY,
  valor_n numeric,
  valor_c varchar(4000)
);

-- ---------------------------------------------------------------------------------------------
-- Finance registries: currency indices, species, customers, per-company parameters
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_fin.indice (
  codigo_indice numeric PRIMARY KEY,
  descricao     varchar(40) NOT NULL,
  mascara       varchar(30),
  cifra         varchar(5)
);

-- Daily quotations of the indices.
CREATE TABLE velor_fin.cotacao_indice (
  codigo_indice numeric NOT NULL REFERENCES velor_fin.indice,
  data          oracle.date NOT NULL,
  valor         numeric(18,6) NOT NULL,
  PRIMARY KEY (codigo_indice, data)
);

-- The list windows call the quotation and the title package's value functions several times a row.
-- None has a SET clause (a SET makes every call switch the search path and plan again), so the
-- caller's search path applies and every name and every operator that the layer's compat_oracle
-- would change is spelt out in pg_catalog.

-- Whether the index is the configured national currency (NULL when it is not).
CREATE FUNCTION velor_fin.indice_nacional(codigo_indice numeric) RETURNS boolean
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT true FROM velor.config_velor c WHERE c.moeda_nacional OPERATOR(pg_catalog.=) $1
$$;

-- The index's latest quotation on or before the day.
CREATE FUNCTION velor_fin.cotacao_indice_ate(codigo_indice numeric, data oracle.date) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT q.valor
    FROM velor_fin.cotacao_indice q
   WHERE q.codigo_indice OPERATOR(pg_catalog.=) $1 AND q.data OPERATOR(pg_catalog.<=) pg_catalog.date_trunc('day', $2)
   ORDER BY q.data DESC
   LIMIT 1
$$;

-- The quotation of an index on a day: the national currency is 1; another index its latest
-- quotation on or before the day; NULL when it has none. A plain expression, so the planner puts it
-- into the calling statement: a national title then costs one look-up of the configuration.
CREATE FUNCTION velor_fin.valor_indice(codigo_indice numeric, data oracle.date) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE AS $$
  SELECT CASE WHEN $1 IS NULL OR $2 IS NULL THEN NULL::numeric
              WHEN velor_fin.indice_nacional($1) THEN 1::numeric
              ELSE velor_fin.cotacao_indice_ate($1, $2)
         END
$$;

-- The company's currency index; left without a foreign key, as the host's companies predate it.
ALTER TABLE velor_fis.empresa ADD COLUMN IF NOT EXISTS codigo_indice numeric;

CREATE TABLE velor_fin.especie_titulo (
  sequencial_especie_titulo numeric PRIMARY KEY,
  codigo_especie            varchar(5) NOT NULL UNIQUE,
  descricao                 varchar(40) NOT NULL
);

-- The species each database user may use (USUARIO in upper case).
CREATE TABLE velor_fin.especie_titulo_usuario (
  id_especie_titulo numeric NOT NULL REFERENCES velor_fin.especie_titulo ON DELETE CASCADE,
  usuario           varchar(30) NOT NULL,
  PRIMARY KEY (id_especie_titulo, usuario)
);
CREATE INDEX especie_titulo_usuario_usuario ON velor_fin.especie_titulo_usuario (usuario);

CREATE TABLE velor_fin.cliente (
  codigo_cliente numeric PRIMARY KEY,
  razao_social   varchar(60) NOT NULL,
  cgc            varchar(18),
  tipo_pessoa    varchar(1) NOT NULL DEFAULT 'J' CHECK (tipo_pessoa IN ('F', 'J'))
);

CREATE SEQUENCE velor_fin.sq_parametros;
CREATE TABLE velor_fin.parametros (
  id_parametro                   numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_parametros'),
  codigo_empresa                 numeric NOT NULL UNIQUE REFERENCES velor_fis.empresa,
  altera_titulo_pagar            numeric(1) NOT NULL DEFAULT 0,
  codigo_empresa_local_tit_pagar numeric REFERENCES velor_fis.empresa,
  dias_vencimento_futuro_pagar   numeric(5) NOT NULL DEFAULT 0,
  dias_minimo_vencimento         numeric(5) NOT NULL DEFAULT 0,
  qtde_aprovacao_financeira      numeric(3) NOT NULL DEFAULT 1
);

-- The local company of collection per company and user.
CREATE TABLE velor_fin.parametro_local_cobranca (
  codigo_empresa       numeric NOT NULL REFERENCES velor_fis.empresa,
  usuario              varchar(30) NOT NULL,
  codigo_empresa_local numeric NOT NULL REFERENCES velor_fis.empresa,
  PRIMARY KEY (codigo_empresa, usuario)
);

-- Bank accounts of entities, each possibly for a favoured entity other than its holder.
CREATE SEQUENCE velor_fin.sq_conta_corrente_entidade;
CREATE TABLE velor_fin.conta_corrente_entidade (
  id_conta_corrente_entidade numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_conta_corrente_entidade'),
  id_entidade                numeric NOT NULL REFERENCES velor_ven.entidade,
  id_entidade_favorecido     numeric REFERENCES velor_ven.entidade,
  codigo_banco               numeric(3) REFERENCES velor_fin.banco,
  agencia                    varchar(6),
  digito_agencia             varchar(2),
  conta                      varchar(15),
  digito_conta               varchar(2),
  tipo_pessoa_favorecido     varchar(1) CHECK (tipo_pessoa_favorecido IN ('F', 'J')),
  ativa                      numeric(1) NOT NULL DEFAULT 1
);
CREATE INDEX conta_corrente_entidade_entidade ON velor_fin.conta_corrente_entidade (id_entidade);

-- Bank accounts of the companies and their movements.
CREATE TABLE velor_fin.agencia (
  sequencial_agencia numeric PRIMARY KEY,
  codigo_banco       numeric(3) NOT NULL REFERENCES velor_fin.banco,
  codigo_agencia     varchar(6) NOT NULL,
  nome               varchar(40)
);

CREATE TABLE velor_fin.conta_corrente (
  sequencial_conta_corrente numeric PRIMARY KEY,
  sequencial_agencia        numeric NOT NULL REFERENCES velor_fin.agencia,
  numero_conta              varchar(15) NOT NULL,
  nome                      varchar(40),
  codigo_empresa            numeric REFERENCES velor_fis.empresa
);

CREATE TABLE velor_fin.movimento_bancario (
  sequencial_movimento_bancario numeric PRIMARY KEY,
  sequencial_conta_corrente     numeric NOT NULL REFERENCES velor_fin.conta_corrente,
  data                          oracle.date NOT NULL,
  especie                       varchar(5),
  documento                     varchar(30),
  valor                         numeric(15,2) NOT NULL
);

-- ---------------------------------------------------------------------------------------------
-- Contracts
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_fin.tipo_contrato (
  id_tipo_contrato      numeric PRIMARY KEY,
  descricao             varchar(40) NOT NULL,
  tipo                  varchar(2) NOT NULL,
  codigo_fornecedor_tit numeric REFERENCES velor_mat.fornecedor
);

CREATE TABLE velor_fin.contrato (
  id_contrato       numeric PRIMARY KEY,
  id_tipo_contrato  numeric NOT NULL REFERENCES velor_fin.tipo_contrato,
  codigo_empresa    numeric REFERENCES velor_fis.empresa,
  codigo_fornecedor numeric REFERENCES velor_mat.fornecedor,  -- NULL: a contract of every supplier
  data              oracle.date,
  data_vencimento   oracle.date,
  valor             numeric(15,2)
);

-- ---------------------------------------------------------------------------------------------
-- The payable title
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE velor_fin.sq_titulo_pagar;

CREATE TABLE velor_fin.titulo_pagar (
  sequencial_titulo_pagar       numeric PRIMARY KEY,
  codigo_objeto_custo           numeric,
  codigo_empenho                numeric,
  codigo_fornecedor             numeric REFERENCES velor_mat.fornecedor,
  data_emissao                  oracle.date,
  data_vencimento_original      oracle.date,
  data_vencimento               oracle.date NOT NULL,
  valor                         numeric(15,2) NOT NULL DEFAULT 0,
  numero_titulo                 varchar(20),
  multa                         numeric(15,2) NOT NULL DEFAULT 0,
  mora_diaria                   numeric(15,2) NOT NULL DEFAULT 0,
  desconto                      numeric(15,2) DEFAULT 0,
  data_desconto                 oracle.date,
  data_baixa                    oracle.date,
  valor_pago                    numeric(15,2) DEFAULT 0,
  sequencial_especie_titulo     numeric NOT NULL REFERENCES velor_fin.especie_titulo,
  origem                        varchar(1) NOT NULL DEFAULT 'D'
                                  CHECK (origem IN ('M', 'T', 'A', 'D', 'P', 'C', 'O', 'L')),
  justificativa                 varchar(255),
  usuario_baixa                 varchar(30),
  abatimento                    numeric(15,2) NOT NULL DEFAULT 0,
  despesas                      numeric(15,2) NOT NULL DEFAULT 0,
  codigo_empresa                numeric NOT NULL REFERENCES velor_fis.empresa,
  codigo_indice                 numeric REFERENCES velor_fin.indice,
  numero_titulo_banco           varchar(30),
  codigo_tipo_baixa             numeric,
  numero_recno_dataflex         numeric,
  codigo_usuario                numeric,
  codigo_banco                  numeric(3) REFERENCES velor_fin.banco,
  desconto_diario               numeric(15,2) NOT NULL DEFAULT 0,
  sequencial_nota_entrada       numeric REFERENCES velor_mat.nota_entrada,
  juros_multa                   numeric(15,2) NOT NULL DEFAULT 0,
  juros_mora                    numeric(15,2) NOT NULL DEFAULT 0,
  finalidade_cheque             varchar(100),
  observacao                    varchar(4000),
  finalidade_titulo             varchar(100),
  codigo_representante          numeric,
  codigo_cliente                numeric REFERENCES velor_fin.cliente,
  pedido_cheque                 numeric(1) DEFAULT 0,
  codigo_banco_fornecedor       numeric(3),
  codigo_agencia_fornecedor     numeric(5),
  digito_agencia_fornecedor     varchar(2),
  conta_corrente_fornecedor     numeric(15),
  digito_conta_fornecedor       varchar(2),
  nosso_numero                  varchar(20),
  ano_nosso_numero              numeric(4),
  status_pagfor                 varchar(2),
  data_baixa_pagfor             oracle.date,
  carteira                      varchar(3),
  valor_documento               numeric(15,2) DEFAULT 0,
  fator_vencimento              varchar(4),
  modalidade_pagamento          varchar(2) NOT NULL DEFAULT '00',
  campo_livre                   varchar(25),
  finalidade_doc                varchar(5),
  digito_codigo_barra           numeric(1),
  tipo_documento                varchar(2),
  usuario_aprovacao_pagto       varchar(30),
  data_aprovacao_pagto          oracle.date,
  instrucao                     varchar(40),
  id_contrato                   numeric REFERENCES velor_fin.contrato,
  valor_juros                   numeric(15,2) NOT NULL DEFAULT 0,
  situacao_aprovacao            varchar(1) NOT NULL DEFAULT 'N' CHECK (situacao_aprovacao IN ('N', 'V', 'A', 'R')),
  documento                     varchar(30),
  usuario_criacao               varchar(30) DEFAULT upper(session_user::text),
  codigo_empresa_local          numeric REFERENCES velor_fis.empresa,
  tipo_conta                    varchar(2),
  usuario_redirecionamento      varchar(30),
  data_integracao               oracle.date,
  data_envio                    oracle.date,
  data_criacao                  oracle.date DEFAULT localtimestamp(0),
  razao_social_favorecido       varchar(60),
  tipo_pessoa_favorecido        varchar(1),
  cnpj_cpf_favorecido           varchar(20),
  valor_carteira                numeric(15,2) DEFAULT 0,
  excluir_fluxo_caixa           numeric(1) DEFAULT 0,
  data_redirecionamento         oracle.date,
  taxa_boleto                   numeric(15,2) DEFAULT 0,
  tipo_desconto                 varchar(1) DEFAULT 'P' CHECK (tipo_desconto IN ('P', 'V')),
  data_fechamento_cambio        oracle.date,
  valor_fechamento_cambio       numeric(15,4) DEFAULT 0,
  compra_gado_aprovada          numeric(1),
  id_integracao_contabil        numeric,
  id_boletim_ocorrencia_dev     numeric,
  id_boletim_ocorrencia_gnre    numeric,
  sequencial_tributacao_entrada numeric,
  codigo_favorecido             numeric REFERENCES velor_mat.fornecedor,
  id_cte_viagem                 numeric,
  titulo_icms_frete             numeric(1),
  id_adiantamento_fornecedor    numeric,
  pagamento_antecipado_liberado numeric(1),
  sequencial_romaneio           numeric,
  observacao_pagfor             varchar(4000),
  id_conta_corrente_entidade    numeric REFERENCES velor_fin.conta_corrente_entidade,
  id_contrato_cambio            numeric
);
CREATE INDEX titulo_pagar_empresa_vencimento ON velor_fin.titulo_pagar (codigo_empresa, data_vencimento);
CREATE INDEX titulo_pagar_fornecedor ON velor_fin.titulo_pagar (codigo_fornecedor);
CREATE INDEX titulo_pagar_nota_entrada ON velor_fin.titulo_pagar (sequencial_nota_entrada);
CREATE INDEX titulo_pagar_aberto ON velor_fin.titulo_pagar (codigo_empresa) WHERE data_baixa IS NULL;

-- Due dates of incoming invoices, each paid by one title.
CREATE TABLE velor_mat.vencimentos_nota (
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada,
  sequencial_titulo_pagar numeric REFERENCES velor_fin.titulo_pagar ON DELETE SET NULL,
  data_vencimento         oracle.date,
  valor                   numeric(15,2)
);
CREATE INDEX vencimentos_nota_titulo ON velor_mat.vencimentos_nota (sequencial_titulo_pagar);
CREATE INDEX vencimentos_nota_nota ON velor_mat.vencimentos_nota (sequencial_nota_entrada);

CREATE SEQUENCE velor_fin.sq_contrato_cambio;
CREATE TABLE velor_fin.contrato_cambio (
  id_contrato_cambio      numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_contrato_cambio'),
  sequencial_titulo_pagar numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  valor_cambio            numeric(18,6) NOT NULL
);
CREATE INDEX contrato_cambio_titulo ON velor_fin.contrato_cambio (sequencial_titulo_pagar);

-- Visas ('V'), approvals ('A'), rejections ('R') and returns to pending ('N') of a title.
CREATE SEQUENCE velor_fin.sq_titulo_pagar_aprovacao;
CREATE TABLE velor_fin.titulo_pagar_aprovacao (
  id_titulo_pagar_aprovacao numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_titulo_pagar_aprovacao'),
  sequencial_titulo_pagar   numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  tipo                      varchar(1) NOT NULL CHECK (tipo IN ('N', 'V', 'A', 'R')),
  usuario                   varchar(30) NOT NULL,
  data                      oracle.date NOT NULL,
  observacao                varchar(255)
);
CREATE INDEX titulo_pagar_aprovacao_titulo ON velor_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo);

CREATE TABLE velor_fin.custo_titulo_pagar (
  id_custo_titulo_pagar   numeric PRIMARY KEY,
  sequencial_titulo_pagar numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  codigo_empenho          numeric,
  codigo_objeto_custo     numeric,
  percentual              numeric(9,4),
  valor                   numeric(15,2)
);
CREATE INDEX custo_titulo_pagar_titulo ON velor_fin.custo_titulo_pagar (sequencial_titulo_pagar);

-- ---------------------------------------------------------------------------------------------
-- Payment-data rows and electronic payments
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE velor_fin.sq_titulo_pagar_modalidade;
CREATE TABLE velor_fin.titulo_pagar_modalidade (
  id_titulo_pagar_modalidade    numeric PRIMARY KEY,
  sequencial_titulo_pagar       numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  valor                         numeric(15,2) NOT NULL DEFAULT 0,
  modalidade_pagamento          varchar(2),
  descricao_modalidade          varchar(60),
  codigo_banco_modalidade       numeric(3) REFERENCES velor_fin.banco,
  codigo_indice                 numeric DEFAULT 1,
  codigo_empresa_local          numeric,
  razao_social_favorecido       varchar(60),
  tipo_pessoa_favorecido        varchar(1),
  cnpj_cpf_favorecido           varchar(20),
  codigo_banco_fornecedor       numeric(3),
  codigo_agencia_fornecedor     numeric(5),
  digito_agencia_fornecedor     varchar(2),
  conta_corrente_fornecedor     numeric(15),
  digito_conta_fornecedor       varchar(2),
  tipo_conta                    varchar(2),
  codigo_compensacao            varchar(3),
  finalidade_doc                varchar(5),
  finalidade_ted                varchar(5),
  tipo_documento                varchar(2),
  campo_livre                   varchar(25),
  instrucao                     varchar(40),
  indicativo_forma_pagamento    varchar(2),
  comp_tipo_servico             varchar(5),
  hora_consulta_saldo           varchar(6),
  codigo_barra_boleto           varchar(48),
  linha_digitavel_boleto        varchar(48),
  id_tipo_codbar                numeric,
  codigo_banco                  numeric(3),
  moeda                         varchar(1),
  digito_codigo_barra           numeric(1),
  fator_vencimento              varchar(4),
  valor_documento               numeric(15,2),
  carteira                      varchar(3),
  nosso_numero                  varchar(20),
  data_vencimento_boleto        oracle.date,
  data_pagamento_boleto         oracle.date,
  codigo_rastreamento           varchar(30),
  reconhecimento_divida         numeric(1),
  codigo_motivo_alegacao        numeric(2),
  razao_social_pagador          varchar(60),
  tipo_pessoa_pagador           varchar(1),
  cnpj_cpf_pagador              varchar(20),
  razao_social_sacador          varchar(60),
  tipo_pessoa_sacador           varchar(1),
  cnpj_cpf_sacador              varchar(20),
  codigo_filial                 numeric,
  id_parametro_pagamento_inss   numeric,
  tipo_contribuinte             varchar(1),
  id_contribuinte               varchar(20),
  nome_contribuinte             varchar(60),
  codigo_receita_tributo        varchar(6),
  numero_referencia_tributo     varchar(20),
  codigo_divida_ativa           varchar(20),
  inscricao_estadual            varchar(20),
  numero_parcela_notificacao    varchar(20),
  exercicio                     varchar(8),
  renavam                       varchar(11),
  novo_renavam                  varchar(11),
  unidade_federativa            varchar(2),
  codigo_municipio              varchar(7),
  placa                         varchar(8),
  valor_receita_bruta_acumulada numeric(15,2) DEFAULT 0,
  valor_honorario               numeric(15,2),
  valor_outras_entidades        numeric(15,2) DEFAULT 0,
  pagamento_fgts                numeric(1) DEFAULT 0,
  id_fgts                       varchar(20),
  numero_lacre_conect_social    varchar(10),
  digito_lacre_conect_social    varchar(2),
  tipo_chave                    varchar(2),
  chave_pix                     varchar(100),
  pix_qrcode                    varchar(512)
);
CREATE INDEX titulo_pagar_modalidade_titulo ON velor_fin.titulo_pagar_modalidade (sequencial_titulo_pagar);

CREATE TABLE velor_fin.pagamento_eletronico (
  sequencial_pagamento numeric PRIMARY KEY,
  codigo_empresa       numeric REFERENCES velor_fis.empresa,
  codigo_banco         numeric(3) REFERENCES velor_fin.banco,
  data                 oracle.date NOT NULL,
  data_pagamento       oracle.date
);

-- One title (payment-data row) in an electronic-payment batch; RETORNO stays NULL until the bank
-- answers ('O' paid, 'R' refused, ...).
CREATE SEQUENCE velor_fin.sq_item_pagamento_eletronico;
CREATE TABLE velor_fin.item_pagamento_eletronico (
  id_item_pagamento_eletronico numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_item_pagamento_eletronico'),
  sequencial_pagamento         numeric REFERENCES velor_fin.pagamento_eletronico,
  sequencial_titulo_pagar      numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  id_titulo_pagar_modalidade   numeric REFERENCES velor_fin.titulo_pagar_modalidade ON DELETE SET NULL,
  retorno                      varchar(1)
);
CREATE INDEX item_pagamento_eletronico_titulo ON velor_fin.item_pagamento_eletronico (sequencial_titulo_pagar);
CREATE INDEX item_pagamento_eletronico_modalidade ON velor_fin.item_pagamento_eletronico (id_titulo_pagar_modalidade);

-- Payments (settlements) of a title; a reversal (ESTORNO 1) is a row of its own that takes back the
-- amount of the payment it reverses.
CREATE TABLE velor_fin.pagamento_titulo (
  sequencial_pagamento_titulo   numeric PRIMARY KEY DEFAULT nextval('velor_fin.seq_pagamento_titulo'),
  sequencial_titulo_pagar       numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  id_titulo_pagar_modalidade    numeric REFERENCES velor_fin.titulo_pagar_modalidade ON DELETE SET NULL,
  data_pagamento                oracle.date NOT NULL,
  valor_pago                    numeric(15,2) NOT NULL,
  acrescimo                     numeric(15,2) NOT NULL DEFAULT 0,
  desconto                      numeric(15,2) NOT NULL DEFAULT 0,
  moeda_pagamento               numeric REFERENCES velor_fin.indice,
  sequencial_movimento_bancario numeric REFERENCES velor_fin.movimento_bancario,
  estorno                       numeric(1) NOT NULL DEFAULT 0
);
CREATE INDEX pagamento_titulo_titulo ON velor_fin.pagamento_titulo (sequencial_titulo_pagar);

-- ---------------------------------------------------------------------------------------------
-- Occurrences
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_fin.ocorrencia_pagar (
  id_ocorrencia_pagar numeric PRIMARY KEY,
  descricao           varchar(60) NOT NULL,
  complemento         numeric(1) NOT NULL DEFAULT 0,
  tipo_complemento    varchar(1),
  campo_modificacao   varchar(1),
  tipo_modificacao    varchar(1),
  atualiza_titulo     numeric(1) NOT NULL DEFAULT 0
);

CREATE SEQUENCE velor_fin.sq_historico_ocorrencia;
CREATE TABLE velor_fin.historico_ocorrencia (
  id_historico_ocorrencia numeric PRIMARY KEY,
  id_ocorrencia_pagar     numeric NOT NULL REFERENCES velor_fin.ocorrencia_pagar,
  sequencial_titulo_pagar numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  data                    oracle.date,
  usuario                 varchar(30),
  complemento             varchar(100),
  observacao              varchar(1024),
  data_criacao            oracle.date DEFAULT localtimestamp(0),
  sequencial_nota_entrada numeric,
  origem                  varchar(1)
);
CREATE INDEX historico_ocorrencia_titulo ON velor_fin.historico_ocorrencia (sequencial_titulo_pagar);

-- ---------------------------------------------------------------------------------------------
-- Academic enrolments (the academic origin's documents)
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_acad.pessoa (
  id_pessoa numeric PRIMARY KEY,
  nome      varchar(60) NOT NULL
);
CREATE TABLE velor_acad.curso (
  id_curso       numeric PRIMARY KEY,
  descricao      varchar(60),
  codigo_empresa numeric NOT NULL REFERENCES velor_fis.empresa
);
CREATE TABLE velor_acad.serie (
  id_serie  numeric PRIMARY KEY,
  id_curso  numeric NOT NULL REFERENCES velor_acad.curso,
  descricao varchar(60)
);
CREATE TABLE velor_acad.matricula (
  id_matricula           numeric PRIMARY KEY,
  id_serie               numeric NOT NULL REFERENCES velor_acad.serie,
  id_pessoa_contratante  numeric REFERENCES velor_acad.pessoa,
  id_pessoa_matriculada  numeric REFERENCES velor_acad.pessoa,
  ano                    numeric(4),
  situacao               varchar(1)
);

-- ---------------------------------------------------------------------------------------------
-- Host functions that value and describe a title
-- ---------------------------------------------------------------------------------------------

-- The title's description as the host builds it: species, number and supplier.
CREATE FUNCTION velor_fin.descricao_titulo(sequencial_titulo_pagar numeric) RETURNS varchar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT concat_ws(' ', e.codigo_especie, t.numero_titulo, f.razao_social)
    FROM velor_fin.titulo_pagar t
    LEFT JOIN velor_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
    LEFT JOIN velor_mat.fornecedor f ON f.codigo_fornecedor = t.codigo_fornecedor
   WHERE t.sequencial_titulo_pagar = $1;
$$;

-- What was paid of each title, net of the reversals, kept by the payment tables' triggers: the list
-- windows call the value functions below several times a row, and each call then reads one row
-- instead of summing the title's payments. The last payment's day is a bound that never goes back
-- (a deletion leaves it): for a day before it, the payments themselves are summed.
CREATE TABLE velor_fin.titulo_pagar_pago (
  sequencial_titulo_pagar numeric PRIMARY KEY REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  valor_pago              numeric NOT NULL,
  ultimo_pagamento        oracle.date NOT NULL
);

-- Adds an amount to the title's kept sum; an added payment's day also moves the bound. The row is
-- locked by the update, so desks paying the same title at once add up one after the other.
CREATE FUNCTION velor_fin.acumula_titulo_pago(sequencial_titulo_pagar numeric, valor numeric, data oracle.date)
RETURNS void
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
#variable_conflict use_variable
BEGIN
  IF data IS NULL THEN
    UPDATE velor_fin.titulo_pagar_pago s SET valor_pago = s.valor_pago + valor
     WHERE s.sequencial_titulo_pagar = sequencial_titulo_pagar;
    RETURN;
  END IF;
  INSERT INTO velor_fin.titulo_pagar_pago AS s VALUES (sequencial_titulo_pagar, valor, data)
  ON CONFLICT ON CONSTRAINT titulo_pagar_pago_pkey DO UPDATE
     SET valor_pago = s.valor_pago + excluded.valor_pago,
         ultimo_pagamento = greatest(s.ultimo_pagamento, excluded.ultimo_pagamento);
END $$;
REVOKE EXECUTE ON FUNCTION velor_fin.acumula_titulo_pago(numeric, numeric, oracle.date) FROM PUBLIC;

CREATE FUNCTION velor_fin.pagamento_titulo_pago() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM velor_fin.acumula_titulo_pago(OLD.sequencial_titulo_pagar,
      CASE WHEN OLD.estorno = 0 THEN -OLD.valor_pago ELSE OLD.valor_pago END, NULL);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM velor_fin.acumula_titulo_pago(NEW.sequencial_titulo_pagar,
      CASE WHEN NEW.estorno = 0 THEN NEW.valor_pago ELSE -NEW.valor_pago END, NEW.data_pagamento);
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER pagamento_titulo_pago
  AFTER INSERT OR DELETE OR UPDATE OF sequencial_titulo_pagar, valor_pago, estorno, data_pagamento
  ON velor_fin.pagamento_titulo FOR EACH ROW EXECUTE FUNCTION velor_fin.pagamento_titulo_pago();

-- What was paid of the title up to the day, summed from its payments.
CREATE FUNCTION velor_fin.titulo_pago_somado(sequencial_titulo_pagar numeric, data oracle.date) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  r numeric;
BEGIN
  SELECT coalesce(pg_catalog.sum(CASE WHEN p.estorno = 0 THEN p.valor_pago ELSE -p.valor_pago END), 0)
    INTO r
    FROM velor_fin.pagamento_titulo p
   WHERE p.sequencial_titulo_pagar = sequencial_titulo_pagar
     AND (data IS NULL OR p.data_pagamento < pg_catalog.date_trunc('day', data) + interval '1 day');
  RETURN r;
END $$;

-- What was paid up to the day, from the title's kept sum and last payment day (both NULL: nothing
-- paid). A plain expression, so that it is reckoned inside its caller.
CREATE FUNCTION velor_fin.titulo_pago_ate(sequencial_titulo_pagar numeric, data oracle.date, valor_pago numeric,
  ultimo_pagamento oracle.date) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN $4 IS NULL THEN 0::numeric
              WHEN $2 IS NULL OR $4 < pg_catalog.date_trunc('day', $2) + interval '1 day' THEN $3
              ELSE velor_fin.titulo_pago_somado($1, $2)
         END
$$;

-- The value functions: every statement they run costs its start-up on each call, so each reads
-- plain columns by key and reckons in PL/pgSQL.
CREATE FUNCTION velor_fin__pkg_titulo_pagar.valor_liquidado(
  sequencial_titulo_pagar numeric, data oracle.date, codigo_indice numeric DEFAULT NULL) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  pago numeric;
  ultimo oracle.date;
BEGIN
  SELECT s.valor_pago, s.ultimo_pagamento INTO pago, ultimo
    FROM velor_fin.titulo_pagar_pago s
   WHERE s.sequencial_titulo_pagar = sequencial_titulo_pagar;
  RETURN velor_fin.titulo_pago_ate(sequencial_titulo_pagar, data, pago, ultimo);
END $$;

-- The open value on the day: the face value less the rebate and what was paid; 0 once settled.
CREATE FUNCTION velor_fin__pkg_titulo_pagar.valor_aberto(sequencial_titulo_pagar numeric, data oracle.date)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  baixa oracle.date;
  liquido numeric;
  pago numeric;
  ultimo oracle.date;
BEGIN
  SELECT t.data_baixa, t.valor - t.abatimento INTO baixa, liquido
    FROM velor_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar = sequencial_titulo_pagar;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF baixa IS NOT NULL AND (data IS NULL OR baixa <= data) THEN
    RETURN 0;
  END IF;
  SELECT s.valor_pago, s.ultimo_pagamento INTO pago, ultimo
    FROM velor_fin.titulo_pagar_pago s
   WHERE s.sequencial_titulo_pagar = sequencial_titulo_pagar;
  RETURN greatest(liquido - velor_fin.titulo_pago_ate(sequencial_titulo_pagar, data, pago, ultimo), 0);
END $$;

-- The open value brought to the day: after the due date, the fine, the fine's and the fixed
-- interest, the expenses and the daily interest per day late; up to the discount date, less the
-- discount ('V' an amount, 'P' a percentage of the value) or the daily discount per day early.
-- NULL for a title that does not exist; never below 0.
CREATE FUNCTION velor_fin__pkg_titulo_pagar.valor_atualizado(sequencial_titulo_pagar numeric, data oracle.date)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  dia pg_catalog.date := coalesce(data, localtimestamp)::pg_catalog.date;
  t record;
  pago numeric;
  ultimo oracle.date;
  aberto numeric;
  atraso integer;
BEGIN
  SELECT x.data_baixa, x.valor, x.abatimento, x.data_vencimento, x.multa, x.juros_multa, x.juros_mora, x.valor_juros,
         x.despesas, x.mora_diaria, x.data_desconto, x.tipo_desconto, x.desconto, x.desconto_diario
    INTO t
    FROM velor_fin.titulo_pagar x
   WHERE x.sequencial_titulo_pagar = sequencial_titulo_pagar;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF t.data_baixa IS NOT NULL AND (data IS NULL OR t.data_baixa <= data) THEN
    RETURN 0;
  END IF;
  SELECT s.valor_pago, s.ultimo_pagamento INTO pago, ultimo
    FROM velor_fin.titulo_pagar_pago s
   WHERE s.sequencial_titulo_pagar = sequencial_titulo_pagar;
  aberto := greatest(t.valor - t.abatimento - velor_fin.titulo_pago_ate(sequencial_titulo_pagar, data, pago, ultimo), 0);
  IF aberto = 0 THEN
    RETURN 0;
  END IF;
  atraso := dia - t.data_vencimento::pg_catalog.date;
  IF atraso > 0 THEN
    aberto := aberto + t.multa + t.juros_multa + t.juros_mora + t.valor_juros + t.despesas + t.mora_diaria * atraso;
  ELSIF t.data_desconto IS NOT NULL AND dia <= t.data_desconto::pg_catalog.date THEN
    aberto := aberto - CASE WHEN t.tipo_desconto = 'V' THEN coalesce(t.desconto, 0)
                            ELSE pg_catalog.round(t.valor * coalesce(t.desconto, 0) OPERATOR(pg_catalog./) 100, 2) END
                     - t.desconto_diario * (t.data_desconto::pg_catalog.date - dia);
  END IF;
  RETURN greatest(pg_catalog.round(aberto, 2), 0);
END $$;

-- ---------------------------------------------------------------------------------------------
-- Rights
-- ---------------------------------------------------------------------------------------------

GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA velor_fin, velor_mat, velor_ven, velor_rh, velor_acad
  TO velor_user;
-- Only the payment triggers write the kept sums.
REVOKE INSERT, UPDATE, DELETE ON velor_fin.titulo_pagar_pago FROM velor_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON velor.usuario_empresa, velor.log_velor, velor_fis.parametro_contabil
  TO velor_user;
GRANT SELECT ON velor.empresas_permitidas TO velor_user;
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA velor_fin TO velor_user;
GRANT EXECUTE ON FUNCTION velor.permissao_empresa(numeric), velor_mat.situacao_fornecedor(numeric),
  velor_fin.valor_indice(numeric, oracle.date), velor_fin.indice_nacional(numeric),
  velor_fin.cotacao_indice_ate(numeric, oracle.date), velor_fin.descricao_titulo(numeric),
  velor_fin.titulo_pago_somado(numeric, oracle.date), velor_fin.titulo_pago_ate(numeric, oracle.date, numeric, oracle.date),
  velor_fin__pkg_titulo_pagar.valor_liquidado(numeric, oracle.date, numeric),
  velor_fin__pkg_titulo_pagar.valor_aberto(numeric, oracle.date),
  velor_fin__pkg_titulo_pagar.valor_atualizado(numeric, oracle.date) TO velor_user;
