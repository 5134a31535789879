#pragma once
// The rows the import tests work on: three companies (two sharing a CNPJ), a supplier group of a
// head office and a branch, and open, settled and other companies' titles of the same value and
// original due date, one of them with a payment modality. Earlier imports are removed.

inline const char* const kFixtureDDA =
         "DELETE FROM velor_fin.importacao_dda_item; DELETE FROM velor_fin.importacao_dda;"
    "DELETE FROM velor_fin.titulo_pagar_modalidade; DELETE FROM velor_fin.titulo_pagar;"
    "DELETE FROM velor_fin.parametro_eletronico_dda; DELETE FROM velor.usuario_empresa;"
    "DELETE FROM velor_mat.fornecedor;"
    "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, cgc) VALUES"
    " (1, 'Empresa Um', '12.345.678/0001-95'), (2, 'Empresa Dois', '98.765.432/0001-10'),"
    " (4, 'Empresa Um Filial', '12345678000195') ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA') ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz) VALUES"
    " (1001, 'Ipiranga', '11.222.333/0001-81', NULL), (1002, 'Ipiranga Filial', '55.666.777/0002-62', '11.222.333/0001-81');"
    "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento,"
    " data_vencimento_original, valor, sequencial_especie_titulo, codigo_empresa, codigo_empresa_local, data_baixa)"
    " VALUES (501, 1001, '2026-12-20', '2026-12-20', 100.00, 1, 1, 1, NULL),"
    "        (502, 1002, '2026-12-27', '2026-12-20', 100.00, 1, 1, 1, NULL),"
    "        (503, 1001, '2026-12-19', '2026-12-20', 100.00, 1, 2, 2, NULL),"  // another company's
    "        (504, 1001, '2026-12-18', '2026-12-20', 100.00, 1, 1, 1, '2026-12-01'),"  // settled
    "        (505, 1001, '2026-12-20', '2026-12-20', 200.00, 1, 1, 1, NULL),"
    "        (506, 1001, '2026-12-21', '2026-12-20', 300.00, 1, 1, 1, NULL);"
    "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar)"
    " VALUES (1, 505);"
    "CALL velor__pkg_velor.set_empresa(1);";
