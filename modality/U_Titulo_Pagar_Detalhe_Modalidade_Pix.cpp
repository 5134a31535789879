// The PIX keys of the payment-modality window: the key kind sets the key memo's limit and filter, and
// the key is checked and upper-cased when it is left (the bank's remittance file takes it so).

#include <string>

#include "frame/Campos.h"
#include "frame/U_VELOR_Controles.h"
#include "modality/ChavePix.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace modality {

namespace {

// The five handlers here share one table that pairs each page's key-kind radio group with its key
// memo. A handler finds the pair by the sender's name, reads the kind from the radio and passes
// it, usually with the memo's text, to the key functions, which give the length limit, the
// filtered keystroke or the checked key. Typing and pasting change only the memo; leaving it
// carries the key into the row's CHAVE_PIX. On Banrisul's page the kind also decides whether the
// account fields can be edited.
struct LugarPix {
  const char* radio;
  const char* memo;
  bool esvaziaNaTroca;  // Itaú: a new kind starts an empty key
};

constexpr LugarPix kLugaresPix[] = {
    {"cxTipoChave", "memoChave", true},
    {"cxDBRG_tipo_chave_pix", "DBM_chave_pix", false},
    {"ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", false},
    {"ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", false},
};

// Banrisul's account fields, editable only while the payment goes to the account.
constexpr const char* kContaBanrisul[] = {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor",
                                          "edtBanrisulDigitoAgenciaFornecedor", "edtBanrisulContaCorrenteFornecedor",
                                          "edtBanrisulDigitoContaCorrenteFornecedor"};

// Either control of a pair finds the same entry, by its exact name. A null or unlisted component
// gives null, on which the handlers return without doing anything.
const LugarPix* LugarDe(const rtl::Component* c) {
  if (!c) return nullptr;
  for (const LugarPix& l : kLugaresPix)
    if (c->Name() == l.radio || c->Name() == l.memo) return &l;
  return nullptr;
}

// With no item chosen, or a control that is no DBRadioGroup, the kind is an empty string.
std::string TipoDe(rtl::Component* radio) {
  auto* r = dynamic_cast<ui::DBRadioGroup*>(radio);
  return r && r->ItemIndex() >= 0 ? r->Value() : std::string();
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixChange(rtl::Component* Sender) {
  const LugarPix* l = LugarDe(Sender);
  if (!l) return;
  if (auto* memo = dynamic_cast<ui::CustomMemo*>(Componente(l->memo)))
    memo->SetMaxLength(LimiteChavePix(TipoDe(Componente(l->radio))));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoChavePixClick(rtl::Component* Sender) {
  const LugarPix* l = LugarDe(Sender);
  if (!l) return;
  // Only a kind chosen here empties the key: showing a stored row must not lose it.
  if (l->esvaziaNaTroca && (EmInsercao() || EmEdicaoOuInsercao())) Linha().FieldByName("CHAVE_PIX").Clear();
  if (std::string(l->radio) == "ckb_Banrisul_tipo_chave_pix") {
    auto* radio = dynamic_cast<ui::Control*>(Componente(l->radio));
    const std::string tipo = TipoDe(Componente(l->radio));
    // Without a usable radio, without a kind, or with the bank-details kind, the payment goes to
    // the account. Every other kind locks the five fields and the bank's search button.
    const bool conta = !radio || !radio->Enabled() || tipo.empty() || tipo == kTipoDadosBancarios;
    for (const char* n : kContaBanrisul)
      if (auto* c = dynamic_cast<ui::WinControl*>(FindComponent(n))) frame::SetaEditavel(c, conta);
    if (auto* b = dynamic_cast<ui::Control*>(FindComponent("btnBanrisulBancoFornecedor"))) b->SetEnabled(conta);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixKeyPress(rtl::Component* Sender, ui::Char& Key) {
  const LugarPix* l = LugarDe(Sender);
  auto* memo = dynamic_cast<ui::CustomMemo*>(Sender);
  // The filter takes a single char, so a character above 0x7f is left to the memo as typed.
  if (!l || !memo || Key > 0x7f) return;
  const Tecla t = TeclaChavePix(TipoDe(Componente(l->radio)), memo->Text(), static_cast<char>(Key));
  if (t.texto) {
    memo->SetText(*t.texto);
    // The filter may replace the whole text; the caret then goes to its end, where typing
    // continues.
    memo->SetSelStart(static_cast<int>(t.texto->size()));
  }
  if (!t.aceita) Key = 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(rtl::Component* Sender) {
  const LugarPix* l = LugarDe(Sender);
  auto* memo = dynamic_cast<ui::Control*>(Sender);
  if (!l || !memo) return;
  const SaidaChave s = SaidaChavePix(TipoDe(Componente(l->radio)), memo->Text());
  if (s.mensagem) frame::Recusa(s.mensagem, ui::MsgDlgType::Error, dynamic_cast<ui::WinControl*>(Sender));
  if (s.chave != memo->Text()) memo->SetText(s.chave);
  // The row is written only while it is being edited and only when the key differs, so leaving an
  // unchanged key writes nothing.
  if (EmEdicaoOuInsercao() && Linha().FieldByName("CHAVE_PIX").AsString() != s.chave)
    Linha().FieldByName("CHAVE_PIX").SetAsString(s.chave);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LeChavesColadas() {
  for (const LugarPix& l : kLugaresPix) {
    auto* memo = dynamic_cast<ui::CustomEdit*>(FindComponent(l.memo));
    rtl::Component* radio = FindComponent(l.radio);
    // The lambda keeps the radio, not its kind: the kind is read at each paste, so a later choice
    // counts. The radio must outlive the handler.
    if (memo && radio) memo->OnPasteText = [radio](const std::string& t) { return ChaveColada(TipoDe(radio), t); };
  }
}

// B_AtualizaCadFornClick calls this too, so a key is checked before it is copied to the supplier.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit(rtl::Component* Sender) { ChavePixExit(Sender); }

}  // namespace modality
