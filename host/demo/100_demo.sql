-- A small, believable installation for the demo: two companies and the banks the payment windows offer.
-- Suppliers, titles and DDA parameters join as their tables arrive.
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual,
                               endereco, cidade, uf, ativa)
VALUES (1, 'Comércio de Peças São João Ltda', 'Peças São João', '12.345.678/0001-95', '110.042.490.114',
        'Rua Voluntários da Pátria, 1200', 'São Paulo', 'SP', 1),
       (2, 'Distribuidora Açaí do Norte S.A.', 'Açaí do Norte', '98.765.432/0001-10', '15.123.456-7',
        'Avenida Nazaré, 455', 'Belém', 'PA', 1);

INSERT INTO velor_fin.banco (codigo_banco, nome, digito_banco, leiaute_pagfor, remessa_pagamento_eletronico)
VALUES (1, 'BANCO DO BRASIL S.A.', '9', NULL, 'S'),
       (33, 'BANCO SANTANDER (BRASIL) S.A.', '7', NULL, 'S'),
       (104, 'CAIXA ECONÔMICA FEDERAL', '0', NULL, 'N'),
       (237, 'BANCO BRADESCO S.A.', '2', 'PAGFOR', 'S'),
       (341, 'ITAÚ UNIBANCO S.A.', '7', NULL, 'S'),
       (748, 'BANCO COOPERATIVO SICREDI S.A.', 'X', NULL, 'N');
