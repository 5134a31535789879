#pragma once
// The rows every title window test on Qt stands on: the company with its currency, the species the user
// may enter and supplier 10.

namespace payablesqt {

inline constexpr const char* kFornecedorDoTitulo = R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz Comércio Ltda', 1)
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'DUP', 'DUPLICATA')
  ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP') ON CONFLICT DO NOTHING;
INSERT INTO velor_ven.entidade VALUES (1, 'Aços Paulista', 1) ON CONFLICT DO NOTHING;
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
  VALUES (10, 'Aços Paulista Ltda', 'A', 1) ON CONFLICT DO NOTHING;
)SQL";

}  // namespace payablesqt
