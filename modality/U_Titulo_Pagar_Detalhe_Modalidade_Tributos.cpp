// The collection and tax barcodes of the payment-modality window: the five pages "Contas e Tributos com
// Código de Barras", where the code is entered as the barcode or as the four blocks of its typed line.

#include <string>

#include "modality/CodBarFEBRABAN.h"
#include "modality/CorteBoleto.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Properties.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace modality {

namespace {

struct PaginaTributos {
  int64_t banco;
  const char* radio;
  const char* edit;
  const char* blocos[4];
  const char* vencimento;
  const char* valor;
  bool valorDocumento;  // the slip's value takes the amount too
};

constexpr PaginaTributos kPaginasTributos[] = {
    {33, "rgTipoLayoutSantanderCtaTriComCodigoBarra", "edtCodBarraSantanderCtaTriComCodigoBarra",
     {"edtLinDig1SantanderCtaTriComCodigoBarra", "edtLinDig2SantanderCtaTriComCodigoBarra",
      "edtLinDig3SantanderCtaTriComCodigoBarra", "edtLinDig4SantanderCtaTriComCodigoBarra"},
     "edtDataVencimentoSantanderCtaTriComCodigoBarra", "edtValorSantanderCtaTriComCodigoBarra", true},
    {41, "RdGTipoLayoutTributosBanrisul", "EdtCodBarraBanrisulCtaTriComCodigoBarra",
     {"EdtLinDig1BanrisulCtaTriComCodigoBarra", "edtLinDig2BanrisulCtaTriComCodigoBarra",
      "edtLinDig3BanrisulCtaTriComCodigoBarra", "edtLinDig4BanrisulCtaTriComCodigoBarra"},
     "edtDataVencimentoBanrisulCtaTriComCodigoBarra", "edtValorBanrisulCtaTriComCodigoBarra", false},
    {237, "rgTipoLayoutBradescoCtaTriComCodigoBarra", "edtCodBarraBradescoCtaTriComCodigoBarra",
     {"edtLinDig1BradescoCtaTriComCodigoBarra", "edtLinDig2BradescoCtaTriComCodigoBarra",
      "edtLinDig3BradescoCtaTriComCodigoBarra", "edtLinDig4BradescoCtaTriComCodigoBarra"},
     "edtDataVencimentoCtaTriComCodigoBarra", "edtValorCtaTriComCodigoBarra", false},
    {637, "RdGTipoLayoutTributosSofisa", "EdtCodBarraSofisaCtaTriComCodigoBarra",
     {"EdtLinDig1SofisaCtaTriComCodigoBarra", "EdtLinDig2SofisaCtaTriComCodigoBarra",
      "EdtLinDig3SofisaCtaTriComCodigoBarra", "EdtLinDig4SofisaCtaTriComCodigoBarra"},
     "EdtDataVencimentoSofisaCtaTriComCodigoBarra", "edtValorSofisaCtaTriComCodigoBarra", false},
    {756, "RdGTipoLayoutTributosSicoob", "EdtCodBarraSicoobCtaTriComCodigoBarra",
     {"EdtLinDig1SicoobCtaTriComCodigoBarra", "EdtLinDig2SicoobCtaTriComCodigoBarra",
      "EdtLinDig3SicoobCtaTriComCodigoBarra", "EdtLinDig4SicoobCtaTriComCodigoBarra"},
     "EdtDataVencimentoSicoobCtaTriComCodigoBarra", "edtValorSicoobCtaTriComCodigoBarra", false},
};

const PaginaTributos* PaginaDoBancoTributos(int64_t banco) {
  for (const PaginaTributos& p : kPaginasTributos)
    if (p.banco == banco) return &p;
  return nullptr;
}

void SoLeitura(rtl::Component* c, bool on) {
  if (c) ui::SetProperty(*c, "ReadOnly", on ? "True" : "False");
}

std::string TextoDoEdit(rtl::Component* c) {
  auto* e = dynamic_cast<ui::Control*>(c);
  return e ? e->Text() : std::string();
}

}  // namespace

// The title's issue date, against which the barcode's due date is kept or dropped.
static std::optional<rtl::TDateTime> EmissaoDoTitulo(data::DataSet& titulo) {
  const data::Field* f = titulo.Active() ? titulo.FindField("DATA_EMISSAO") : nullptr;
  if (!f || f->IsNull()) return std::nullopt;
  return f->AsDateTime();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaLayoutTributos(const std::string& modo) {
  const PaginaTributos* p = PaginaDoBancoTributos(BancoDaLinha());
  if (!p) return;
  const bool barra = modo == "B";
  SoLeitura(Componente(p->edit), !barra);
  for (const char* b : p->blocos) SoLeitura(Componente(b), barra);
  SoLeitura(Componente(p->vencimento),
            CodBarPossuiVencimento(Linha().FieldByName("CODIGO_BARRA_BOLETO").AsString(), EmissaoDoTitulo(Titulo())));
  SoLeitura(Componente(p->valor), true);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TributosLayoutClick(rtl::Component* Sender) {
  auto* r = dynamic_cast<ui::CustomRadioGroup*>(Sender);
  AjustaLayoutTributos(r && r->ItemIndex() != 0 ? "L" : "B");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarTributosExit(rtl::Component* Sender) {
  const PaginaTributos* p = nullptr;
  for (const PaginaTributos& x : kPaginasTributos)
    if (Sender && Sender->Name() == x.edit) p = &x;
  if (!p) return;
  const std::string texto = TextoDoEdit(Sender);
  if (texto.empty()) return;
  const Decodificacao d = DecodificaCodBarFEBRABAN(texto, EmissaoDoTitulo(Titulo()));
  if (d.mensagem) {
    ui::MessageDlg(d.mensagem, ui::MsgDlgType::Error, ui::mbOK);
    if (auto* w = dynamic_cast<ui::WinControl*>(Sender); w && w->CanFocus()) w->SetFocus();
    rtl::Abort();
  }
  data::Query& linha = Linha();
  const TCodBarFEBRABAN& c = d.codigo;
  linha.FieldByName("CODIGO_BARRA_BOLETO").SetAsString(c.codigoBarra);
  if (c.DataVencimento > 0) linha.FieldByName("DATA_VENCIMENTO_BOLETO").SetAsDateTime(c.DataVencimento);
  const std::string blocos[] = {c.linhaDigitavelBloco1, c.linhaDigitavelBloco2, c.linhaDigitavelBloco3,
                                c.linhaDigitavelBloco4};
  for (int i = 0; i < 4; ++i) {
    if (data::Field* f = linha.FindField("LINHA_DIGITAVEL_BLOCO" + std::to_string(i + 1))) f->SetAsString(blocos[i]);
    if (auto* e = dynamic_cast<ui::Control*>(Componente(p->blocos[i]))) e->SetText(blocos[i]);
  }
  linha.FieldByName("LINHA_DIGITAVEL_BOLETO").SetAsString(c.LinhaDigitavel());
  linha.FieldByName("VALOR").SetAsCurrency(c.Valor);
  if (p->valorDocumento) linha.FieldByName("VALOR_DOCUMENTO").SetAsCurrency(c.Valor);
  SoLeitura(Componente(p->vencimento), c.DataVencimento > 0);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BlocoTributosExit(rtl::Component* Sender) {
  const PaginaTributos* p = nullptr;
  for (const PaginaTributos& x : kPaginasTributos)
    for (const char* b : x.blocos)
      if (Sender && Sender->Name() == b) p = &x;
  if (!p) return;
  auto* radio = dynamic_cast<ui::CustomRadioGroup*>(Componente(p->radio));
  if (!radio || radio->ItemIndex() != 1) return;
  const std::string bloco = TextoDoEdit(Sender);
  if (bloco.empty()) return;
  const VerificacaoBloco v = VerificaBloco(bloco, TextoDoEdit(Componente(p->blocos[0])));
  if (v.mensagem) {
    ui::MessageDlg(v.mensagem, v.aviso ? ui::MsgDlgType::Warning : ui::MsgDlgType::Error, ui::mbOK);
    if (auto* w = dynamic_cast<ui::WinControl*>(Sender); w && w->CanFocus()) w->SetFocus();
    rtl::Abort();
  }
  const std::string codigo = CodigoDosBlocos(TextoDoEdit(Componente(p->blocos[0])), TextoDoEdit(Componente(p->blocos[1])),
                                             TextoDoEdit(Componente(p->blocos[2])), TextoDoEdit(Componente(p->blocos[3])));
  if (codigo.empty()) return;
  Linha().FieldByName("CODIGO_BARRA_BOLETO").SetAsString(codigo);
  rtl::Component* edit = Componente(p->edit);
  if (auto* e = dynamic_cast<ui::Control*>(edit)) e->SetText(codigo);
  CodBarTributosExit(edit);
}

}  // namespace modality
