-- What the payment-modality window reads beyond the payment-data row: the local company's person
-- kind (the slip's payer), and the kind codes of the banks whose kinds the host keeps in tables.
-- Citibank's kind codes have three digits and Safra's are letters.

SET search_path = compat, oracle, pg_catalog, public;

ALTER TABLE velor_fis.empresa ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1) DEFAULT 'J';
ALTER TABLE velor_fin.titulo_pagar_modalidade ALTER COLUMN modalidade_pagamento TYPE varchar(3);
-- Citibank's branch is a code of three digits compared as text ("001"); Safra's document kind "OUT".
ALTER TABLE velor_fin.titulo_pagar_modalidade ALTER COLUMN codigo_filial TYPE varchar(3);
ALTER TABLE velor_fin.titulo_pagar_modalidade ALTER COLUMN tipo_documento TYPE varchar(3);

CREATE TABLE IF NOT EXISTS velor_fin.modalidade_pagamento_banco (
  codigo_banco         numeric(3) NOT NULL,
  modalidade_pagamento varchar(3) NOT NULL,
  descricao_modalidade varchar(60),
  tipo                 varchar(10),
  eviar_observacao     numeric(1) DEFAULT 0,
  PRIMARY KEY (codigo_banco, modalidade_pagamento)
);
CREATE OR REPLACE VIEW velor_fin.v_descricao_modalidade_pagto AS
  SELECT modalidade_pagamento, descricao_modalidade, codigo_banco, tipo, eviar_observacao
    FROM velor_fin.modalidade_pagamento_banco;

CREATE TABLE IF NOT EXISTS velor_fin.finalidade_pagamento_banco (
  codigo_banco numeric(3) NOT NULL,
  tipo         varchar(10) NOT NULL,  -- DOC, SERVICO or TED
  codigo       varchar(5) NOT NULL,
  descricao    varchar(60),
  PRIMARY KEY (codigo_banco, tipo, codigo)
);
CREATE OR REPLACE VIEW velor_fin.v_finalidade_doc_pagto AS
  SELECT codigo finalidade_doc, descricao descricao_finalidade_doc, codigo_banco
    FROM velor_fin.finalidade_pagamento_banco WHERE tipo = 'DOC';
CREATE OR REPLACE VIEW velor_fin.v_comp_tipo_servico_pagto AS
  SELECT codigo comp_tipo_servico, descricao descricao_comp_tipo_servico, codigo_banco
    FROM velor_fin.finalidade_pagamento_banco WHERE tipo = 'SERVICO';
CREATE OR REPLACE VIEW velor_fin.v_finalidade_ted_pagto AS
  SELECT codigo finalidade_ted, descricao descricao_finalidade_ted, codigo_banco
    FROM velor_fin.finalidade_pagamento_banco WHERE tipo = 'TED';

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.modalidade_pagamento_banco, velor_fin.finalidade_pagamento_banco
  TO velor_user;
GRANT SELECT ON velor_fin.v_descricao_modalidade_pagto, velor_fin.v_finalidade_doc_pagto,
  velor_fin.v_comp_tipo_servico_pagto, velor_fin.v_finalidade_ted_pagto TO velor_user;
