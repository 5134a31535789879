-- DDA for the demo: Bradesco's 240-character return files, and open titles of company 1 that the
-- bills of the sample files in host/demo/dda announce, so that an import pre-links them.
INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout, utiliza_similaridade, margem_valor)
VALUES (1, 'BR', 'CNAB240', 0, 5);

INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento_original,
                                    data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
                                    codigo_empresa_local, codigo_indice, origem, codigo_usuario, usuario_criacao,
                                    valor_pago, situacao_aprovacao, modalidade_pagamento, tipo_desconto)
VALUES (9001, 1001, '2026-12-01', '2026-12-28', '2026-12-28', 18450.90, 'NF 20931', 1, 1, 1, 1, 'D', 0, 'VELOR_APP', 0,
        'A', '00', 'P'),
       (9002, 1003, '2026-12-01', '2026-12-28', '2026-12-28', 3120.00, 'CTE 7781', 1, 1, 1, 1, 'D', 0, 'VELOR_APP', 0,
        'A', '00', 'P'),
       (9003, 1004, '2026-12-01', '2026-12-28', '2026-12-28', 489.90, '0087', 1, 1, 1, 1, 'D', 0, 'VELOR_APP', 0,
        'A', '00', 'P');
