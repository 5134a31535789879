-- What the README's paths need beyond the titles: every bank of the demo set up as a paying bank (its
-- PagFor layout and electronic remittance), Sicoob with its list of payment kinds, settlement types
-- on the demo's payments (receipts C and D), commitments and cost objects for cost lines, and the
-- barcode reader of workstation CAIXA01.
UPDATE velor_fin.banco SET leiaute_pagfor = 'CNAB 240', remessa_pagamento_eletronico = 'S'
 WHERE codigo_banco IN (1, 33, 104, 341, 748);
INSERT INTO velor_fin.banco (codigo_banco, nome, digito_banco, leiaute_pagfor, remessa_pagamento_eletronico)
VALUES (756, 'BANCO COOPERATIVO DO BRASIL - SICOOB', '0', 'CNAB 240', 'S');
INSERT INTO velor_fin.modalidade_pagamento_banco (codigo_banco, modalidade_pagamento, descricao_modalidade)
VALUES (756, '01', 'Crédito em Conta Corrente'), (756, '03', 'DOC'), (756, '31', 'Títulos de Outros Bancos'),
       (756, '11', 'Contas e Tributos com Código de Barras'), (756, '16', 'DARF Normal'), (756, '17', 'GPS'),
       (756, '18', 'DARF Simples');

INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo)
VALUES (1, 'PAGAMENTO', 1, 'B'), (29, 'DÉBITO EM CONTA', 1, 'D'), (5, 'COMPENSAÇÃO', 0, 'B')
ON CONFLICT (codigo_tipo_baixa) DO UPDATE SET descricao = EXCLUDED.descricao, pagar = EXCLUDED.pagar, tipo = EXCLUDED.tipo;
-- The settled titles were paid by cheque from Bradesco's account, on the day they were settled.
INSERT INTO velor_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente, data, especie,
                                          documento, valor)
SELECT 9000 + row_number() OVER (ORDER BY p.sequencial_pagamento_titulo), 900, p.data_pagamento, 'CH',
       'CH-' || (5500 + row_number() OVER (ORDER BY p.sequencial_pagamento_titulo)), p.valor_pago
  FROM velor_fin.pagamento_titulo p;
UPDATE velor_fin.pagamento_titulo p
   SET codigo_tipo_baixa = 1, observacao = 'pago no caixa',
       sequencial_movimento_bancario = m.sequencial_movimento_bancario
  FROM (SELECT sequencial_pagamento_titulo,
               9000 + row_number() OVER (ORDER BY sequencial_pagamento_titulo) AS sequencial_movimento_bancario
          FROM velor_fin.pagamento_titulo) m
 WHERE m.sequencial_pagamento_titulo = p.sequencial_pagamento_titulo;

INSERT INTO velor_ger.grupo_empenho (id_grupo_empenho, descricao, tipo) VALUES (1, 'Despesas operacionais', 'D');
INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho)
VALUES (7, 'Material de manutenção', 1), (8, 'Fretes e carretos', 1), (9, 'Energia elétrica', 1);
INSERT INTO velor_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (3, 'Oficina', 1), (4, 'Administração', 1);
INSERT INTO velor_ger.objeto_custo_funcionario (codigo_objeto_custo, id_funcionario) VALUES (3, 1), (4, 1);
INSERT INTO velor_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo, conta)
SELECT e, c, o, NULL FROM (VALUES (7), (8), (9)) AS x(e), (VALUES (1), (2), (3)) AS y(c), (VALUES (0), (3), (4)) AS z(o);

INSERT INTO velor_pcp.parametro_balanca (codigo_empresa, estacao, porta_leitor, bits_segundos_leitor, bits_dados_leitor,
                                         bits_parada_leitor, paridade_leitor, controle_fluxo_leitor)
VALUES (1, 'CAIXA01', 'COM1', 9600, 8, 1, 'Nenhum', 'Nenhum');
