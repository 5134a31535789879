#pragma once
// What the boxes' entry readers say when they refuse a value, as the clerk reads it, and the walk
// that types each case into its box and leaves it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"

namespace formstest {

inline std::string NaoInteiro(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um número inteiro válido: o campo \"" + caixa + "\" aceita só números inteiros.";
}
inline std::string AbaixoDeUm(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele aceita só números a partir de 1.";
}
inline std::string Negativo(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele não aceita valores negativos.";
}
inline std::string NaoDigito(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um dígito válido para o campo \"" + caixa + "\": ele aceita só algarismos e letras.";
}

inline std::string UmDigito(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um dígito válido para o campo \"" + caixa + "\": ele aceita um só algarismo ou letra.";
}
inline std::string Casas(const std::string& v, const std::string& caixa, int casas = 2) {
  return "'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele aceita no máximo " +
         std::to_string(casas) + " casas decimais.";
}
inline std::string Percentual(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um valor válido para o campo \"" + caixa + "\": ele aceita só percentuais de 0 a 100.";
}

struct CasoDeCaixa {
  ui::DBEdit* caixa;
  const char* texto;
  std::string recusa;  // "" when taken
};

// Each text typed and left with Tab; a refused one keeps the clerk on the box and is taken back as
// the box's Esc does.
inline void ConfereCaixas(ui::HeadlessPresenter& presenter, ui::User& user, ui::Form& janela,
                          const std::vector<CasoDeCaixa>& casos) {
  for (const CasoDeCaixa& c : casos) {
    SCOPED_TRACE(c.caixa->Name() + " \"" + c.texto + "\"");
    std::string recusa;
    presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
      recusa = r.Text;
      return ui::mrOk;
    };
    user.Type(*c.caixa, c.texto);
    user.Key(*c.caixa, "Tab");
    presenter.OnMessage = nullptr;
    EXPECT_EQ(recusa, c.recusa);
    if (recusa.empty()) continue;
    EXPECT_EQ(janela.ActiveControl(), c.caixa) << "the clerk stays on the box";
    c.caixa->SetText(c.caixa->Field()->Text());
    c.caixa->DataLink().Reset();
  }
}

}  // namespace formstest
