-- The bank registry: what the host keeps of a bank beyond its name (web page, default company
-- account, cheque print layout, bank-slip print procedure, and data other programs maintain), the
-- dictionary view the layout rows' field names are checked against.

SET search_path = compat, oracle, pg_catalog, public;

ALTER TABLE velor_fin.banco
  ADD COLUMN home_page                  varchar(100),
  ADD COLUMN sequencial_conta_corrente  numeric REFERENCES velor_fin.conta_corrente,
  ADD COLUMN procedure_imprime_boleto   varchar(61),
  -- Cheque print layout: a form's lines and width, then each printed item's line and column; the
  -- second and third cheque of a form share the first one's lines.
  ADD COLUMN quantidade_linhas          numeric(4),
  ADD COLUMN largura                    numeric(4),
  ADD COLUMN impressao_oitavos          numeric(4),
  ADD COLUMN quantidade_cheques         numeric(4),
  ADD COLUMN linha_valor                numeric(4),
  ADD COLUMN coluna_valor               numeric(4),
  ADD COLUMN linha_extenso1             numeric(4),
  ADD COLUMN coluna_extenso1            numeric(4),
  ADD COLUMN linha_extenso2             numeric(4),
  ADD COLUMN coluna_extenso2            numeric(4),
  ADD COLUMN linha_nominal              numeric(4),
  ADD COLUMN coluna_nominal             numeric(4),
  ADD COLUMN linha_data                 numeric(4),
  ADD COLUMN coluna_data                numeric(4),
  ADD COLUMN linha_ano                  numeric(4),
  ADD COLUMN coluna_ano                 numeric(4),
  ADD COLUMN coluna_valor_cheque2       numeric(4),
  ADD COLUMN coluna_extenso1_cheque2    numeric(4),
  ADD COLUMN coluna_extenso2_cheque2    numeric(4),
  ADD COLUMN coluna_nominal_cheque2     numeric(4),
  ADD COLUMN coluna_data_cheque2        numeric(4),
  ADD COLUMN coluna_ano_cheque2         numeric(4),
  ADD COLUMN coluna_valor_cheque3       numeric(4),
  ADD COLUMN coluna_extenso1_cheque3    numeric(4),
  ADD COLUMN coluna_extenso2_cheque3    numeric(4),
  ADD COLUMN coluna_nominal_cheque3     numeric(4),
  ADD COLUMN coluna_data_cheque3        numeric(4),
  ADD COLUMN coluna_ano_cheque3         numeric(4),
  -- Kept by other programs of the host; the registry only reads them.
  ADD COLUMN taxa                       numeric(15,2),
  ADD COLUMN endereco                   varchar(60),
  ADD COLUMN cidade                     varchar(40),
  ADD COLUMN cep                        varchar(9),
  ADD COLUMN sequencial_conta_garantida numeric,
  ADD COLUMN incide_fluxo               numeric(1),
  ADD COLUMN sequencial_conta_cobranca  numeric;

GRANT SELECT ON velor_fin.agencia, velor_fin.conta_corrente TO velor_user;

-- Oracle's dictionary of the columns a user may see, as the layout rows' field check reads it.
CREATE VIEW compat.all_tab_columns AS
  SELECT pg_catalog.upper(c.table_schema::text) AS owner, pg_catalog.upper(c.table_name::text) AS table_name,
         pg_catalog.upper(c.column_name::text) AS column_name, pg_catalog.upper(c.data_type::text) AS data_type,
         c.ordinal_position::numeric AS column_id
    FROM information_schema.columns c
   WHERE c.table_schema NOT IN ('pg_catalog', 'information_schema');
GRANT SELECT ON compat.all_tab_columns TO PUBLIC;
