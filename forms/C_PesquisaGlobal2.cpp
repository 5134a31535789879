#include "forms/C_PesquisaGlobal2.h"

namespace forms {

TF_PesquisaGlobal2::TF_PesquisaGlobal2(rtl::Component* owner)
    : TF_PesquisaPainel(owner, "F_PesquisaGlobal2", 705, 440,
                        {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) {
  BuildForm();
}

void TF_PesquisaGlobal2::BuildForm() {
  SetPosition(ui::FormPosition::ScreenCenter);
  B_Pesquisa = new ui::Button(this);
  B_Pesquisa->SetName("B_Pesquisa");
  B_Pesquisa->SetCaption("&Pesquisar");
  B_Pesquisa->SetParent(Panel1);
  B_Pesquisa->SetBounds(492, 6, 90, 25);
  B_Pesquisa->OnClick = ui::Method(this, &TF_PesquisaGlobal2::PesquisaClick);

  // Esc and F3 act anywhere; Enter inside the search panel searches, elsewhere it chooses.
  std::tie(Pesquisar1, Localizar1) =
      MontaMenus(*this, "Pesquisar1", "&Pesquisar", ui::Method(this, &TF_PesquisaGlobal2::PesquisaClick), "Localizar1",
                 "&Localizar", ui::Method(this, &TF_PesquisaGlobal2::PesquisaEGrade));
  SetPopupMenu(PopupMenu1);
  Panel1->SetPopupMenu(PopupMenu2);
  OnShow = ui::Method(this, &TF_PesquisaGlobal2::FormShow);
}

void TF_PesquisaGlobal2::FormShow(rtl::Component*) {
  if (Word_Search->CanFocus()) Word_Search->SetFocus();
}

rtl::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                      int DefaultOperator, pgStyle Style) {
  return Abre(SQL, ResultField, DefaultField, DefaultOperator, Style, "", false);
}

}  // namespace forms
