#pragma once
// The title list on one title, as its search leaves it with open, settled and overdue titles shown:
// how the tests, like the DDA window, put the title under the edit window.

#include <optional>

#include "payables/U_Titulo_Pagar.h"

namespace titulos_teste {

inline void PosicionaLista(payables::TF_Titulo_Pagar& lista, int chave, std::optional<int> empresa = {}) {
  data::Query& q = *lista.Q_TituloPagar;
  q.Close();
  if (empresa) q.ParamByName("EMPRESA").SetAsInteger(*empresa);
  q.ParamByName("CHAVE").SetAsInteger(chave);
  for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.ParamByName(p).SetAsString("S");
  q.Open();
}

}  // namespace titulos_teste
