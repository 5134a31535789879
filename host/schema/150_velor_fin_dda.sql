-- The host's DDA objects: the imports of the banks' DDA return files and their items, the bank-slip
-- field layouts with the barcode types, the DDA parameters, the package that undoes an import, the
-- companies a user may choose and the digit routine of document numbers.

SET search_path = compat, oracle, pg_catalog, public;

-- ---------------------------------------------------------------------------------------------
-- Digits of a document number; Oracle gives NULL for a text without any.
-- ---------------------------------------------------------------------------------------------

CREATE FUNCTION velor.so_numero(texto text) RETURNS varchar
LANGUAGE sql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
  SELECT NULLIF(regexp_replace(texto, '[^0-9]', '', 'g'), '')
$$;

-- Oracle's TO_CHAR of a text with a number format converts the text to a number first.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
                  WHERE n.nspname = 'compat' AND p.proname = 'to_char'
                    AND p.proargtypes = '25 25'::oidvector) THEN
    CREATE FUNCTION compat.to_char(valor text, formato text) RETURNS text
    LANGUAGE sql IMMUTABLE PARALLEL SAFE SET search_path = pg_catalog AS
    'SELECT pg_catalog.to_char(valor::numeric, formato)';
  END IF;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Companies a user may choose: the rows of velor.usuario_empresa of the session's login user; a
-- user without any row there is not restricted.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS velor.usuario_empresa (
  usuario        varchar(30) NOT NULL,
  codigo_empresa numeric NOT NULL REFERENCES velor_fis.empresa (codigo_empresa) ON DELETE CASCADE,
  PRIMARY KEY (usuario, codigo_empresa)
);

DO $$
BEGIN
  IF to_regclass('velor.empresas_permitidas') IS NULL THEN
    CREATE VIEW velor.empresas_permitidas AS
      SELECT e.codigo_empresa
        FROM velor_fis.empresa e
       WHERE EXISTS (SELECT 1 FROM velor.usuario_empresa u
                      WHERE u.usuario = upper(session_user) AND u.codigo_empresa = e.codigo_empresa)
          OR NOT EXISTS (SELECT 1 FROM velor.usuario_empresa u WHERE u.usuario = upper(session_user));
  END IF;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Suppliers: what the supplier group of a bill reads.
-- ---------------------------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS velor_mat.fornecedor (
  codigo_fornecedor numeric PRIMARY KEY
);
ALTER TABLE velor_mat.fornecedor
  ADD COLUMN IF NOT EXISTS razao_social varchar(60),
  ADD COLUMN IF NOT EXISTS cgc varchar(18),
  ADD COLUMN IF NOT EXISTS cgc_matriz varchar(18);

-- What the pre-link of a bill reads of a payable title, when the title tables are there.
ALTER TABLE IF EXISTS velor_fin.titulo_pagar
  ADD COLUMN IF NOT EXISTS data_vencimento_original oracle.date,
  ADD COLUMN IF NOT EXISTS codigo_empresa_local numeric,
  ADD COLUMN IF NOT EXISTS data_baixa oracle.date;

-- ---------------------------------------------------------------------------------------------
-- Barcode types and bank-slip field layouts
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE velor_fin.sq_tipo_codbar;
CREATE TABLE velor_fin.tipo_codbar (
  id_tipo_codbar      numeric(12) PRIMARY KEY DEFAULT nextval('velor_fin.sq_tipo_codbar'),
  -- The layouts are the host's standard ones, seeded before any bank is registered: no reference.
  codigo_banco        numeric(3) NOT NULL,
  descricao           varchar(60) NOT NULL,
  codigo_barra_padrao numeric(1) NOT NULL DEFAULT 0 CHECK (codigo_barra_padrao IN (0, 1))
);
-- One default type per bank.
CREATE UNIQUE INDEX tipo_codbar_padrao ON velor_fin.tipo_codbar (codigo_banco) WHERE codigo_barra_padrao = 1;

CREATE SEQUENCE velor_fin.sq_config_boleto;
CREATE TABLE velor_fin.config_boleto (
  sequencial_config_boleto numeric(12) PRIMARY KEY DEFAULT nextval('velor_fin.sq_config_boleto'),
  ordem                    numeric(6) NOT NULL,
  codigo_banco             numeric(3) NOT NULL,
  nome_campo               varchar(30) NOT NULL,
  posicao                  numeric(3) NOT NULL,
  tamanho                  numeric(3) NOT NULL,
  descricao                varchar(60),
  tipo                     numeric(1) NOT NULL DEFAULT 0 CHECK (tipo IN (0, 1)),
  id_tipo_codbar           numeric(12) REFERENCES velor_fin.tipo_codbar (id_tipo_codbar)
);
CREATE INDEX config_boleto_banco ON velor_fin.config_boleto (codigo_banco, tipo, nome_campo, ordem);

-- The system never names the barcode type of a layout row: the host gives a new row its bank's
-- default type.
CREATE FUNCTION velor_fin.config_boleto_tipo_codbar() RETURNS trigger
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  IF NEW.id_tipo_codbar IS NULL THEN
    SELECT t.id_tipo_codbar INTO NEW.id_tipo_codbar
      FROM velor_fin.tipo_codbar t
     WHERE t.codigo_banco = NEW.codigo_banco AND t.codigo_barra_padrao = 1;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER config_boleto_tipo_codbar BEFORE INSERT OR UPDATE OF codigo_banco ON velor_fin.config_boleto
  FOR EACH ROW EXECUTE FUNCTION velor_fin.config_boleto_tipo_codbar();

CREATE VIEW velor_fin.v_config_boleto AS
  SELECT c.sequencial_config_boleto, c.ordem, c.codigo_banco, c.nome_campo, c.posicao, c.tamanho, c.descricao,
         c.tipo, c.id_tipo_codbar, t.descricao AS descricao_tipo_codbar, t.codigo_barra_padrao
    FROM velor_fin.config_boleto c
    LEFT JOIN velor_fin.tipo_codbar t ON t.id_tipo_codbar = c.id_tipo_codbar;

-- The standard FEBRABAN slip for the banks that have one here (Sicredi, 748, is left without, as a
-- bank whose slips are not configured): barcode bank 1-3, currency 4, check digit 5, due-date factor
-- 6-9, value in cents 10-19, free field 20-44; typed line bank 1-3, currency 4, the free field in
-- three pieces (5-9, 11-20, 22-31) around the field check digits, general check digit 33, factor
-- 34-37, value 38-47.
INSERT INTO velor_fin.tipo_codbar (codigo_banco, descricao, codigo_barra_padrao)
SELECT b, 'PADRÃO FEBRABAN', 1 FROM unnest(ARRAY[1, 33, 104, 237, 341]) AS b;

INSERT INTO velor_fin.config_boleto (ordem, codigo_banco, nome_campo, posicao, tamanho, descricao, tipo)
SELECT row_number() OVER (ORDER BY b.ord, f.tipo, f.ord) - 1, b.banco, f.nome_campo, f.posicao, f.tamanho,
       f.descricao, f.tipo
  FROM (VALUES (1, 1), (2, 33), (3, 104), (4, 237), (5, 341)) AS b (ord, banco)
 CROSS JOIN (VALUES
   (0, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'),
   (0, 2, 'MOEDA', 4, 1, 'MOEDA'),
   (0, 3, 'DIGITO_CODIGO_BARRA', 5, 1, 'DIGITO VERIFICADOR GERAL'),
   (0, 4, 'FATOR_VENCIMENTO', 6, 4, 'FATOR DE VENCIMENTO'),
   (0, 5, 'VALOR_DOCUMENTO', 10, 10, 'VALOR DO DOCUMENTO'),
   (0, 6, 'CAMPO_LIVRE', 20, 25, 'CAMPO LIVRE'),
   (1, 1, 'CODIGO_BANCO', 1, 3, 'BANCO'),
   (1, 2, 'MOEDA', 4, 1, 'MOEDA'),
   (1, 3, 'CAMPO_LIVRE', 5, 5, 'CAMPO LIVRE 1'),
   (1, 4, 'CAMPO_LIVRE', 11, 10, 'CAMPO LIVRE 2'),
   (1, 5, 'CAMPO_LIVRE', 22, 10, 'CAMPO LIVRE 3'),
   (1, 6, 'DIGITO_CODIGO_BARRA', 33, 1, 'DIGITO VERIFICADOR GERAL'),
   (1, 7, 'FATOR_VENCIMENTO', 34, 4, 'FATOR DE VENCIMENTO'),
   (1, 8, 'VALOR_DOCUMENTO', 38, 10, 'VALOR DO DOCUMENTO')
 ) AS f (tipo, ord, nome_campo, posicao, tamanho, descricao);

-- ---------------------------------------------------------------------------------------------
-- DDA parameters and the users allowed the similarity search
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE velor_fin.sq_parametro_eletronico_dda;
CREATE TABLE velor_fin.parametro_eletronico_dda (
  id_parametro_eletronico_dda numeric(12) PRIMARY KEY DEFAULT nextval('velor_fin.sq_parametro_eletronico_dda'),
  utiliza_dda                 numeric(1) NOT NULL DEFAULT 0 CHECK (utiliza_dda IN (0, 1)),
  tipo_banco                  varchar(2),
  layout                      varchar(10),
  utiliza_similaridade        numeric(1) DEFAULT 0,
  margem_valor                numeric(7,2),
  ocorrencia_desconto         numeric(12),
  ocorrencia_acrescimo        numeric(12)
);

CREATE SEQUENCE velor_fin.sq_parametro_dda_usuario;
CREATE TABLE velor_fin.parametro_dda_usuario (
  id_parametro_dda_usuario    numeric(12) PRIMARY KEY DEFAULT nextval('velor_fin.sq_parametro_dda_usuario'),
  id_parametro_eletronico_dda numeric(12) NOT NULL
                              REFERENCES velor_fin.parametro_eletronico_dda ON DELETE CASCADE,
  usuario                     varchar(30) NOT NULL,
  UNIQUE (id_parametro_eletronico_dda, usuario)
);

-- ---------------------------------------------------------------------------------------------
-- Imports of DDA return files and their items
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE velor_fin.sq_importacao_dda;
CREATE SEQUENCE velor_fin.sq_importacao_dda_item;

CREATE TABLE velor_fin.importacao_dda (
  id_importacao_dda     numeric(12) PRIMARY KEY,
  codigo_empresa        numeric NOT NULL REFERENCES velor_fis.empresa (codigo_empresa),
  codigo_banco          numeric(3) NOT NULL,
  codigo_comunicacao    numeric(8),
  numero_retorno_banco  numeric(6) NOT NULL,
  data_importacao       oracle.date NOT NULL,
  data_arquivo          oracle.date NOT NULL,
  codigo_convenio_banco varchar(20),
  arquivo               text
);
-- A file's identity; the earlier-import test reads by it.
CREATE INDEX importacao_dda_identidade ON velor_fin.importacao_dda (codigo_banco, numero_retorno_banco, data_arquivo);
CREATE INDEX importacao_dda_empresa ON velor_fin.importacao_dda (codigo_empresa, data_arquivo);
-- A whole return file is tens of megabytes of plain text: lz4 stores it several times faster than
-- the default compression, at a similar ratio.
DO $$
BEGIN
  ALTER TABLE velor_fin.importacao_dda ALTER COLUMN arquivo SET COMPRESSION lz4;
EXCEPTION WHEN feature_not_supported THEN
  NULL;
END $$;

CREATE TABLE velor_fin.importacao_dda_item (
  id_importacao_dda_item    numeric(12) PRIMARY KEY DEFAULT nextval('velor_fin.sq_importacao_dda_item'),
  id_importacao_dda         numeric(12) NOT NULL REFERENCES velor_fin.importacao_dda ON DELETE CASCADE,
  sequencial_titulo_pagar   numeric(12),
  tipo_inscricao_fornecedor numeric(1),
  codigo_fornecedor         numeric,
  cnpj_fornecedor           varchar(14),
  nome_fornecedor           varchar(30),
  cnpj_filial               varchar(4),
  codigo_banco_fornecedor   numeric(3),
  agencia_fornecedor        varchar(5),
  digito_agencia_fornecedor varchar(1),
  numero_conta_fornecedor   numeric(13),
  digito_conta_fornecedor   varchar(2),
  numero_pagamento          varchar(16),
  carteira                  varchar(3),
  nosso_numero              varchar(20),
  seu_numero                varchar(15),
  data_vencimento           oracle.date,
  data_emissao_doc          oracle.date,
  valor_doc                 numeric(15,2),
  valor_pagamento           numeric(15,2),
  valor_desconto            numeric(15,2),
  valor_acrescimo           numeric(15,2),
  tipo_documento            varchar(2),
  numero_nota_fiscal        numeric(10),
  serie_nota_fiscal         varchar(2),
  modalidade_pagamento      varchar(2),
  data_efetivacao_pag       oracle.date,
  moeda                     varchar(3),
  situacao_agendamento      varchar(2),
  tipo_movimento            varchar(1),
  codigo_movimento          varchar(2),
  finalidade_doc            numeric(2),
  tipo_conta                numeric(1),
  reconhecimento_divida     numeric(2),
  codigo_motivo_alegacao    numeric(4),
  digito_codigo_barra       numeric(44),
  campo_livre               varchar(44),
  codigo_barra_boleto       varchar(44),
  id_tipo_codbar            numeric(12),
  fator_vencimento          varchar(44),
  atualizado                numeric(1) NOT NULL DEFAULT 0 CHECK (atualizado IN (0, 1)),
  -- Checked at the commit: an untick deletes the occurrence before it clears the item's reference.
  id_historico_ocorrencia   numeric(12) REFERENCES velor_fin.historico_ocorrencia DEFERRABLE INITIALLY DEFERRED,
  -- One title is paid through one bill: whichever desk or path binds it, a second binding fails
  -- here. It also serves the pre-link's and the title checks' question whether a title is taken.
  CONSTRAINT importacao_dda_item_titulo_unico UNIQUE (sequencial_titulo_pagar)
);
CREATE INDEX importacao_dda_item_importacao ON velor_fin.importacao_dda_item (id_importacao_dda);
CREATE INDEX importacao_dda_item_ocorrencia ON velor_fin.importacao_dda_item (id_historico_ocorrencia)
  WHERE id_historico_ocorrencia IS NOT NULL;

-- ---------------------------------------------------------------------------------------------
-- Package VELOR_FIN.PKG_IMPORTACAO_DDA_ITEM
-- ---------------------------------------------------------------------------------------------

CREATE SCHEMA IF NOT EXISTS velor_fin__pkg_importacao_dda_item;

-- Undoes an import so that its file can be imported again: first what ticking its items did, as an
-- untick undoes it (the host's binding of each title to this import, the occurrence of discount or
-- surcharge recorded for an item), then its items and the import row. It commits nothing: the
-- caller's transaction decides.
CREATE PROCEDURE velor_fin__pkg_importacao_dda_item.desfazer_importacao_dda(p_id_importacao_dda numeric)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
  v_titulo numeric;
BEGIN
  PERFORM velor.registra_chamada('velor_fin.pkg_importacao_dda_item.desfazer_importacao_dda',
                                 format('p_id_importacao_dda=%s', coalesce(p_id_importacao_dda::text, 'NULL')));
  -- The items first, as every save locks them: a tick another desk is saving now is waited for and
  -- then undone with the rest, its occurrence and binding included.
  PERFORM 1 FROM velor_fin.importacao_dda_item WHERE id_importacao_dda = p_id_importacao_dda
   ORDER BY id_importacao_dda_item FOR UPDATE;
  FOR v_titulo IN SELECT b.sequencial_titulo_pagar FROM velor_fin.titulo_pagar_dda b
                   WHERE b.id_importacao_dda = p_id_importacao_dda ORDER BY b.sequencial_titulo_pagar LOOP
    CALL velor_fin__pkg_importacao_dda_item.desfazer_titulo_dda(v_titulo);
  END LOOP;
  DELETE FROM velor_fin.historico_ocorrencia h
   USING velor_fin.importacao_dda_item i
   WHERE i.id_importacao_dda = p_id_importacao_dda AND h.id_historico_ocorrencia = i.id_historico_ocorrencia;
  DELETE FROM velor_fin.importacao_dda_item WHERE id_importacao_dda = p_id_importacao_dda;
  DELETE FROM velor_fin.importacao_dda WHERE id_importacao_dda = p_id_importacao_dda;
END $$;

-- ---------------------------------------------------------------------------------------------
-- Rights
-- ---------------------------------------------------------------------------------------------

GRANT USAGE ON SCHEMA velor_fin__pkg_importacao_dda_item TO velor_user;
GRANT EXECUTE ON PROCEDURE velor_fin__pkg_importacao_dda_item.desfazer_importacao_dda(numeric) TO velor_user;
GRANT EXECUTE ON FUNCTION velor.so_numero(text) TO PUBLIC;
GRANT SELECT ON velor.empresas_permitidas TO velor_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON velor.usuario_empresa, velor_mat.fornecedor, velor_fin.tipo_codbar,
  velor_fin.config_boleto, velor_fin.parametro_eletronico_dda, velor_fin.parametro_dda_usuario,
  velor_fin.importacao_dda, velor_fin.importacao_dda_item TO velor_user;
GRANT SELECT ON velor_fin.v_config_boleto TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_tipo_codbar, velor_fin.sq_config_boleto,
  velor_fin.sq_parametro_eletronico_dda, velor_fin.sq_parametro_dda_usuario, velor_fin.sq_importacao_dda,
  velor_fin.sq_importacao_dda_item TO velor_user;
