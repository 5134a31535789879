-- Payable titles for the demo: a third company, currencies, species, suppliers and open, overdue and
-- settled titles of each company. Due dates follow the day the demo is built, so "open" and
-- "overdue" stay what they say.
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual,
                               endereco, cidade, uf, ativa)
VALUES (3, 'Frigorífico Vale do Araguaia Ltda', 'Vale do Araguaia', '45.678.901/0001-23', '10.456.789-0',
        'Rodovia BR-158, km 12', 'Barra do Garças', 'MT', 1);

INSERT INTO velor_fin.indice (codigo_indice, descricao, mascara, cifra)
VALUES (1, 'REAL', ',0.00', 'R$'), (2, 'DÓLAR AMERICANO', ',0.0000', 'US$'), (3, 'EURO', ',0.0000', '€');
INSERT INTO velor_fin.cotacao_indice (codigo_indice, data, valor)
VALUES (2, current_date - 30, 5.1234), (2, current_date - 1, 5.4321), (3, current_date - 1, 5.9876);
UPDATE velor_fis.empresa SET codigo_indice = 1;

INSERT INTO velor_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao)
VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'NFS', 'NOTA FISCAL DE SERVIÇO'),
       (4, 'BOL', 'BOLETO BANCÁRIO'), (5, 'REC', 'RECIBO');
INSERT INTO velor_fin.especie_titulo_usuario (id_especie_titulo, usuario)
SELECT sequencial_especie_titulo, 'VELOR_APP' FROM velor_fin.especie_titulo;

INSERT INTO velor_rh.funcionario (id_funcionario, nome, username, visualizar_titulo_pagar)
VALUES (1, 'Operador do Contas a Pagar', 'VELOR_APP', 1);

INSERT INTO velor_fin.parametros (codigo_empresa, altera_titulo_pagar, codigo_empresa_local_tit_pagar,
                                  dias_vencimento_futuro_pagar, dias_minimo_vencimento)
VALUES (1, 0, 1, 180, 0), (2, 1, 2, 0, 0), (3, 0, 1, 0, 0);

INSERT INTO velor_ven.entidade (id_entidade, nome, ativa)
VALUES (101, 'Metalúrgica Ipiranga Ltda', 1), (102, 'Transportes Rápido Cerrado Ltda', 1),
       (103, 'Papelaria Central Comércio Ltda', 1), (104, 'Energia Norte Distribuidora S.A.', 1),
       (105, 'José Antônio Ferreira', 1);

INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, cgc_matriz, tipo_pessoa,
                                  situacao, id_entidade, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente)
VALUES (1001, 'Metalúrgica Ipiranga Ltda', 'Ipiranga Metais', '11.222.333/0001-81', NULL, 'J', 'A', 101,
        237, 1234, '5', 98765, '4'),
       (1002, 'Metalúrgica Ipiranga Ltda - Filial Campinas', 'Ipiranga Campinas', '11.222.333/0002-62',
        '11.222.333/0001-81', 'J', 'A', 101, 237, 1234, '5', 98766, '2'),
       (1003, 'Transportes Rápido Cerrado Ltda', 'Rápido Cerrado', '22.333.444/0001-05', NULL, 'J', 'A', 102,
        1, 3210, 'X', 45678, '9'),
       (1004, 'Papelaria Central Comércio Ltda', 'Papelaria Central', '33.444.555/0001-30', NULL, 'J', 'A', 103,
        341, 555, '0', 12345, '6'),
       (1005, 'Energia Norte Distribuidora S.A.', 'Energia Norte', '44.555.666/0001-09', NULL, 'J', 'A', 104,
        33, 4321, '1', 777888, '0'),
       (1006, 'José Antônio Ferreira', 'José Ferreira', '123.456.789-09', NULL, 'F', 'I', 105,
        104, 98, '7', 55443, '2');

INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,
                                        campo_modificacao, tipo_modificacao, atualiza_titulo)
VALUES (1, 'ABATIMENTO CONCEDIDO', 1, 'N', 'A', 'A', 1),
       (2, 'ALTERAÇÃO DE VENCIMENTO', 1, 'D', 'V', 'A', 1),
       (3, 'DESCONTO DDA', 1, 'N', 'A', 'A', 1),
       (4, 'ACRÉSCIMO DDA', 1, 'N', 'X', 'A', 1),
       (5, 'OBSERVAÇÃO', 0, 'V', NULL, NULL, 0);

-- Titles: per company a few open ones (due ahead), overdue ones and settled ones.
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
                                    data_vencimento_original, data_vencimento, valor, numero_titulo,
                                    sequencial_especie_titulo, origem, codigo_empresa, codigo_indice,
                                    numero_titulo_banco, codigo_usuario, codigo_empresa_local,
                                    usuario_criacao, data_baixa, valor_pago, observacao, situacao_aprovacao,
                                    modalidade_pagamento, tipo_desconto)
SELECT nextval('velor_fin.sq_titulo_pagar'), v.fornecedor, current_date + v.emissao, current_date + v.vencimento,
       current_date + v.vencimento, v.valor, v.numero, v.especie, v.origem, v.empresa, 1, v.banco, 0, v.empresa,
       'VELOR_APP', CASE WHEN v.pago THEN current_date + v.vencimento - 1 END,
       CASE WHEN v.pago THEN v.valor ELSE 0 END, v.obs, v.aprov, '00', 'P'
  FROM (VALUES
    (1001, -20,  10,  1520.00, '000123/1', 1, 'D', 1, '23790001234', false, 'Peças de reposição', 'N'),
    (1001, -20,  40,  1520.00, '000123/2', 1, 'D', 1, '23790001235', false, NULL, 'N'),
    (1002, -45, -15,   980.40, '7781',     1, 'M', 1, NULL, false, 'Fatura vencida', 'V'),
    (1003, -30,  -5,  3200.00, 'CT-4410',  2, 'D', 1, '00190004410', false, NULL, 'A'),
    (1004, -60, -30,   245.90, 'NF 9981',  3, 'D', 1, NULL, true, 'Material de escritório', 'A'),
    (1005, -10,   0,  8750.35, 'EN-2024-11', 4, 'D', 1, '03399001122', false, 'Conta de energia', 'N'),
    (1003, -15,  20,  4100.00, 'CT-4422',  2, 'D', 2, NULL, false, NULL, 'N'),
    (1004, -40, -12,   130.00, 'NF 9990',  3, 'D', 2, NULL, false, NULL, 'N'),
    (1005, -70, -40, 12000.00, 'EN-2024-09', 4, 'D', 2, NULL, true, NULL, 'A'),
    (1006, -25,   5,   600.00, 'REC-17',   5, 'D', 2, NULL, false, 'Serviço de frete avulso', 'N'),
    (1001, -35,  -3,  2750.00, '000140/1', 1, 'D', 3, NULL, false, NULL, 'N'),
    (1002, -12,  25,   890.00, '7799',     1, 'D', 3, NULL, false, NULL, 'N'),
    (1003, -80, -50,  5400.00, 'CT-4300',  2, 'D', 3, NULL, true, NULL, 'A')
  ) AS v(fornecedor, emissao, vencimento, valor, numero, especie, origem, empresa, banco, pago, obs, aprov);

INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, moeda_pagamento)
SELECT t.sequencial_titulo_pagar, t.data_baixa, t.valor_pago, 1
  FROM velor_fin.titulo_pagar t WHERE t.data_baixa IS NOT NULL;

INSERT INTO velor_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
SELECT t.sequencial_titulo_pagar, x.tipo, 'VELOR_APP', current_date - 2
  FROM velor_fin.titulo_pagar t
  CROSS JOIN (VALUES ('V'), ('A')) AS x(tipo)
 WHERE t.situacao_aprovacao = 'A' OR (t.situacao_aprovacao = 'V' AND x.tipo = 'V');
