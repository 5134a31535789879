-- What the instalment generator and the payment receipts of the payable titles read and write: the
-- cost split's copied columns and key, the receipt layout of the configuration, the addresses that
-- receipts print, the settlements they describe and the host functions that word them.

-- ---------------------------------------------------------------------------------------------
-- Cost split rows as instalments copy them
-- ---------------------------------------------------------------------------------------------

CREATE SEQUENCE IF NOT EXISTS velor_fin.sq_custo_titulo_pagar;
ALTER TABLE velor_fin.custo_titulo_pagar
  ADD COLUMN IF NOT EXISTS origem       varchar(1),
  ADD COLUMN IF NOT EXISTS observacao   varchar(500),
  ADD COLUMN IF NOT EXISTS id_historico numeric;

GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.sq_custo_titulo_pagar TO velor_user;
