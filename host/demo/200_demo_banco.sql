-- The bank registry: web pages, Bradesco's cheque layout (one cheque per form), the default account
-- of Bradesco, and an account of Itaú for the account search.
UPDATE velor_fin.banco SET home_page = 'www.bradesco.com.br', sequencial_conta_corrente = 900,
       quantidade_linhas = 24, largura = 80, impressao_oitavos = 0, quantidade_cheques = 1,
       linha_valor = 2, coluna_valor = 60, linha_extenso1 = 5, coluna_extenso1 = 12, linha_extenso2 = 6,
       coluna_extenso2 = 2, linha_nominal = 8, coluna_nominal = 6, linha_data = 10, coluna_data = 38,
       linha_ano = 10, coluna_ano = 70
 WHERE codigo_banco = 237;
UPDATE velor_fin.banco SET home_page = 'www.bb.com.br' WHERE codigo_banco = 1;
UPDATE velor_fin.banco SET home_page = 'www.itau.com.br' WHERE codigo_banco = 341;
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
VALUES (910, 341, '0912', 'Itaú Paulista');
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, digito, nome,
                                      codigo_empresa)
VALUES (910, 910, '12345', '6', 'Itaú Movimento', 1);
