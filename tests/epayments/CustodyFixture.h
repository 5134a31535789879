#pragma once
// The custody data set of the tests, loaded over whatever custody rows the database holds.

namespace custodytest {

// Account 1 (bank 237, agency 123, account 4567-8); batch 42 of cheques 100 (a company's), 101 (a
// person's) and 102 (no issuer), items 1001 to 1003; return header 7 of account 1, no file yet.
inline constexpr const char* kFixture = R"SQL(
DELETE FROM velor_fin.custodia_cheque_retorno_item;
DELETE FROM velor_fin.custodia_cheque_retorno;
DELETE FROM velor_fin.custodia_cheque_item;
DELETE FROM velor_fin.custodia_cheque;
DELETE FROM velor_fin.cheque_pre;
DELETE FROM velor_fin.cliente;
DELETE FROM velor_fin.conta_corrente;
DELETE FROM velor_fin.agencia;
INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'Bradesco') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome) VALUES (5, 237, '123', 'Centro');
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, digito, nome,
  codigo_empresa_custodia, codigo_filial_custodia) VALUES (1, 5, '4567', '8', 'Conta Movimento', 4321, 12);
INSERT INTO velor_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa) VALUES
 (10, 'Comercial Alfa Ltda', '12345678000195', 'J'), (11, 'Maria Souza', '12345678909', 'F');
INSERT INTO velor_fin.cheque_pre (sequencial_cheque_pre, codigo_barra, banco, agencia, conta, numero_cheque, valor, data,
  vencimento, codigo_cliente_emitente) VALUES
 (100, '237123450180001235700004567893', 237, '1234', '0000456789', '000123', 1234.56, '2024-01-05', '2024-03-15', 10),
 (101, '341987610180004441800001112225', 341, '9876', '0000111222', '000444', 50.00, '2024-01-06', '2024-04-01', 11),
 (102, '001000120180007771900009998887', 1, '0001', '0000999888', '000777', 0.01, '2024-01-07', '2024-05-02', NULL);
INSERT INTO velor_fin.custodia_cheque VALUES (42, 1, '2024-02-01 14:05:09', NULL, 'A');
INSERT INTO velor_fin.custodia_cheque_item VALUES (1001, 42, 100, NULL), (1002, 42, 101, NULL), (1003, 42, 102, NULL);
INSERT INTO velor_fin.custodia_cheque_retorno VALUES (7, 1, NULL, NULL, NULL);
)SQL";

}  // namespace custodytest
