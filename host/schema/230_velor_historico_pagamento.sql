-- What the title's payment history shows of each payment beside its amounts: who settled it, and
-- whether its bank movement was reconciled with the statement.

ALTER TABLE velor_fin.pagamento_titulo ADD COLUMN IF NOT EXISTS usuario varchar(30);
ALTER TABLE velor_fin.movimento_bancario ADD COLUMN IF NOT EXISTS conciliado numeric(1) NOT NULL DEFAULT 0;
