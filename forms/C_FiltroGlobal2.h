#pragma once
// The criteria-grid filter builder of the "5" family's list windows: one criterion per row
// (connector, column, operator, first and second value), eight rows in view. OK rewrites the part of
// the list's statement after "/* Clausula WHERE */" (keeping what follows "/* Clausula ORDER BY */"),
// checks it on the server without fetching rows and reopens the list with it.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forms/C_EntryGrid5.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "forms/C_FiltroGlobal2.form.h"

namespace forms {

// One criterion: the five fields of the criteria list, in its order.
using LinhaCriterio = std::array<std::string, 5>;
enum { kConector, kCampo, kOperador, kValor1, kValor2 };

inline constexpr const char* kMsgErroCriterio = "Erro no Critério de Seleção!";

class TF_FiltroGlobal2 : public ui::Form, public stored_forms::C_FiltroGlobal2::Members {
 public:
  static constexpr int kLinhasVisiveis = 8;
  explicit TF_FiltroGlobal2(rtl::Component* owner);
  std::string ClassName() const override { return "TF_FiltroGlobal2"; }

  struct LinhaGrade {
    ui::ComboBox* conector;
    ui::ComboBox* campo;
    ui::ComboBox* operador;
    ui::Edit* valor1;
    ui::Edit* valor2;
  };
  std::array<LinhaGrade, kLinhasVisiveis> Grade{};

  bool OK = false;  // the last Filtro applied a new statement

  void Filtro(data::Query*& MTable);

  // The criteria rows as edited; the list of the grid.
  const std::vector<LinhaCriterio>& Linhas() const { return linhas_; }
  int LinhaAtual() const { return atual_; }
  // The statement lines built from the list's and the rows; nullopt (after the date message) when a
  // date does not read, and an empty vector when a value cannot be used.
  std::optional<std::vector<std::string>> MontaCriterios(const std::vector<std::string>& sql, std::vector<std::string>& resto);

  void B_OKClick(rtl::Component* Sender);
  void B_CancelaClick(rtl::Component* Sender);
  void B_InsereClick(rtl::Component* Sender);
  void B_ExcluiClick(rtl::Component* Sender);
  void LinhaChange(rtl::Component* Sender);
  void OperadorChange(rtl::Component* Sender);
  void Valor1Click(rtl::Component* Sender);
  void Valor2Click(rtl::Component* Sender);

 private:
  int LinhaDe(rtl::Component* c, int* coluna = nullptr) const;
  void Mostra();
  void LeCriterios();
  void GravaCriterios();
  // The value as SQL for the column's kind; false when it cannot be used, and 'data' tells a date
  // that does not read.
  bool Fmt(const std::string& campo, const std::string& valor, std::string& sql, bool& data);

  data::Query* mtable_ = nullptr;
  std::vector<std::string> campos_;
  std::string CampoDefault;
  std::vector<rtl::Variant> ParametersValues;
  std::vector<LinhaCriterio> linhas_;
  int topo_ = 0, atual_ = -1;
  bool mostrando_ = false;
};

// Creates the builder owned by the window, fills its criteria with the kept rows, runs its Filtro on
// the window's MainTable and frees it in every case (the default of the "5" family's filter hook).
std::optional<LinhasCriterio> FiltraComFiltroGlobal2(TF_EntryGrid5& janela, const LinhasCriterio& criterios);

}  // namespace forms
