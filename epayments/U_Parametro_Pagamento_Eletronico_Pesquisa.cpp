/*
 * Serves the parameter dialogs: it runs a look-up in the module's one search dialog, turns F3 into
 * a click on the paired button and writes values into a dataset's field. Both field writers
 * compare before writing, so an equal value leaves the row untouched; one takes the value as it
 * is, the other first reads it as typed text.
 */
#include "epayments/U_Parametro_Pagamento_Eletronico_Pesquisa.h"

#include "forms/C_PesquisaGlobal.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace epayments {

// condicaoExtra goes into the WHERE as it stands, after an AND, so a condition containing OR needs
// its own parentheses.
std::string SqlContasComPapel(const std::string& condicaoExtra) {
  return "SELECT U.NAME \"Nome\", U.USER_NO \"Código\"\r\n"
         "  FROM SYS.\"user$\" U\r\n"
         " WHERE EXISTS (SELECT 1 FROM SYS.\"sysauth$\" A, SYS.\"user$\" R\r\n"
         "                WHERE A.GRANTEE_NO = U.USER_NO AND R.USER_NO = A.PRIVILEGE_NO)\r\n" +
         (condicaoExtra.empty() ? std::string() : "   AND " + condicaoExtra + "\r\n") +
         "   AND U.NAME LIKE :WordSearch\r\n"
         " ORDER BY U.NAME\r\n";
}

rtl::Variant PesquisaGlobal(const std::string& sql, int resultField, bool wordSearch,
                            const std::function<void(data::Query&)>& parametros) {
  forms::TF_PesquisaGlobal& p = *frame::F_PesquisaGlobal;
  // The dialog is shared between look-ups, so each call sets the text, the column and the search
  // mode again; the parameters are bound after the text that names them.
  p.Query->Close();
  p.Query->SQL().SetText(sql);
  if (parametros) parametros(*p.Query);
  p.ResultField = resultField;
  p.WordSearch = wordSearch;
  return p.Open();
}

void TeclaPesquisa::KeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState Shift) const {
  if (Key != ui::VK_F3 || Shift != ui::ssNone) return;
  for (const auto& [edit, botao] : pares_)
    if (Sender == edit && botao && botao->IsShowing() && botao->IsEffectivelyEnabled()) {
      // Zeroed before the click so the key counts as handled; without a usable button F3 keeps its
      // value.
      Key = 0;
      botao->Click();
      return;
    }
}

void RecusaNoEdit(const std::string& mensagem, ui::WinControl* edit) {
  frame::Recusa(mensagem, ui::MsgDlgType::Error, edit);
}

bool Editando(const data::DataSet& d) {
  return d.State() == data::DataSetState::Edit || d.State() == data::DataSetState::Insert;
}

void EscreveCampo(data::DataSet& d, const std::string& campo, const rtl::Variant& valor) {
  data::Field& f = d.FieldByName(campo);
  if (valor.IsNull()) {
    if (!f.IsNull()) f.Clear();
    return;
  }
  if (f.IsNull() || f.AsString() != valor.AsString()) f.SetValue(valor);
}

void EscolheCampo(data::DataSet& d, const std::string& campo, const rtl::Variant& valor) {
  data::Field& f = d.FieldByName(campo);
  const std::string lido = ui::ReadForField(f, valor.IsNull() ? std::string() : valor.AsString());
  if (f.IsNull() ? !lido.empty() : f.AsString() != lido) ui::WriteEntry(f, rtl::Variant(lido));
}

}  // namespace epayments
