#pragma once
// The rows the import tests work on: three companies (two sharing a CNPJ), a supplier group of a
// head office and a branch, and open, settled and other companies' titles of the same value and
// original due date, one of them with a payment modality. Earlier imports are removed.

#include <unistd.h>

#include <string>

#include "tests/support/TestDb.h"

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

// Title 501 as the list shows it, of an incoming invoice (entered after the day the invoices' splits
// are kept from) whose own split would be copied to it, and without cost lines of its own: the title
// a regeneration of its split would write to.
inline const char* const kTituloDaNotaSemCusto =
    "INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, compat.login_user()) ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;"
    "DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_mat.nota_entrada_custo;"
    "INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, data_entrada, origem)"
    " VALUES (950, 1, 77, current_date - 5, 'M') ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_mat.nota_entrada_custo (sequencial_nota_entrada, codigo_empenho, percentual) VALUES (950, 7, 100);"
    "INSERT INTO velor_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar, data_vencimento, valor)"
    " VALUES (950, 501, '2026-12-20', 100);"
    "UPDATE velor.config_velor SET data_sistema_custo_ne = current_date - 30;"
    "UPDATE velor_fin.titulo_pagar SET codigo_indice = 1, situacao_aprovacao = 'N', origem = 'M', observacao = 'nota',"
    " data_emissao = current_date - 5, sequencial_nota_entrada = 950, numero_titulo = 'N501'"
    " WHERE sequencial_titulo_pagar = 501;"
    "DELETE FROM velor_fin.custo_titulo_pagar;";

// Title 501 with one row of each kind its window shows beside the title: a cost line, a payment-data
// row and a payment on it, two occurrences (one with a long note, one a rebate), an attachment, and
// an attachment of its incoming invoice; the user may change and delete all of them.
inline const char* const kLadosDoTitulo501 =
    "INSERT INTO velor_ger.grupo_empenho VALUES (1, 'Despesas', 'D') ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_ger.empenho (codigo_empenho, descricao, id_grupo_empenho) VALUES (7, 'Material', 1) ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_ger.objeto_custo VALUES (3, 'Manutenção', 1) ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (7301, compat.login_user()) ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,"
    " codigo_objeto_custo, valor) VALUES (7301, 501, 7, 3, 100);"
    "INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,"
    " modalidade_pagamento, descricao_modalidade) VALUES (7301, 501, 60, '01', 'Crédito Conta Corrente');"
    "INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo) VALUES (7301, 'PAGAMENTO', 1, 'B')"
    " ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, id_titulo_pagar_modalidade, data_pagamento,"
    " valor_pago, codigo_tipo_baixa, moeda_pagamento) VALUES (501, 7301, current_date - 1, 40, 7301, 1);"
    "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,"
    " campo_modificacao, tipo_modificacao, atualiza_titulo) VALUES (7301, 'PRORROGAÇÃO', 0, NULL, NULL, NULL, 0),"
    " (7302, 'ABATIMENTO CONCEDIDO', 1, 'N', 'A', 'A', 1) ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,"
    " data, usuario, complemento, observacao, data_criacao)"
    " VALUES (7301, 7301, 501, current_date - 3, compat.login_user(), '.', 'Prorrogado a pedido do fornecedor',"
    "         localtimestamp(0) - interval '1 day'),"
    "        (7302, 7302, 501, current_date - 2, compat.login_user(), '5,00', NULL, localtimestamp(0));"
    "INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo,"
    " arquivo) VALUES (7301, 501, 'Boleto', 'boleto.pdf', '\\x255044462d'::bytea);"
    "INSERT INTO velor_mat.nota_entrada_anexos VALUES (7301, 950, 'Nota digitalizada', 'nota-77.pdf', '\\x2550'::bytea)"
    " ON CONFLICT DO NOTHING;"
    "UPDATE velor_fin.titulo_pagar SET abatimento = 5, valor_pago = 40 WHERE sequencial_titulo_pagar = 501;";

// What the title's tables hold, row count and contents, as one text.
inline const char* const kTabelasDoTitulo =
    "SELECT string_agg(n || '=' || c, ' ' ORDER BY n) FROM ("
    " SELECT 'titulo_pagar' n, (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.titulo_pagar x) c"
    " UNION ALL SELECT 'custo', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.custo_titulo_pagar x)"
    " UNION ALL SELECT 'modalidade', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.titulo_pagar_modalidade x)"
    " UNION ALL SELECT 'ocorrencia', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.historico_ocorrencia x)"
    " UNION ALL SELECT 'anexos', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.titulo_pagar_anexos x)"
    " UNION ALL SELECT 'pagamentos', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_fin.pagamento_titulo x)"
    " UNION ALL SELECT 'anexos_nota', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_mat.nota_entrada_anexos x)"
    " UNION ALL SELECT 'vencimentos_nota', (SELECT count(*) || ':' || md5(coalesce(string_agg(x::text, '|' ORDER BY x::text), ''))"
    "   FROM velor_mat.vencimentos_nota x)"
    " UNION ALL SELECT 'pacote', (SELECT count(*)::text FROM velor.log_chamada_host"
    "   WHERE rotina = 'velor_mat.pkg_nota_entrada_custo.gera_custo_titulo_pagar')) t";

// The occurrence kinds of a discount (61) and of an addition (62), and the desk's parameters that record them, without
// the similarity search.
inline const char* const kParametroComOcorrencias =
    "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES (61, 'DESCONTO DDA'),"
    " (62, 'ACRESCIMO DDA') ON CONFLICT DO NOTHING;"
    "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout, utiliza_similaridade,"
    " ocorrencia_desconto, ocorrencia_acrescimo) VALUES (1, 'BR', 'CNAB240', 0, 61, 62);";

// Whether, within 30 s, a session of this database came to wait for a lock of that type ("relation":
// a table; "transactionid": another transaction's rows).
inline bool AlguemEsperaTrava(PGconn* conn, const std::string& tipo) {
  for (int i = 0; i < 1500; ++i) {
    if (testsupport::Scalar(conn, "SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid"
                                  " WHERE l.locktype = '" + tipo + "' AND NOT l.granted"
                                  " AND a.datname = current_database()") != "0")
      return true;
    usleep(20000);
  }
  return false;
}
