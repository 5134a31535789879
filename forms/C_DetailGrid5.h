#pragma once
// Record window of the "5" family: its captions and questions come from its translator.

#include <string>

#include "forms/C_DetailGrid.h"
#include "platform/ui/data/Grid.h"
#include "forms/C_DetailGrid5.form.h"

namespace forms {

class TF_DetailGrid5 : public DetailGridBase, public stored_forms::C_DetailGrid5::Members {
 public:
  explicit TF_DetailGrid5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_DetailGrid5"; }

  void NovoRegistro(data::Query& MTable);
  void AlteraRegistro(data::Query& MTable);
  void ConsultaRegistro(data::Query& MTable);
  // Asks only when Pergunta; otherwise Retorno stands for the answer.
  void ExcluiRegistro(data::Query& MTable, bool Pergunta, int Retorno);
  void Novo();
  void Grava();
  void ExecutaOnExit();
  // Orders the column's grid query by the column's field.
  void CliqueTitulo(ui::DBGridColumn& Column);

  void B_NovoClick(rtl::Component* Sender);
  void B_GravaClick(rtl::Component* Sender);
  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);

 protected:
  void NovoDaFamilia() override { Novo(); }
  void GravaDaFamilia() override { Grava(); }
  std::string PerguntaGravar() const override { return siLang_F_DetailGrid5->GetString("IDS_1"); }
  void ExecutaOnExitAoFechar() override { ExecutaOnExit(); }

};

}  // namespace forms
