-- The host's binding of a payable title to a DDA bill and its undo. What the host really does inside
-- them is its own: here each call is logged (name, arguments, order) and the title keeps the mark
-- the log's tests read. Neither commits: the caller's transaction decides.

-- The document models of the incoming invoices, as the DDA list shows them.
CREATE TABLE IF NOT EXISTS velor_fis.modelo_documento_efd (
  id_modelo_documento_efd numeric PRIMARY KEY,
  codigo                  varchar(2) NOT NULL,
  descricao               varchar(60)
);

CREATE TABLE IF NOT EXISTS velor_fin.titulo_pagar_dda (
  sequencial_titulo_pagar numeric PRIMARY KEY REFERENCES velor_fin.titulo_pagar ON DELETE CASCADE,
  id_importacao_dda       numeric(12) NOT NULL,
  codigo_banco            numeric(3)
);
-- A binding never outlives its import: the undo of an import removes it through the host's own undo
-- first, and nothing else may leave it pointing at an import that is gone.
ALTER TABLE velor_fin.titulo_pagar_dda
  ADD CONSTRAINT titulo_pagar_dda_importacao_fkey FOREIGN KEY (id_importacao_dda)
  REFERENCES velor_fin.importacao_dda ON DELETE CASCADE;

CREATE PROCEDURE velor_fin__pkg_importacao_dda_item.atualiza_titulo_dda(
  p_sequencial_titulo_pagar numeric, p_id_importacao_dda numeric, p_codigo_banco numeric)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM velor.registra_chamada('velor_fin.pkg_importacao_dda_item.atualiza_titulo_dda',
    format('p_sequencial_titulo_pagar=%s p_id_importacao_dda=%s p_codigo_banco=%s',
           coalesce(p_sequencial_titulo_pagar::text, 'NULL'), coalesce(p_id_importacao_dda::text, 'NULL'),
           coalesce(p_codigo_banco::text, 'NULL')));
  INSERT INTO velor_fin.titulo_pagar_dda (sequencial_titulo_pagar, id_importacao_dda, codigo_banco)
  VALUES (p_sequencial_titulo_pagar, p_id_importacao_dda, p_codigo_banco)
  ON CONFLICT (sequencial_titulo_pagar) DO UPDATE
    SET id_importacao_dda = excluded.id_importacao_dda, codigo_banco = excluded.codigo_banco;
END $$;

CREATE PROCEDURE velor_fin__pkg_importacao_dda_item.desfazer_titulo_dda(p_sequencial_titulo_pagar numeric)
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
BEGIN
  PERFORM velor.registra_chamada('velor_fin.pkg_importacao_dda_item.desfazer_titulo_dda',
    format('p_sequencial_titulo_pagar=%s', coalesce(p_sequencial_titulo_pagar::text, 'NULL')));
  DELETE FROM velor_fin.titulo_pagar_dda WHERE sequencial_titulo_pagar = p_sequencial_titulo_pagar;
END $$;

GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.titulo_pagar_dda TO velor_user;
GRANT SELECT ON velor_fis.modelo_documento_efd TO velor_user;
GRANT EXECUTE ON PROCEDURE velor_fin__pkg_importacao_dda_item.atualiza_titulo_dda(numeric, numeric, numeric),
  velor_fin__pkg_importacao_dda_item.desfazer_titulo_dda(numeric) TO velor_user;

