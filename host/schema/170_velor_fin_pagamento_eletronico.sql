-- The electronic-payment parameters: the users of electronic payment and their rights, the
-- parameters of each bank account and the INSS payment codes (the DDA row and its allowed users
-- are in 150_velor_fin_dda.sql).

CREATE TABLE IF NOT EXISTS velor_fin.tipo_baixa (
  codigo_tipo_baixa numeric PRIMARY KEY,
  descricao         varchar(40)
);
CREATE TABLE IF NOT EXISTS velor_fin.historico_bancario (
  codigo_historico_bancario numeric PRIMARY KEY,
  descricao                 varchar(40)
);
CREATE TABLE IF NOT EXISTS velor_fin.especie_movimento (
  codigo_especie_movimento varchar(3) PRIMARY KEY,
  tipo                     varchar(40)
);

CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_usuario_pago_eletronico;
CREATE TABLE IF NOT EXISTS velor_fin.usuario_pagamento_eletronico (
  sequencial_usuario_eletronico numeric(10) PRIMARY KEY,
  nome                          varchar(30) NOT NULL UNIQUE,
  ajuste_lista_titulo           numeric(1) NOT NULL DEFAULT 0,
  aprova_pagamento              numeric(1) NOT NULL DEFAULT 0,
  cancela_aprovacao             numeric(1) NOT NULL DEFAULT 0,
  envia_banco                   numeric(1) NOT NULL DEFAULT 0,
  processa_retorno              numeric(1) NOT NULL DEFAULT 0
);
-- Inserts and updates go through the view; the description columns are the grid's.
CREATE OR REPLACE VIEW velor_fin.v_usuario_pagamento_eletronico AS
SELECT u.sequencial_usuario_eletronico, u.nome, u.ajuste_lista_titulo, u.aprova_pagamento,
       u.cancela_aprovacao, u.envia_banco, u.processa_retorno,
       CASE WHEN u.ajuste_lista_titulo <> 0 THEN 'Sim' ELSE 'Não' END::varchar(3) descricao_ajuste_lista_titulo,
       CASE WHEN u.aprova_pagamento <> 0 THEN 'Sim' ELSE 'Não' END::varchar(3) descricao_aprova_pagamento,
       CASE WHEN u.cancela_aprovacao <> 0 THEN 'Sim' ELSE 'Não' END::varchar(3) descricao_cancela_aprovacao,
       CASE WHEN u.envia_banco <> 0 THEN 'Sim' ELSE 'Não' END::varchar(3) descricao_envia_banco,
       CASE WHEN u.processa_retorno <> 0 THEN 'Sim' ELSE 'Não' END::varchar(3) descricao_processa_retorno
  FROM velor_fin.usuario_pagamento_eletronico u;

CREATE TABLE IF NOT EXISTS velor_fin.parametro_pagamento_eletronico (
  codigo_banco              numeric(3) NOT NULL REFERENCES velor_fin.banco,
  sequencial_conta_corrente numeric NOT NULL REFERENCES velor_fin.conta_corrente,
  quantidade_aprovacao      numeric(2),
  codigo_tipo_baixa         numeric,
  codigo_historico_bancario numeric,
  codigo_especie_movimento  varchar(3),
  codigo_comunicacao        varchar(20),
  diretorio_arquivo_remessa varchar(200),
  diretorio_arquivo_retorno varchar(200),
  filtra_data_pagamento     numeric(1) DEFAULT 0,
  padrao                    numeric(1) DEFAULT 0,
  permite_titulos_vencidos  numeric(1) DEFAULT 0,
  PRIMARY KEY (codigo_banco, sequencial_conta_corrente)
);
CREATE OR REPLACE VIEW velor_fin.v_parametro_pagamento AS
SELECT p.*, b.nome banco, c.numero_conta, c.nome nome_conta, t.descricao descricao_baixa,
       h.descricao historico, e.tipo tipo_especie
  FROM velor_fin.parametro_pagamento_eletronico p
  JOIN velor_fin.banco b ON b.codigo_banco = p.codigo_banco
  JOIN velor_fin.conta_corrente c ON c.sequencial_conta_corrente = p.sequencial_conta_corrente
  LEFT JOIN velor_fin.tipo_baixa t ON t.codigo_tipo_baixa = p.codigo_tipo_baixa
  LEFT JOIN velor_fin.historico_bancario h ON h.codigo_historico_bancario = p.codigo_historico_bancario
  LEFT JOIN velor_fin.especie_movimento e ON e.codigo_especie_movimento = p.codigo_especie_movimento;

CREATE SEQUENCE IF NOT EXISTS velor_rh.sq_parametro_pagamento_inss;
CREATE TABLE IF NOT EXISTS velor_rh.parametro_pagamento_inss (
  id_parametro_pagamento_inss numeric(10) PRIMARY KEY,
  codigo                      varchar(10) NOT NULL,
  descricao                   varchar(1000)
);

-- The database accounts and the roles granted to them, in the catalogue's shape: names in upper
-- case; a grant whose privilege is an account is a role held by the grantee.
CREATE SCHEMA IF NOT EXISTS sys;
CREATE OR REPLACE VIEW sys."user$" AS
SELECT r.oid::bigint::numeric user_no, pg_catalog.upper(r.rolname::text)::varchar(128) name
  FROM pg_catalog.pg_roles r;
CREATE OR REPLACE VIEW sys."sysauth$" AS
SELECT m.member::bigint::numeric grantee_no, m.roleid::bigint::numeric privilege_no
  FROM pg_catalog.pg_auth_members m;
GRANT USAGE ON SCHEMA sys TO velor_user;
GRANT SELECT ON sys."user$", sys."sysauth$" TO velor_user;

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.tipo_baixa, velor_fin.historico_bancario,
  velor_fin.especie_movimento, velor_fin.usuario_pagamento_eletronico, velor_fin.v_usuario_pagamento_eletronico,
  velor_fin.parametro_pagamento_eletronico, velor_rh.parametro_pagamento_inss TO velor_user;
GRANT SELECT ON velor_fin.v_parametro_pagamento TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_usuario_pago_eletronico, velor_rh.sq_parametro_pagamento_inss
  TO velor_user;
