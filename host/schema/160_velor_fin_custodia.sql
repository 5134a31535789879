-- The host's cheque custody: the accounts' custody codes, post-dated cheques, the batches sent to the
-- bank for custody with their items, and the processed return files with their items.

-- The company's custody code at the bank and the account's custody branch, beside its check digit.
ALTER TABLE velor_fin.conta_corrente
  ADD COLUMN IF NOT EXISTS digito varchar(2),
  ADD COLUMN IF NOT EXISTS codigo_empresa_custodia numeric(10),
  ADD COLUMN IF NOT EXISTS codigo_filial_custodia numeric(10);

-- cgc: a CNPJ (14 digits) or CPF (11), leading zeros kept; tipo_pessoa "J" a company.
ALTER TABLE velor_fin.cliente
  ADD COLUMN IF NOT EXISTS cgc varchar(18),
  ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1);

-- Post-dated cheques received; codigo_barra is the cheque's CMC-7 line of 30 characters: bank (3),
-- agency (4), C2, clearing house (3), number (6), type, C1, account (10), C3.
CREATE TABLE IF NOT EXISTS velor_fin.cheque_pre (
  sequencial_cheque_pre numeric(10) PRIMARY KEY
);
ALTER TABLE velor_fin.cheque_pre
  ADD COLUMN IF NOT EXISTS codigo_barra varchar(30),
  ADD COLUMN IF NOT EXISTS banco numeric(3),
  ADD COLUMN IF NOT EXISTS agencia varchar(4),
  ADD COLUMN IF NOT EXISTS conta varchar(10),
  ADD COLUMN IF NOT EXISTS numero_cheque varchar(6),
  ADD COLUMN IF NOT EXISTS valor numeric(15, 2),
  ADD COLUMN IF NOT EXISTS data oracle.date,
  ADD COLUMN IF NOT EXISTS vencimento oracle.date,
  ADD COLUMN IF NOT EXISTS codigo_cliente_emitente numeric(10) REFERENCES velor_fin.cliente;
CREATE INDEX IF NOT EXISTS cheque_pre_codigo_barra ON velor_fin.cheque_pre (codigo_barra);

-- A batch of cheques handed to the bank for custody; the host records its sending.
CREATE TABLE velor_fin.custodia_cheque (
  id_custodia_cheque        numeric(12) PRIMARY KEY,
  sequencial_conta_corrente numeric(10) NOT NULL REFERENCES velor_fin.conta_corrente,
  data_envio                oracle.date,
  usuario_envio             varchar(30),
  situacao                  varchar(1) NOT NULL DEFAULT 'A'  -- A open, E sent
);

-- retorno: what the bank answered for the cheque, "O" accepted, "R" refused.
CREATE TABLE velor_fin.custodia_cheque_item (
  id_custodia_cheque_item numeric(13) PRIMARY KEY,
  id_custodia_cheque      numeric(12) NOT NULL REFERENCES velor_fin.custodia_cheque,
  sequencial_cheque_pre   numeric(10) NOT NULL REFERENCES velor_fin.cheque_pre,
  retorno                 varchar(1)
);
CREATE INDEX custodia_cheque_item_lote ON velor_fin.custodia_cheque_item (id_custodia_cheque);
CREATE INDEX custodia_cheque_item_cheque ON velor_fin.custodia_cheque_item (sequencial_cheque_pre);

CREATE TABLE velor_fin.custodia_cheque_retorno (
  id_custodia_cheque_retorno numeric(12) PRIMARY KEY,
  sequencial_conta_corrente  numeric(10) REFERENCES velor_fin.conta_corrente,
  nome_arquivo               varchar(255),
  data_processamento         oracle.date,
  usuario                    varchar(30)
);

CREATE TABLE velor_fin.custodia_cheque_retorno_item (
  id_custodia_retorno_item   numeric(12) PRIMARY KEY,
  id_custodia_cheque_retorno numeric(12) NOT NULL REFERENCES velor_fin.custodia_cheque_retorno,
  id_custodia_cheque_item    numeric(13) NOT NULL REFERENCES velor_fin.custodia_cheque_item
);
CREATE INDEX custodia_cheque_retorno_item_item ON velor_fin.custodia_cheque_retorno_item (id_custodia_cheque_item);

CREATE SEQUENCE velor_fin.sq_custodia_cheque;
CREATE SEQUENCE velor_fin.sq_custodia_cheque_item;
CREATE SEQUENCE velor_fin.sq_custodia_cheque_retorno;
CREATE SEQUENCE velor_fin.sq_custodia_retorno_item;

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.cheque_pre, velor_fin.custodia_cheque, velor_fin.custodia_cheque_item, velor_fin.custodia_cheque_retorno,
  velor_fin.custodia_cheque_retorno_item TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_custodia_cheque, velor_fin.sq_custodia_cheque_item,
  velor_fin.sq_custodia_cheque_retorno, velor_fin.sq_custodia_retorno_item TO velor_user;
