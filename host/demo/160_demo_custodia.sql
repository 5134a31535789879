-- Cheque custody: an account of company 1 at Bradesco with its custody codes, three post-dated cheques
-- of customers, batch 42 holding them (ready to send) and return record 7 waiting for the bank's file.
INSERT INTO velor_fin.agencia (sequencial_agencia, codigo_banco, codigo_agencia, nome)
VALUES (900, 237, '123', 'Bradesco Centro');
INSERT INTO velor_fin.conta_corrente (sequencial_conta_corrente, sequencial_agencia, numero_conta, digito, nome,
                                      codigo_empresa, codigo_empresa_custodia, codigo_filial_custodia)
VALUES (900, 900, '4567', '8', 'Bradesco Custódia', 1, 4321, 12);
INSERT INTO velor_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa)
VALUES (900, 'Auto Peças Ipiranga Ltda', '12345678000195', 'J'),
       (901, 'Maria Aparecida Souza', '12345678909', 'F');
INSERT INTO velor_fin.cheque_pre (sequencial_cheque_pre, codigo_barra, banco, agencia, conta, numero_cheque, valor,
                                  data, vencimento, codigo_cliente_emitente)
VALUES (9001, '237123450180001235700004567893', 237, '1234', '0000456789', '000123', 1234.56, current_date - 10,
        current_date + 30, 900),
       (9002, '341987610180004441800001112225', 341, '9876', '0000111222', '000444', 850.00, current_date - 8,
        current_date + 45, 901),
       (9003, '001000120180007771900009998887', 1, '0001', '0000999888', '000777', 312.40, current_date - 5,
        current_date + 60, NULL);
INSERT INTO velor_fin.custodia_cheque (id_custodia_cheque, sequencial_conta_corrente, data_envio, situacao)
VALUES (42, 900, localtimestamp(0), 'A');
INSERT INTO velor_fin.custodia_cheque_item (id_custodia_cheque_item, id_custodia_cheque, sequencial_cheque_pre)
VALUES (1001, 42, 9001), (1002, 42, 9002), (1003, 42, 9003);
INSERT INTO velor_fin.custodia_cheque_retorno (id_custodia_cheque_retorno, sequencial_conta_corrente)
VALUES (7, 900);
SELECT setval('velor_fin.sq_custodia_cheque', 42), setval('velor_fin.sq_custodia_cheque_item', 1003),
       setval('velor_fin.sq_custodia_cheque_retorno', 7);
