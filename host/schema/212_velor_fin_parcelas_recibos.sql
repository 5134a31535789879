-- What the instalment generator and the payment receipts of the payable titles read and write: the
-- cost split's copied columns and key, the receipt layout of the configuration, the addresses that
-- receipts print, the settlements they describe and the host functions that word them.

-- ---------------------------------------------------------------------------------------------
-- Cost split rows as instalments copy them
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_custo_titulo_pagar START 1000;
ALTER TABLE velor_fin.custo_titulo_pagar
  ADD COLUMN IF NOT EXISTS origem       varchar(1),
  ADD COLUMN IF NOT EXISTS observacao   varchar(500),
  ADD COLUMN IF NOT EXISTS id_historico numeric;

GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_custo_titulo_pagar TO velor_user;

-- ---------------------------------------------------------------------------------------------
-- What receipts print: the layout, the company's and the supplier's addresses
-- ---------------------------------------------------------------------------------------------

ALTER TABLE velor.config_velor ADD COLUMN IF NOT EXISTS imprime_recibo_pagar varchar(20);
ALTER TABLE velor_fis.empresa
  ADD COLUMN IF NOT EXISTS numero      varchar(10),
  ADD COLUMN IF NOT EXISTS cep         varchar(10),
  ADD COLUMN IF NOT EXISTS telefone    varchar(20),
  ADD COLUMN IF NOT EXISTS tipo_pessoa varchar(1) DEFAULT 'J';
ALTER TABLE velor_mat.fornecedor
  ADD COLUMN IF NOT EXISTS endereco varchar(60),
  ADD COLUMN IF NOT EXISTS numero   varchar(10),
  ADD COLUMN IF NOT EXISTS cidade   varchar(40),
  ADD COLUMN IF NOT EXISTS uf       varchar(2),
  ADD COLUMN IF NOT EXISTS fone     varchar(20);
ALTER TABLE velor_fin.cliente
  ADD COLUMN IF NOT EXISTS endereco varchar(60),
  ADD COLUMN IF NOT EXISTS numero   varchar(10),
  ADD COLUMN IF NOT EXISTS cidade   varchar(40),
  ADD COLUMN IF NOT EXISTS uf       varchar(2),
  ADD COLUMN IF NOT EXISTS fone     varchar(20);

-- ---------------------------------------------------------------------------------------------
-- Settlements: their type, the invoice payments and the reversals
-- ---------------------------------------------------------------------------------------------

ALTER TABLE velor_fin.tipo_baixa
  ADD COLUMN IF NOT EXISTS pagar numeric(1) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo  varchar(1);
ALTER TABLE velor_fin.pagamento_titulo
  ADD COLUMN IF NOT EXISTS codigo_tipo_baixa numeric REFERENCES velor_fin.tipo_baixa,
  ADD COLUMN IF NOT EXISTS observacao        varchar(255);

CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_pagamento_fatura;
CREATE TABLE IF NOT EXISTS velor_fin.pagamento_fatura (
  sequencial_pagamento_fatura numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_pagamento_fatura'),
  sequencial_titulo_pagar     numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  data_pagamento              oracle.date NOT NULL,
  codigo_tipo_baixa           numeric REFERENCES velor_fin.tipo_baixa,
  valor_pago                  numeric(15,2) NOT NULL,
  moeda_pagamento             numeric REFERENCES velor_fin.indice,
  observacao                  varchar(255)
);
CREATE INDEX IF NOT EXISTS pagamento_fatura_titulo ON velor_fin.pagamento_fatura (sequencial_titulo_pagar);

-- Invoice payments count in what a title has paid, now that they exist: in its kept sum through
-- their own trigger, and when summed for a day.
CREATE FUNCTION velor_fin.pagamento_fatura_pago() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  IF TG_OP <> 'INSERT' THEN
    PERFORM velor_fin.acumula_titulo_pago(OLD.sequencial_titulo_pagar, -OLD.valor_pago, NULL);
  END IF;
  IF TG_OP <> 'DELETE' THEN
    PERFORM velor_fin.acumula_titulo_pago(NEW.sequencial_titulo_pagar, NEW.valor_pago, NEW.data_pagamento);
  END IF;
  RETURN NULL;
END $$;
CREATE TRIGGER pagamento_fatura_pago
  AFTER INSERT OR DELETE OR UPDATE OF sequencial_titulo_pagar, valor_pago, data_pagamento
  ON velor_fin.pagamento_fatura FOR EACH ROW EXECUTE FUNCTION velor_fin.pagamento_fatura_pago();

-- A truncated payment table leaves no row triggers behind: the kept sums are summed again.
CREATE FUNCTION velor_fin.refaz_titulo_pago() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  DELETE FROM velor_fin.titulo_pagar_pago;
  INSERT INTO velor_fin.titulo_pagar_pago
  SELECT p.sequencial_titulo_pagar, sum(p.valor), max(p.data_pagamento)
    FROM (SELECT x.sequencial_titulo_pagar, CASE WHEN x.estorno = 0 THEN x.valor_pago ELSE -x.valor_pago END valor,
                 x.data_pagamento
            FROM velor_fin.pagamento_titulo x
          UNION ALL
          SELECT f.sequencial_titulo_pagar, f.valor_pago, f.data_pagamento FROM velor_fin.pagamento_fatura f) p
   GROUP BY p.sequencial_titulo_pagar;
  RETURN NULL;
END $$;
CREATE TRIGGER pagamento_titulo_pago_truncate AFTER TRUNCATE ON velor_fin.pagamento_titulo
  FOR EACH STATEMENT EXECUTE FUNCTION velor_fin.refaz_titulo_pago();
CREATE TRIGGER pagamento_fatura_pago_truncate AFTER TRUNCATE ON velor_fin.pagamento_fatura
  FOR EACH STATEMENT EXECUTE FUNCTION velor_fin.refaz_titulo_pago();

CREATE OR REPLACE FUNCTION velor_fin.titulo_pago_somado(sequencial_titulo_pagar numeric, data oracle.date)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_variable
DECLARE
  r numeric;
BEGIN
  SELECT coalesce((SELECT pg_catalog.sum(CASE WHEN p.estorno = 0 THEN p.valor_pago ELSE -p.valor_pago END)
                     FROM velor_fin.pagamento_titulo p
                    WHERE p.sequencial_titulo_pagar = sequencial_titulo_pagar
                      AND (data IS NULL OR p.data_pagamento < pg_catalog.date_trunc('day', data) + interval '1 day')), 0)
       + coalesce((SELECT pg_catalog.sum(f.valor_pago)
                     FROM velor_fin.pagamento_fatura f
                    WHERE f.sequencial_titulo_pagar = sequencial_titulo_pagar
                      AND (data IS NULL OR f.data_pagamento < pg_catalog.date_trunc('day', data) + interval '1 day')), 0)
    INTO r;
  RETURN r;
END $$;

-- A reversed payment: the movement it undid and the movement the reversal made.
CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_estorno_pagamento_titulo;
CREATE TABLE IF NOT EXISTS velor_fin.estorno_pagamento_titulo (
  id_estorno_pagamento_titulo   numeric PRIMARY KEY DEFAULT nextval('velor_fin.sq_estorno_pagamento_titulo'),
  sequencial_titulo_pagar       numeric NOT NULL REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  sequencial_movimento_bancario numeric NOT NULL REFERENCES velor_fin.movimento_bancario,
  sequencial_movimento_estorno  numeric NOT NULL REFERENCES velor_fin.movimento_bancario
);

-- The title with the amount it is settled for today.
CREATE OR REPLACE VIEW velor_fin.v_titulo_pagar AS
  SELECT t.*,
         CASE WHEN t.data_baixa IS NOT NULL THEN t.valor_pago
              ELSE velor_fin__pkg_titulo_pagar.valor_atualizado(t.sequencial_titulo_pagar, localtimestamp(0)::oracle.date)
         END AS valor_liquido
    FROM velor_fin.titulo_pagar t;

-- ---------------------------------------------------------------------------------------------
-- The host's formatting functions and the receipt texts of PKG_TITULO_PAGAR
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION velor.formata_cnpj(cnpj varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN length(d) = 14
              THEN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/' || substr(d, 9, 4) || '-' ||
                   substr(d, 13, 2)
              ELSE $1 END
    FROM (SELECT regexp_replace(coalesce($1, ''), '[^0-9]', '', 'g') AS d) x;
$$;
CREATE OR REPLACE FUNCTION velor.formata_cpf(cpf varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN length(d) = 11
              THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-' || substr(d, 10, 2)
              ELSE $1 END
    FROM (SELECT regexp_replace(coalesce($1, ''), '[^0-9]', '', 'g') AS d) x;
$$;
-- A state registration in groups of three digits, as the host prints it.
CREATE OR REPLACE FUNCTION velor.formata_rg_inscricao(inscricao varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE SET search_path = pg_catalog AS $$
  SELECT CASE WHEN d ~ '^[0-9]{4,}$'
              THEN rtrim(regexp_replace(d, '([0-9]{3})', '\1.', 'g'), '.')
              ELSE $1 END
    FROM (SELECT coalesce($1, '') AS d) x;
$$;

-- The selected titles (VELOR.CLAUSULA_IN key 0) of a supplier that a receipt lists: on a payment
-- date, those with a settlement of that day; without one, all of them.
CREATE OR REPLACE FUNCTION velor_fin__pkg_titulo_pagar.titulos_recibo(codigo_fornecedor numeric, data oracle.date)
RETURNS SETOF velor_fin.titulo_pagar
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT t.* FROM velor_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar IN (SELECT c.numero FROM velor.clausula_in c WHERE c.chave = 0)
     AND t.codigo_fornecedor = $1
     AND ($2 IS NULL
          OR EXISTS (SELECT 1 FROM velor_fin.pagamento_titulo p
                      WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                        AND date_trunc('day', p.data_pagamento) = date_trunc('day', $2))
          OR EXISTS (SELECT 1 FROM velor_fin.pagamento_fatura p
                      WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar
                        AND date_trunc('day', p.data_pagamento) = date_trunc('day', $2)))
   ORDER BY t.numero_titulo, t.sequencial_titulo_pagar;
$$;
CREATE OR REPLACE FUNCTION velor_fin__pkg_titulo_pagar.concatena_numero_titulo(codigo_fornecedor numeric, data oracle.date)
RETURNS varchar LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT string_agg(t.numero_titulo, ', ') FROM velor_fin__pkg_titulo_pagar.titulos_recibo($1, $2) t;
$$;
CREATE OR REPLACE FUNCTION velor_fin__pkg_titulo_pagar.concatena_data_emissao(codigo_fornecedor numeric, data oracle.date)
RETURNS varchar LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT ' ' || string_agg(to_char(t.data_emissao, 'DD/MM/YYYY'), ', ') || ' '
    FROM velor_fin__pkg_titulo_pagar.titulos_recibo($1, $2) t;
$$;
CREATE OR REPLACE FUNCTION velor_fin__pkg_titulo_pagar.concatena_data_vencimento(codigo_fornecedor numeric, data oracle.date)
RETURNS varchar LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT string_agg(to_char(t.data_vencimento, 'DD/MM/YYYY'), ', ')
    FROM velor_fin__pkg_titulo_pagar.titulos_recibo($1, $2) t;
$$;
CREATE OR REPLACE FUNCTION velor_fin__pkg_titulo_pagar.concatena_obs_titulo_recibo(codigo_fornecedor numeric, data oracle.date)
RETURNS varchar LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT ' ' || string_agg(t.observacao, '; ') || ' ' FROM velor_fin__pkg_titulo_pagar.titulos_recibo($1, $2) t
   WHERE t.observacao IS NOT NULL;
$$;

-- ---------------------------------------------------------------------------------------------
-- TO_CHAR of a date under NLS_DATE_LANGUAGE: Portuguese month names, padded as Oracle pads them
-- ---------------------------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION compat.to_char(d timestamp, fmt text, nls text) RETURNS text
LANGUAGE plpgsql STABLE PARALLEL SAFE SET search_path = pg_catalog AS $$
DECLARE
  nomes text[] := ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO', 'AGOSTO', 'SETEMBRO',
                        'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'];
  f text := fmt;
BEGIN
  IF d IS NULL THEN
    RETURN NULL;
  END IF;
  IF nls ~* 'NLS_DATE_LANGUAGE\s*=\s*''?(PORTUGUESE|BRAZILIAN PORTUGUESE)' THEN
    f := regexp_replace(f, 'MONTH', '"' || rpad(nomes[extract(month FROM d)::int], 9) || '"', 'gi');
  END IF;
  RETURN to_char(d, f);
END
$$;

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.pagamento_fatura, velor_fin.estorno_pagamento_titulo,
  velor_fin.v_titulo_pagar TO velor_user;

GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_pagamento_fatura, velor_fin.sq_estorno_pagamento_titulo TO velor_user;
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA velor_fin__pkg_titulo_pagar TO velor_user;
GRANT EXECUTE ON FUNCTION velor.formata_cnpj(varchar), velor.formata_cpf(varchar), velor.formata_rg_inscricao(varchar),
  compat.to_char(timestamp, text, text) TO velor_user;
