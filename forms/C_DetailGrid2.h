#pragma once
// Record window of the "2" family: Novo and Grava are virtual, so a derived window can replace them.

#include <string>

#include "forms/C_DetailGrid.h"
#include "forms/C_DetailGrid2.form.h"

namespace forms {

class TF_DetailGrid2 : public DetailGridBase, public stored_forms::C_DetailGrid2::Members {
 public:
  explicit TF_DetailGrid2(rtl::Component* owner);
  std::string ClassName() const override { return "TF_DetailGrid2"; }

  void NovoRegistro(data::Query& MTable);
  void AlteraRegistro(data::Query& MTable);
  void ConsultaRegistro(data::Query& MTable);
  // Asks, then deletes the current record and saves, without showing the window.
  void ExcluiRegistro(data::Query& MTable);
  virtual void Novo();
  virtual void Grava();
  void ExecutaOnExit();

  void B_NovoClick(rtl::Component* Sender);
  void B_GravaClick(rtl::Component* Sender);
  void FormCreate(rtl::Component* Sender);
  void FormShow(rtl::Component* Sender);

 protected:
  void NovoDaFamilia() override { Novo(); }
  void GravaDaFamilia() override { Grava(); }
  std::string PerguntaGravar() const override { return "Dados alterados. Deseja gravar o registro?"; }

};

}  // namespace forms
