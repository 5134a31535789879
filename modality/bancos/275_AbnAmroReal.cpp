// ABN AMRO Real (275): no page of the window, only the checks of a row's save.

#include "modality/bancos/Bancos.h"

namespace modality::bancos {

const RegistroBanco& AbnAmroReal() {
  static const RegistroBanco r = {
      .codigo = 275,
      .gravacao = {.regras = {{.foraDe = {16, 17, 18, 22, 23, 24, 25, 26, 27},
                               .checagens = {{Checa::DocumentoFavorecido}}}}},
  };
  return r;
}

}  // namespace modality::bancos
