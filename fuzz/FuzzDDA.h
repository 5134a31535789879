#pragma once
// One DDA return file read as the import does before it writes: the length and structure check,
// the header, every bill, with the standard barcode layout rows (and none for bank 748).

#include <cstddef>
#include <cstdint>
#include <string>

#include "dda/U_ImportacaoDDA.h"

namespace dda {
// The import itself needs the server; the readers' units name it (one definition per target).
void ImportaArquivoDDA(TF_IntegracaoDDA&, const LeiauteDDA&) {}
}  // namespace dda

namespace fuzzdda {

class Leiautes : public dda::LeiautesBoleto {
 public:
  // The first byte of the input may move the rows, so that rows that do not fit are read too.
  explicit Leiautes(int deslocamento) : d_(deslocamento) {}
  std::optional<dda::LinhaBoleto> Linha(int64_t banco, std::string_view campo) override {
    if (banco == 748) return std::nullopt;
    if (campo == "VALOR_DOCUMENTO") return dda::LinhaBoleto{10 + d_, 10, "1"};
    if (campo == "FATOR_VENCIMENTO") return dda::LinhaBoleto{6, 4 - d_, std::nullopt};
    if (campo == "CAMPO_LIVRE") return dda::LinhaBoleto{20, 25 + d_, "1"};
    if (campo == "DIGITO_CODIGO_BARRA") return dda::LinhaBoleto{5 - d_, 1, "1"};
    return std::nullopt;
  }

 private:
  int d_;
};

struct Descarte : dda::DestinoItens {
  size_t n = 0;
  void Conta(const dda::ItemDDA& c) override { n += c.v.size(); }
  void Insere(const dda::ItemDDA& i) override { n += i.v.size(); }
};

inline int Le(const dda::LeiauteDDA& leiaute, const uint8_t* data, size_t size) {
  int deslocamento = 0;
  if (size > 0) {
    deslocamento = static_cast<int>(data[0] % 7) - 3;
    ++data;
    --size;
  }
  const std::string conteudo(reinterpret_cast<const char*>(data), size);
  const auto linhas = dda::SeparaLinhas(conteudo);
  // Short inputs reach the readers too: the length check is tried, then the reading goes on as if
  // it had passed, so that every range of a record is read past its end.
  Leiautes boletos(deslocamento);
  Descarte destino;
  try {
    (void)dda::ErroDeEstrutura(leiaute, linhas);
  } catch (const rtl::Exception&) {
  }
  try {
    const dda::Registro cabecalho(linhas.empty() ? std::string_view() : linhas.front(), 1);
    (void)leiaute.EhRemessa(cabecalho);
    (void)leiaute.LeCabecalho(cabecalho);
  } catch (const rtl::Exception&) {
  }
  try {
    leiaute.LeItens(linhas, boletos, destino);
  } catch (const rtl::Exception&) {
  }
  return 0;
}

}  // namespace fuzzdda
