#pragma once
// What the title's record window asks of the payment-modality window, which edits one payment-data
// row of the title's Q_Titulo_Modalidade at a time. The modality window lives in a library above
// this one, so it registers a maker here and implements this interface; until one is registered the
// payment page's buttons have no window to open and the row rules skip the window's steps.

#include <functional>
#include <string>

#include "platform/data/Query.h"
#include "platform/ui/Forms.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe;

class ModalidadeJanela {
 public:
  virtual ~ModalidadeJanela() = default;

  // Copies the values of the barcode-field grid into the row's columns; todas: every line of the
  // grid, not only the current one.
  virtual void SetaValorCampoBoleto(bool todas) = 0;
  // The electronic-payment layout of the row's modality bank ("CNAB 240", ...), as the window read it.
  virtual std::string LeiautePagFor() const = 0;
  // Focus requests of the row rules; each moves the focus only when the control can take it.
  virtual void FocaValor() = 0;       // the value edit (DBEdit1)
  virtual void FocaModalidade() = 0;  // the modality combo of the bank page (DBComboBox1)

  // The record-window steps over the title window's rows (rights, modal show, save; the delete asks).
  virtual void NovoRegistroModalidade(data::Query& linhas) = 0;
  virtual void AlteraRegistroModalidade(data::Query& linhas) = 0;
  virtual void ExcluiRegistroModalidade(data::Query& linhas) = 0;
};

// Makes the modality window for a title window, owned by it; the form must implement
// ModalidadeJanela. The title window calls it once, when it is created.
using CriaJanelaModalidade = std::function<ui::Form*(TF_Titulo_Pagar_Detalhe& titulo)>;
void RegistraJanelaModalidade(CriaJanelaModalidade cria);
const CriaJanelaModalidade& JanelaModalidadeRegistrada();

}  // namespace payables
