#pragma once
// Bradesco's DDA return file in the 500-character layout: line 1 the header, the last line the
// trailer, every line between them one bill.

#include "dda/U_ImportacaoDDA.h"

namespace dda {

class LeiauteBradescoCNAB500 : public LeiauteDDA {
 public:
  int TamanhoRegistro() const override { return 500; }
  int Banco() const override { return 237; }
  bool IdentificaPorComunicacao() const override { return true; }
  // Column 1 is the record type: "0" on the header, "9" on the trailer.
  std::optional<std::string> ErroDeEstrutura(const std::vector<std::string_view>& linhas) const override;
  bool EhRemessa(const Registro& cabecalho) const override;
  CabecalhoDDA LeCabecalho(const Registro& cabecalho) const override;
  void LeItens(const std::vector<std::string_view>& linhas, LeiautesBoleto& boletos,
               DestinoItens& destino) const override;
  // One detail record's values.
  ItemDDA LeDetalhe(const Registro& r) const;
};

const LeiauteBradescoCNAB500& RetornoDDABradescoCNAB500();

void ImportaDDABradescoCNAB500(TF_IntegracaoDDA& F_IntegracaoDDA);

}  // namespace dda
