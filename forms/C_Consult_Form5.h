#pragma once
// Consultation window of the "5" family: locate, details, print and chart buttons, and ordering of
// a grid's query by a clicked column title. The ordering helpers are shared by the record and list
// windows.

#include <string>
#include <vector>

#include "forms/C_Form5.h"
#include "platform/data/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/Grid.h"
#include "forms/C_Consult_Form5.form.h"

namespace forms {

inline constexpr const char* kMarcadorWhere = "/* Clausula WHERE */";
inline constexpr const char* kMarcadorOrderBy = "/* Clausula ORDER BY */";

// The field name between double quotes, a double quote inside it doubled.
std::string CampoEntreAspas(const std::string& campo);

// The statement's lines ordered by campo: everything from the last line holding the ORDER BY marker
// (the first line is never taken for it) is cut; without a cut the WHERE marker line is appended
// (when whereSeAusente, only when no line holds the WHERE marker at all); then the ORDER BY marker
// line and "ORDER BY " + the quoted field + sufixo (" DESC", " ASC" or nothing).
std::vector<std::string> OrdenaLinhasSQL(const std::vector<std::string>& linhas, const std::string& campo,
                                         bool whereSeAusente = false, const std::string& sufixo = "");

// Gives the query the new statement and reopens it. Refused with a warning and a silent abort while
// the query holds a record in edit or insert or pending cached updates, so nothing unsaved is lost;
// when the reopening fails, the previous statement is put back and reopened, and the error goes on.
// The hourglass shows meanwhile.
void ReordenaQuery(data::Query& query, const std::vector<std::string>& linhas);

// The query behind a grid column (nullptr when its dataset is no query).
data::Query* QueryDaColuna(const ui::DBGridColumn& column);
data::Query* QueryDaColuna(const ui::cxGridDBColumn& column);

// The warning that refuses a reordering over unsaved changes.
inline constexpr const char* kMsgOrdenacaoPendente =
    "Existem alterações não gravadas. Grave ou cancele as alterações antes de ordenar.";

class TF_Consult_Form5 : public TF_Single_Form5, public stored_forms::C_Consult_Form5::Members {
 public:
  explicit TF_Consult_Form5(rtl::Component* owner);
  std::string ClassName() const override { return "TF_Consult_Form5"; }

  void B_LocalizaClick(rtl::Component* Sender);
  // Orders the column's grid query by the column's field.
  void CliqueTitulo(ui::DBGridColumn& Column);
  void CliqueTitulo(ui::cxGridDBColumn& Column);

};

}  // namespace forms
