#pragma once
// The DDA return files in the 240-character layout: a file header, and per bill a detail record of
// segment G, optionally followed by one of segment H with further discounts. Bradesco's and
// Santander's files are read alike; the bank, the communication code and the bank's number of the
// bill are what tells them apart.

#include "dda/U_ImportacaoDDA.h"

namespace dda {

struct VarianteCNAB240 {
  int banco;                  // of the import row, and the bank whose own slips are modality 30
  bool comunicacaoDoArquivo;  // CODIGO_COMUNICACAO is the file's sequence number (else null)
  bool nossoNumeroDoH;        // NOSSO_NUMERO from columns 161-180 of the H record
};

class LeiauteCNAB240 : public LeiauteDDA {
 public:
  explicit LeiauteCNAB240(VarianteCNAB240 v) : v_(v) {}
  int TamanhoRegistro() const override { return 240; }
  int Banco() const override { return v_.banco; }
  bool IdentificaPorComunicacao() const override { return false; }
  // Column 8 is the record type: the file header "0" of the parameters' bank (columns 1-3) first,
  // no H record before a G record, and the file trailer "9" last, counting every line (24-29).
  std::optional<std::string> ErroDeEstrutura(const std::vector<std::string_view>& linhas) const override;
  bool EhRemessa(const Registro& cabecalho) const override;
  CabecalhoDDA LeCabecalho(const Registro& cabecalho) const override;
  void LeItens(const std::vector<std::string_view>& linhas, LeiautesBoleto& boletos,
               DestinoItens& destino) const override;

  // A G record's values into the item (every column the G record binds).
  void LeSegmentoG(const Registro& r, LeiautesBoleto& boletos, ItemDDA& item) const;
  // An H record's discounts and number over the values of its G record.
  void LeSegmentoH(const Registro& r, ItemDDA& item) const;

 private:
  VarianteCNAB240 v_;
};

const LeiauteCNAB240& RetornoDDABradescoCNAB240();

void ImportaDDABradescoCNAB240(TF_IntegracaoDDA& F_IntegracaoDDA);

}  // namespace dda
