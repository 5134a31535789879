-- What the title's side pages read beside the title: the supplier's account kind, which a new
-- payment-data row proposes.

ALTER TABLE velor_mat.fornecedor ADD COLUMN IF NOT EXISTS tipo_conta varchar(2);
