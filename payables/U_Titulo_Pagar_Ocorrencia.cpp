/*
 * Loads the note window's stored form on construction and empties its memo on creation, ready for
 * the caller's text.
 */
#include "payables/U_Titulo_Pagar_Ocorrencia.h"

namespace payables {

TF_Titulo_Pagar_Ocorrencia::TF_Titulo_Pagar_Ocorrencia(rtl::Component* owner) : TF_Single_Form5(owner) {
  stored_forms::U_Titulo_Pagar_Ocorrencia::Load(*this);
}

void TF_Titulo_Pagar_Ocorrencia::FormCreate(rtl::Component* Sender) {
  TF_Single_Form5::FormCreate(Sender);
  mObservacao->Lines().Clear();
}

}  // namespace payables
