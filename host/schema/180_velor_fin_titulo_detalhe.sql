-- What the title's record window reads beside the title: its attachments, the settlement and
-- electronic-payment cancellations, the conversions it takes part in, the advances that paid it and
-- the minimum due-date terms of the commitments.

CREATE SEQUENCE velor_fin.sq_titulo_pagar_anexos;
CREATE TABLE velor_fin.titulo_pagar_anexos (
  id_titulo_pagar_anexos  numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_titulo_pagar_anexos'),
  sequencial_titulo_pagar numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  descricao               varchar(255),
  nome_arquivo            varchar(255),
  arquivo                 bytea,
  usuario                 varchar(30),
  data_criacao            oracle.date DEFAULT localtimestamp(0)
);
CREATE INDEX titulo_pagar_anexos_titulo ON velor_fin.titulo_pagar_anexos (sequencial_titulo_pagar);

-- Cancelled settlements of payables ('P') and receivables; id_documento is the title's key.
CREATE TABLE velor_fin.historico_cancelamento_liquida (
  id_historico_cancelamento numeric PRIMARY KEY,
  tipo                      varchar(1) NOT NULL,
  id_documento              numeric NOT NULL,
  usuario                   varchar(30),
  motivo                    varchar(255),
  data_criacao              oracle.date DEFAULT localtimestamp(0)
);

CREATE TABLE velor_fin.historico_cancelamento_pagfor (
  id_historico_cancelamento_pagfor numeric PRIMARY KEY,
  sequencial_titulo_pagar          numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  numero_lote                      numeric,
  usuario                          varchar(30),
  data_cancelamento                oracle.date DEFAULT localtimestamp(0)
);

CREATE TABLE velor_fin.conversao_titulo_pagar (
  sequencial_conversao numeric PRIMARY KEY,
  data                 oracle.date DEFAULT localtimestamp(0),
  usuario              varchar(30)
);
CREATE TABLE velor_fin.item_conversao_pagar (
  sequencial_conversao      numeric NOT NULL REFERENCES velor_fin.conversao_titulo_pagar,
  sequencial_titulo_origem  numeric REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  sequencial_titulo_destino numeric REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE
);

-- Payments of a title made with an advance title: 'C' compensated, 'R' reimbursed.
CREATE TABLE velor_fin.pagamento_tit_com_adiantamento (
  sequencial_titulo_adiantamento numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  sequencial_titulo_pagar        numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  tipo                           varchar(1) NOT NULL DEFAULT 'C' CHECK (tipo IN ('C', 'R')),
  valor_pago                     numeric(15,2) NOT NULL DEFAULT 0
);

-- The minimum due-date term per commitment of a company's parameter set.
CREATE TABLE velor_fin.parametros_empenho (
  id_parametro           numeric NOT NULL REFERENCES velor_fin.parametros ON DELETE CASCADE,
  codigo_empenho         numeric NOT NULL,
  dias_minimo_vencimento numeric(5),
  PRIMARY KEY (id_parametro, codigo_empenho)
);

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.titulo_pagar_anexos, velor_fin.historico_cancelamento_liquida,
  velor_fin.historico_cancelamento_pagfor, velor_fin.conversao_titulo_pagar, velor_fin.item_conversao_pagar,
  velor_fin.pagamento_tit_com_adiantamento, velor_fin.parametros_empenho TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_titulo_pagar_anexos TO velor_user;

-- The host's entity view, which the supplier search joins.
CREATE VIEW velor_ven.v_entidade AS SELECT e.id_entidade, e.nome, e.ativa FROM velor_ven.entidade e;
GRANT SELECT ON velor_ven.v_entidade TO velor_user;
