-- The host's finance schema: banks, the payable-title package's due-date release, sequences.

CREATE TABLE velor_fin.banco (
  codigo_banco                 numeric(3) PRIMARY KEY,
  nome                         varchar(40),
  digito_banco                 varchar(1),
  leiaute_pagfor               varchar(20),
  remessa_pagamento_eletronico varchar(20)
);

CREATE SEQUENCE velor_fin.seq_titulo_pagar;
CREATE SEQUENCE velor_fin.seq_pagamento_titulo;
CREATE SEQUENCE velor_fin.seq_lote_pagamento;

-- The releases of due dates as the host would answer them: one row per release, with the answer
-- LIBERACAOVENCIMENTOPAGAR gives for it. Tests fill it.
CREATE TABLE velor_fin.liberacao_vencimento_pagar (
  codigo_empresa    numeric NOT NULL,
  codigo_fornecedor numeric NOT NULL,
  numero_titulo     varchar(30) NOT NULL,
  usuario_liberado  varchar(30) NOT NULL,
  data_vencimento   oracle.date NOT NULL,
  resposta          numeric NOT NULL DEFAULT 1
);

-- ---------------------------------------------------------------------------------------------
-- Package VELOR_FIN.PKG_TITULO_PAGAR
-- ---------------------------------------------------------------------------------------------

CREATE SCHEMA velor_fin__pkg_titulo_pagar;

-- The answer of the release that matches every argument (the due date by day), 0 when none does.
CREATE FUNCTION velor_fin__pkg_titulo_pagar.liberacaovencimentopagar(
  codigo_empresa numeric, codigo_fornecedor numeric, numero_titulo varchar, usuario_liberado varchar,
  data_vencimento oracle.date) RETURNS numeric
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
#variable_conflict use_variable
DECLARE
  r numeric;
BEGIN
  PERFORM velor.registra_chamada('velor_fin.pkg_titulo_pagar.liberacaovencimentopagar',
    format('codigo_empresa=%s, codigo_fornecedor=%s, numero_titulo=%s, usuario_liberado=%s, data_vencimento=%s',
           coalesce(codigo_empresa::text, 'NULL'), coalesce(codigo_fornecedor::text, 'NULL'),
           coalesce(numero_titulo, 'NULL'), coalesce(usuario_liberado, 'NULL'),
           coalesce(to_char(data_vencimento, 'YYYY-MM-DD HH24:MI:SS'), 'NULL')));
  SELECT l.resposta INTO r
    FROM velor_fin.liberacao_vencimento_pagar l
   WHERE l.codigo_empresa = codigo_empresa
     AND l.codigo_fornecedor = codigo_fornecedor
     AND l.numero_titulo = numero_titulo
     AND upper(l.usuario_liberado) = upper(usuario_liberado)
     AND date_trunc('day', l.data_vencimento) = date_trunc('day', data_vencimento)
   LIMIT 1;
  RETURN coalesce(r, 0);
END $$;

GRANT USAGE ON SCHEMA velor_fin__pkg_titulo_pagar TO velor_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON velor_fin.banco, velor_fin.liberacao_vencimento_pagar TO velor_user;
GRANT USAGE, SELECT, UPDATE ON SEQUENCE velor_fin.seq_titulo_pagar, velor_fin.seq_pagamento_titulo,
  velor_fin.seq_lote_pagamento TO velor_user;
GRANT EXECUTE ON FUNCTION velor_fin__pkg_titulo_pagar.liberacaovencimentopagar(numeric, numeric, varchar,
  varchar, oracle.date) TO velor_user;
