/*
 * Holds the one registered maker of the modality window and reaches a title form's own window
 * through the interface.
 */
#include "payables/ModalidadeJanela.h"

#include "payables/U_Titulo_Pagar_Detalhe.h"

namespace payables {

namespace {
CriaJanelaModalidade& Maker() {
  static CriaJanelaModalidade cria;
  return cria;
}
}  // namespace

void RegistraJanelaModalidade(CriaJanelaModalidade cria) { Maker() = std::move(cria); }
const CriaJanelaModalidade& JanelaModalidadeRegistrada() { return Maker(); }

// Null when there is no window or it lacks the interface.
ModalidadeJanela* TF_Titulo_Pagar_Detalhe::JanelaModalidade() const {
  return dynamic_cast<ModalidadeJanela*>(janelaModalidade_.get());
}

}  // namespace payables
