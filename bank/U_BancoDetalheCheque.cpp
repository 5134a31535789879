/*
 * Runs the cheque layout window and the small line-and-column dialogs behind its item buttons. One
 * table describes the six items, and one dialog class serves them all: B_PosicaoClick finds the
 * table entry by the pressed button's name and builds a dialog bound to that entry's two columns.
 * The window and its dialogs share the bank's data source, so numbers go straight into the bank's
 * row and no result is passed back.
 */
#include "bank/U_BancoDetalheCheque.h"

#include <cstring>

namespace bank {

rtl::Guarded<TF_BancoDetalheCheque> F_BancoDetalheCheque;

// botao must equal the button's component name, or its click finds no entry. The last two texts
// are field names in the bank's row, line before column. The array's size is also fixed in the
// header, so a new item changes both places.
const std::array<ItemCheque, 6> kItensCheque = {{
    {"B_Valor", "TF_BancoDetalheChequeValores", "F_BancoDetalheChequeValores", "Informe os valores...",
     "LINHA_VALOR", "COLUNA_VALOR"},
    {"B_Extenso1", "TF_BancoDetalheChequeExtenso1", "F_BancoDetalheChequeExtenso1", "Informe os Valores...",
     "LINHA_EXTENSO1", "COLUNA_EXTENSO1"},
    {"B_Extenso2", "TF_BancoDetalheChequeExtenso2", "F_BancoDetalheChequeExtenso2", "Informe os Valores...",
     "LINHA_EXTENSO2", "COLUNA_EXTENSO2"},
    {"B_Nominal", "TF_BancoDetalheChequeNominal", "F_BancoDetalheChequeNominal", "Informe o Valor...",
     "LINHA_NOMINAL", "COLUNA_NOMINAL"},
    {"B_Data", "TF_BancoDetalheChequeData", "F_BancoDetalheChequeData", "Informe os Valores...", "LINHA_DATA",
     "COLUNA_DATA"},
    {"B_Ano", "TF_BancoDetalheChequeAno", "F_BancoDetalheChequeAno", "Informe os Valores...", "LINHA_ANO",
     "COLUNA_ANO"},
}};

TF_BancoDetalheCheque::TF_BancoDetalheCheque(rtl::Component* owner, data::DataSource* banco)
    : TF_Single_Form5(owner), banco_(banco) {
  stored_forms::U_BancoDetalheCheque::Load(*this, banco);
  F_BancoDetalheCheque = this;
}

TF_BancoDetalheCheque::~TF_BancoDetalheCheque() {
  if (F_BancoDetalheCheque.get() == this) F_BancoDetalheCheque = nullptr;
}

// The focus passes through both edits before the window goes, so what was typed in them is in the
// bank's row.
void TF_BancoDetalheCheque::B_SairChequeClick(rtl::Component* Sender) {
  for (ui::DBEdit* e : {DBEdit1, DBEdit2})
    if (e->CanFocus()) e->SetFocus();
  // Takes the focus from the last edit too, before the inherited exit handler runs.
  SetActiveControl(nullptr);
  B_SairClick(Sender);
}

void TF_BancoDetalheCheque::B_PosicaoClick(rtl::Component* Sender) {
  for (const ItemCheque& item : kItensCheque) {
    // With no sender, or one whose name is not in the table, the loop runs out and nothing opens.
    if (!Sender || Sender->Name() != item.botao) continue;
    // The dialog keeps a reference to item, which stays valid because the table lives as long as
    // the program.
    auto* d = ui::CreateForm<TF_BancoDetalheChequeItem>(this, banco_, item);
    try {
      d->ShowModal();
    } catch (...) {
      d->Free();
      throw;
    }
    d->Free();
    return;
  }
}

TCF_BancoDetalheChequeValores::TCF_BancoDetalheChequeValores(rtl::Component* owner, data::DataSource* banco,
                                                             const ItemCheque& item)
    : ui::Form(owner), item_(item) {
  stored_forms::U_BancoDetalheChequeValores::Load(*this);
  // Set after loading, since the six dialogs share one stored form and each needs its own name and
  // caption. For B_Data, SpinEdit1 is then bound to LINHA_DATA and SpinEdit2 to COLUNA_DATA.
  SetName(item.nome);
  SetCaption(item.caption);
  SpinEdit1->SetDataSource(banco);
  SpinEdit1->SetDataField(item.linha);
  SpinEdit2->SetDataSource(banco);
  SpinEdit2->SetDataField(item.coluna);
}

void TCF_BancoDetalheChequeValores::FormShow(rtl::Component*) {
  if (SpinEdit1->CanFocus()) SpinEdit1->SetFocus();
}

// A spin edit's number is in the row as soon as it is typed, also the one that has the focus when
// the dialog ends: neither button takes anything back.
void TCF_BancoDetalheChequeValores::B_OkClick(rtl::Component*) {
  SetActiveControl(nullptr);
  SetModalResult(ui::mrOk);
}
// Differs from Ok only in the modal result, which B_PosicaoClick does not look at.
void TCF_BancoDetalheChequeValores::B_CancelaClick(rtl::Component*) {
  SetActiveControl(nullptr);
  SetModalResult(ui::mrCancel);
}

}  // namespace bank
