-- What the title's invoice, conversion and cost-table pages read beside the title: the incoming
-- invoice's category, advance and purchase orders, the rate a converted title went at, and the
-- apportionment table's lines adding up to the title's value.

-- ---------------------------------------------------------------------------------------------
-- Incoming invoices: category, advance, purchase orders
-- ---------------------------------------------------------------------------------------------

CREATE TABLE velor_mat.categoria_nota_entrada (
  id_categoria_nota_entrada numeric PRIMARY KEY,
  descricao                 varchar(60) NOT NULL
);
ALTER TABLE velor_mat.nota_entrada
  ADD COLUMN id_categoria_nota_entrada numeric REFERENCES velor_mat.categoria_nota_entrada,
  ADD COLUMN adiantamento numeric(15,2);

CREATE TABLE velor_mat.pedido_compra (
  numero_pedido     numeric PRIMARY KEY,
  codigo_empresa    numeric,
  codigo_fornecedor numeric REFERENCES velor_mat.fornecedor,
  data_pedido       oracle.date
);
-- The purchase orders an incoming invoice delivers.
CREATE TABLE velor_mat.nota_entrada_pedido (
  sequencial_nota_entrada numeric NOT NULL REFERENCES velor_mat.nota_entrada ON DELETE CASCADE,
  numero_pedido           numeric NOT NULL REFERENCES velor_mat.pedido_compra,
  PRIMARY KEY (sequencial_nota_entrada, numero_pedido)
);

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_mat.categoria_nota_entrada, velor_mat.pedido_compra,
  velor_mat.nota_entrada_pedido TO velor_user;

-- ---------------------------------------------------------------------------------------------
-- Conversions: the exchange rate each source title was converted at
-- ---------------------------------------------------------------------------------------------

ALTER TABLE velor_fin.item_conversao_pagar ADD COLUMN valor_cambio numeric(15,4);

-- ---------------------------------------------------------------------------------------------
-- Apportionment tables: ordered lines; the last takes the cents the shares round away
-- ---------------------------------------------------------------------------------------------

ALTER TABLE velor_ger.tabela_rateio_item ADD COLUMN sequencia numeric;

CREATE OR REPLACE PROCEDURE velor_ger__pkg_tabela_rateio_item.incluir_custo_titulo_pagar(p_id_tabela_rateio numeric,
  p_sequencial_titulo_pagar numeric)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog AS $$
BEGIN
  PERFORM velor.registra_chamada('velor_ger.pkg_tabela_rateio_item.incluir_custo_titulo_pagar',
    format('p_id_tabela_rateio=%s, p_sequencial_titulo_pagar=%s', coalesce(p_id_tabela_rateio::text, 'NULL'),
           coalesce(p_sequencial_titulo_pagar::text, 'NULL')));
  INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
      codigo_objeto_custo, percentual, valor)
  SELECT nextval('velor_fin.sq_custo_titulo_pagar'), l.sequencial_titulo_pagar, l.codigo_empenho,
         l.codigo_objeto_custo, l.percentual,
         CASE WHEN l.ultima AND l.soma_percentual = 100
              THEN l.valor_titulo - (l.soma_parcelas - l.parcela) ELSE l.parcela END
    FROM (SELECT t.sequencial_titulo_pagar, t.valor valor_titulo, i.codigo_empenho, i.codigo_objeto_custo,
                 i.percentual, round(t.valor * i.percentual / 100, 2) parcela,
                 sum(round(t.valor * i.percentual / 100, 2)) OVER () soma_parcelas,
                 sum(i.percentual) OVER () soma_percentual,
                 row_number() OVER (ORDER BY i.sequencia, i.codigo_empenho, i.codigo_objeto_custo)
                   = count(*) OVER () ultima
            FROM velor_ger.tabela_rateio_item i, velor_fin.titulo_pagar t
           WHERE i.id_tabela_rateio = p_id_tabela_rateio
             AND t.sequencial_titulo_pagar = p_sequencial_titulo_pagar) l;
END $$;
