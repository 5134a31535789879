-- The accounts-payable DDA desk of the demo: yesterday's Bradesco return file of company 1 already
-- imported, its bills as the import leaves them (two pre-linked to their titles, four waiting), and
-- open titles of the bills' suppliers that match a bill exactly (same supplier group by CNPJ root,
-- same value), that are similar (within the 5 % margin) or that match nothing; the similarity search
-- switched on, the DDA occurrences named and the demo's user allowed to tick. Due dates follow the
-- day the demo is built.

UPDATE velor_fin.parametro_eletronico_dda
   SET utiliza_similaridade = 1, margem_valor = 5, ocorrencia_desconto = 3, ocorrencia_acrescimo = 4;
INSERT INTO velor_fin.parametro_dda_usuario (id_parametro_eletronico_dda, usuario)
SELECT id_parametro_eletronico_dda, 'VELOR_APP' FROM velor_fin.parametro_eletronico_dda;

INSERT INTO velor_ven.entidade (id_entidade, nome, ativa)
VALUES (110, 'Rolamentos Paulista Comércio Ltda', 1), (111, 'Auto Elétrica Bandeirantes Ltda', 1),
       (112, 'Borrachas e Vedações Guarulhos Ltda', 1);
-- A head office and its Sorocaba branch (one CNPJ root), and two suppliers of their own.
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, cgc, cgc_matriz, tipo_pessoa,
                                  situacao, id_entidade, codigo_banco, codigo_agencia, digito_agencia,
                                  conta_corrente_fornecedor, digito_conta_corrente)
VALUES (1010, 'Rolamentos Paulista Comércio Ltda', 'Rolamentos Paulista', '61.427.358/0001-90', NULL, 'J', 'A',
        110, 237, 2231, '4', 104455, '7'),
       (1011, 'Rolamentos Paulista Comércio Ltda - Filial Sorocaba', 'Rolamentos Sorocaba', '61.427.358/0003-51',
        '61.427.358/0001-90', 'J', 'A', 110, 237, 2231, '4', 104456, '5'),
       (1012, 'Auto Elétrica Bandeirantes Ltda', 'Elétrica Bandeirantes', '07.291.564/0001-70', NULL, 'J', 'A',
        111, 341, 871, '0', 23019, '3'),
       (1013, 'Borrachas e Vedações Guarulhos Ltda', 'Vedações Guarulhos', '83.920.517/0001-26', NULL, 'J', 'A',
        112, 1, 4412, '6', 88120, '1');

-- Open titles of company 1 (issue, original due date and due date in days from today).
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
                                    data_vencimento_original, data_vencimento, valor, numero_titulo,
                                    sequencial_especie_titulo, origem, codigo_empresa, codigo_indice,
                                    codigo_usuario, codigo_empresa_local, usuario_criacao, valor_pago,
                                    observacao, situacao_aprovacao, modalidade_pagamento, tipo_desconto)
SELECT v.chave, v.fornecedor, current_date + v.emissao, current_date + v.vencimento, current_date + v.vencimento,
       v.valor, v.numero, 1, 'D', 1, 1, 0, 1, 'VELOR_APP', 0, v.obs, 'A', '00', 'P'
  FROM (VALUES
    -- pre-linked by the import: same supplier, value and due date as their bills
    (9101, 1010, -12, 12, 4870.00, 'NF 51230', 'Rolamentos 6205 e 6306'),
    (9108, 1013,  -9,  9,  735.20, 'NF 8841', 'Retentores e anéis'),
    -- the branch's bill of 2.315,60: this one has its value, not its due date
    (9102, 1011,  -6, 20, 2315.60, 'NF 51244', 'Mancais para a linha 2'),
    -- within 5 % of 2.315,60
    (9103, 1010, -15, 14, 2290.00, 'NF 51190', NULL),
    (9104, 1011,  -4, 25, 2398.75, 'NF 51251', NULL),
    -- beyond the margin of every bill
    (9105, 1011,  -2, 30, 3950.00, 'NF 51260', 'Pedido 7730'),
    -- the electrical supplier's bill of 1.150,00: exact and similar
    (9107, 1012,  -7, 13, 1150.00, 'NF 3307', 'Alternadores recondicionados'),
    (9106, 1012, -20,  5, 1187.40, 'NF 3291', NULL),
    -- matches no bill
    (9109, 1013,  -3, 27,  980.00, 'NF 8856', NULL)
  ) AS v(chave, fornecedor, emissao, vencimento, valor, numero, obs);
-- A bank slip's barcode: bank, currency 9, the general check digit (modulo 11, weights 2 to 9 from
-- the right; 0, 10 and 11 give 1), the due-date factor (1000 on 22/02/2025), the value in cents and
-- the beneficiary bank's free field.
CREATE FUNCTION pg_temp.fator_vencimento(vencimento date) RETURNS text
LANGUAGE sql IMMUTABLE RETURN lpad((1000 + (vencimento - date '2025-02-22'))::text, 4, '0');
CREATE FUNCTION pg_temp.codigo_barra(banco int, vencimento date, valor numeric, campo_livre text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  sem_dv text := lpad(banco::text, 3, '0') || '9' || pg_temp.fator_vencimento(vencimento)
                 || lpad((valor * 100)::bigint::text, 10, '0') || campo_livre;
  soma int := 0;
  peso int := 2;
  dv int;
BEGIN
  FOR i IN REVERSE length(sem_dv)..1 LOOP
    soma := soma + substr(sem_dv, i, 1)::int * peso;
    peso := CASE WHEN peso = 9 THEN 2 ELSE peso + 1 END;
  END LOOP;
  dv := 11 - soma % 11;
  IF dv IN (0, 10, 11) THEN
    dv := 1;
  END IF;
  RETURN substr(sem_dv, 1, 4) || dv::text || substr(sem_dv, 5);
END $$;

INSERT INTO velor_fin.importacao_dda (id_importacao_dda, codigo_empresa, codigo_banco, codigo_comunicacao,
                                      numero_retorno_banco, data_importacao, data_arquivo, codigo_convenio_banco)
VALUES (nextval('velor_fin.sq_importacao_dda'), 1, 237, NULL, 117, localtimestamp(0) - interval '1 day',
        current_date - 1, '4471092');

INSERT INTO velor_fin.importacao_dda_item (id_importacao_dda_item, id_importacao_dda, sequencial_titulo_pagar,
                                           tipo_inscricao_fornecedor, codigo_fornecedor, cnpj_fornecedor,
                                           nome_fornecedor, cnpj_filial, codigo_banco_fornecedor, numero_pagamento,
                                           carteira, nosso_numero, seu_numero, data_vencimento, data_emissao_doc,
                                           valor_doc, valor_pagamento, valor_desconto, valor_acrescimo,
                                           modalidade_pagamento, moeda, finalidade_doc, tipo_conta,
                                           digito_codigo_barra, campo_livre, codigo_barra_boleto, id_tipo_codbar,
                                           fator_vencimento, atualizado)
SELECT nextval('velor_fin.sq_importacao_dda_item'), currval('velor_fin.sq_importacao_dda'), b.titulo, 2, b.fornecedor,
       b.cnpj, b.nome, substr(b.cnpj, 9, 4), b.banco, b.pagamento, b.carteira, b.nosso_numero, b.seu_numero,
       current_date + b.vencimento, current_date + b.emissao, b.valor, b.valor, 0, 0,
       CASE WHEN b.banco = 237 THEN '30' ELSE '31' END, 9, 3, 1,
       substr(pg_temp.codigo_barra(b.banco, current_date + b.vencimento, b.valor, b.campo_livre), 5, 1)::numeric,
       b.campo_livre, pg_temp.codigo_barra(b.banco, current_date + b.vencimento, b.valor, b.campo_livre),
       (SELECT t.id_tipo_codbar FROM velor_fin.tipo_codbar t WHERE t.codigo_banco = b.banco AND t.codigo_barra_padrao = 1),
       pg_temp.fator_vencimento(current_date + b.vencimento), 0
  FROM (VALUES
    (9101, 1010, '61427358000190', 'ROLAMENTOS PAULISTA COMERCIO L', 237, '0000000000511230', '009', '00051123003',
     '51230', 12, -12, 4870.00, '2231090005112300010445500'),
    (9108, 1013, '83920517000126', 'BORRACHAS E VEDACOES GUARULHOS', 1, '0000000000088410', '017', '00000000008841',
     '8841', 9, -9, 735.20, '0000003310870000000884117'),
    (NULL, 1011, '61427358000351', 'ROLAMENTOS PAULISTA COMERCIO L', 237, '0000000000512440', '009', '00051244009',
     '51244', 12, -6, 2315.60, '2231090005124400010445600'),
    (NULL, 1012, '07291564000170', 'AUTO ELETRICA BANDEIRANTES LTD', 341, '0000000000033070', '109', '00003307',
     '3307', 8, -7, 1150.00, '1090000330780871023019300'),
    (NULL, 1001, '11222333000181', 'METALURGICA IPIRANGA LTDA', 237, '0000000000012330', '009', '00000123301',
     '000123/3', 25, -5, 1520.00, '1234090000012330109876500'),
    (NULL, NULL, '27184639000120', 'TINTAS E VERNIZES MOOCA LTDA', 341, '0000000000029114', '109', '00029114',
     '29114', 6, -10, 612.45, '1090002911450001044120000')
  ) AS b(titulo, fornecedor, cnpj, nome, banco, pagamento, carteira, nosso_numero, seu_numero, vencimento, emissao,
         valor, campo_livre);
