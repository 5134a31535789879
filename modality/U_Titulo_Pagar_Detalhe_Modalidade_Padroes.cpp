// The payment-modality window's detail defaults: leaving the favoured name fixes the kind of person,
// leaving some fields fills a default purpose or account kind, the Bradesco PagFor transfer page leads
// the person through its choices, the clearing chamber of Banrisul and Safra governs the PIX controls;
// and the clear buttons of the collection pages.

#include <string>

#include "frame/Campos.h"
#include "frame/U_VELOR_Controles.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace modality {

namespace {

using frame::Vazio;

// The collection page whose clear button this is.
const PaginaTributos* PaginaDoBotao(const rtl::Component* botao) {
  for (const PaginaTributos* p : PaginasTributos())
    if (botao && (botao->Name() == p->limpaCodBarra || botao->Name() == p->limpaLinha)) return p;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- favoured party and purposes

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit32Exit(rtl::Component*) {
  // Only a party of no kind becomes an individual: a company's CNPJ sent as a CPF is refused.
  data::Field& pessoa = Linha().FieldByName("TIPO_PESSOA_FAVORECIDO");
  if (!Vazio(Linha().FieldByName("RAZAO_SOCIAL_FAVORECIDO")) && Vazio(pessoa)) pessoa.SetAsString("F");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit4Exit(rtl::Component* Sender) { DBEdit32Exit(Sender); }

// HSBC: a payment of suppliers unless the person chose another purpose.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit5Exit(rtl::Component*) {
  data::Field& f = Linha().FieldByName("FINALIDADE_DOC");
  if (f.IsNull()) data::CopyEntry(f, rtl::Variant(int64_t{20}));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ZivudiDBRadioGroup6Exit(rtl::Component* Sender) { DBEdit5Exit(Sender); }

// ---------------------------------------------------------------- the Bradesco PagFor transfer page

void TF_Titulo_Pagar_Detalhe_Modalidade::ZivudiDBDateTimeEdit4Exit(rtl::Component*) {
  data::Field& f = Linha().FieldByName("CAMPO_LIVRE");
  if (f.AsString() != "C" && f.AsString() != "D") f.SetAsString("C");
  FocaSePuder(ZivudiRadioGroup2);
}

// The same holder has a short list of purposes, another holder the full one.
void TF_Titulo_Pagar_Detalhe_Modalidade::ZivudiRadioGroup2Click(rtl::Component*) {
  const bool mesmaTitularidade = ZivudiRadioGroup2->ItemIndex() == 1;
  ZivudiRadioGroup3->SetVisible(!mesmaTitularidade);
  ZivudiRadioGroup4->SetVisible(mesmaTitularidade);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ZivudiRadioGroup2Exit(rtl::Component*) {
  data::Field& f = Linha().FieldByName("FINALIDADE_DOC");
  if (!f.IsNull()) return;
  data::CopyEntry(f, rtl::Variant(int64_t{1}));
  FocaSePuder(ZivudiRadioGroup3->Visible() ? static_cast<ui::Control*>(ZivudiRadioGroup3) : ZivudiRadioGroup4);
}

// The account pages store "1" and "2"; the transfer page's account kinds have two digits.
void TF_Titulo_Pagar_Detalhe_Modalidade::ZivudiRadioGroup3Exit(rtl::Component*) {
  data::Field& f = Linha().FieldByName("TIPO_CONTA");
  if (!f.IsNull() && f.AsString() != "1" && f.AsString() != "2") return;
  f.SetAsString("01");
  FocaSePuder(ZivudiDBRadioGroup1);
}

// ---------------------------------------------------------------- the Bradesco PagFor DDA page

// An invoice unless the person chose another kind of document.
void TF_Titulo_Pagar_Detalhe_Modalidade::cxDBRadioGroup10Exit(rtl::Component*) {
  if (!cxDBRadioGroup18->Visible()) return;
  data::Field& f = Linha().FieldByName("TIPO_DOCUMENTO");
  if (f.IsNull()) f.SetAsString("01");
  FocaSePuder(cxDBRadioGroup18);
}

// ---------------------------------------------------------------- the clearing chamber and PIX

// Shared by Banrisul's and Safra's chamber; it reads Banrisul's group, whose items Safra's values are not.
void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(rtl::Component*) {
  const bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
  if (rgpBanrisulCamaraCompensacao->Enabled()) {
    pnlBanrisulPix->SetEnabled(pix);
    ckb_Banrisul_tipo_chave_pix->SetEnabled(pix);
    ckb_Banrisul_tipo_conta_pix->SetEnabled(pix);
    frame::SetaEditavel(edt_Banrisul_chave_pix, pix);
  }
  const bool transferenciaPix = CodigoDaLinha() == "45";
  if (!transferenciaPix && EmEdicaoOuInsercao()) {
    Linha().FieldByName("CHAVE_PIX").Clear();
    Linha().FieldByName("TIPO_CHAVE").Clear();
  }
  if (pix && !transferenciaPix) {
    ui::MessageBox("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"",
                   ".:: Opção Não Disponível ::.", ui::MsgDlgType::Information);
    rtl::Abort();
  }
}

// ---------------------------------------------------------------- the collection pages' clear buttons

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaCodBarraTributos(rtl::Component* Sender) {
  const PaginaTributos* p = PaginaDoBotao(Sender);
  if (!p) return;
  auto& edit = dynamic_cast<ui::Control&>(*Componente(p->edit));
  edit.SetText("");
  FocaSePuder(&edit);
  if (EmEdicaoOuInsercao()) Linha().FieldByName("CODIGO_BARRA_BOLETO").Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LimpaLinhaTributos(rtl::Component* Sender) {
  const PaginaTributos* p = PaginaDoBotao(Sender);
  if (!p) return;
  for (const char* b : p->blocos) dynamic_cast<ui::Control&>(*Componente(b)).SetText("");
  if (!EmEdicaoOuInsercao()) return;
  Linha().FieldByName("LINHA_DIGITAVEL_BOLETO").Clear();
  // The block edits show the row's blocks: emptied, they hold none.
  for (int i = 1; i <= 4; ++i) Linha().FieldByName("LINHA_DIGITAVEL_BLOCO" + std::to_string(i)).Clear();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton24Click(rtl::Component* Sender) { LimpaCodBarraTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton27Click(rtl::Component* Sender) { LimpaCodBarraTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton39Click(rtl::Component* Sender) { LimpaCodBarraTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton30Click(rtl::Component* Sender) { LimpaCodBarraTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton28Click(rtl::Component* Sender) { LimpaLinhaTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton13Click(rtl::Component* Sender) { LimpaLinhaTributos(Sender); }
void TF_Titulo_Pagar_Detalhe_Modalidade::btnBanrisulCodBrrasLimpaLinhaDigitavelClick(rtl::Component* Sender) {
  LimpaLinhaTributos(Sender);
}
void TF_Titulo_Pagar_Detalhe_Modalidade::btnSofisaCodBrrasLimpaLinhaDigitavelClick(rtl::Component* Sender) {
  LimpaLinhaTributos(Sender);
}
void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton32Click(rtl::Component* Sender) { LimpaLinhaTributos(Sender); }

}  // namespace modality
