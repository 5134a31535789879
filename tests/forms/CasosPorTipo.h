#pragma once
// One table of awkward texts per entry kind, with what each kind stores of them or how it refuses them,
// and the walk that brings each text to a box of that kind as a clerk does, typed and pasted, posts the
// row through the window's own save and reads the stored column back from the database.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/Field.h"
#include "platform/data/FieldEntry.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "tests/forms/EntryCases.h"

namespace formstest {

inline std::string NaoNumero(const std::string& v, const std::string& caixa) {
  return "'" + v + "' não é um número válido para o campo \"" + caixa + "\"";
}
inline std::string DigitosDemais(const std::string& caixa, int digitos) {
  return "Valor numérico grande demais para o campo \"" + caixa + "\": ele aceita até " + std::to_string(digitos) +
         " dígitos antes da vírgula.";
}

enum class Recusa {
  Nenhuma,
  NaoInteiro,
  AbaixoDeUm,
  Negativo,
  NaoDigito,
  UmDigito,
  Casas,       // more places than the column keeps
  Percentual,  // above 100
  NaoNumero,
  Digitos,   // more whole digits than the column keeps
  DaJanela,  // taken by the box; the window refuses it at its save in its own words
};

// A text as it reaches the box. kAlem stands for a number one digit longer than the column keeps.
struct CasoDoTipo {
  const char* texto;
  const char* guardado;  // the column as the server shows it (a value of two places: "12.00")
  Recusa recusa = Recusa::Nenhuma;
  const char* mostrado = nullptr;  // the text the refusal shows, when not the one typed
  int digitos = 0;                 // the whole digits the value needs: a column of fewer refuses it
};
inline constexpr const char* kAlem = "\x01";

// The same texts under every kind; their differences are the kinds'.
inline constexpr CasoDoTipo kCodigo[] = {
    {"0", "", Recusa::AbaixoDeUm},      {"-1", "", Recusa::AbaixoDeUm},    {"1,5", "", Recusa::NaoInteiro},
    {"12,345", "", Recusa::NaoInteiro}, {"0,005", "", Recusa::NaoInteiro}, {"  12 ", "12", {}, nullptr, 2},
    {"1 2", "", Recusa::NaoInteiro},    {"12\t", "12", {}, nullptr, 2},    {"1.234", "1234", {}, nullptr, 4},
    {"12.34", "", Recusa::NaoInteiro},  {"1.2.3", "", Recusa::NaoInteiro}, {"+7", "7"},
    {kAlem, "", Recusa::Digitos},
};
inline constexpr CasoDoTipo kContagem[] = {
    {"0", "0"},
    {"-1", "", Recusa::Negativo},
    {"1,5", "", Recusa::NaoInteiro},
    {"12,345", "", Recusa::NaoInteiro},
    {"0,005", "", Recusa::NaoInteiro},
    {"  12 ", "12", {}, nullptr, 2},
    {"1 2", "", Recusa::NaoInteiro},
    {"12\t", "12", {}, nullptr, 2},
    {"1.234", "1234", {}, nullptr, 4},
    {"12.34", "", Recusa::NaoInteiro},
    {"1.2.3", "", Recusa::NaoInteiro},
    {kAlem, "", Recusa::Digitos},
};
inline constexpr CasoDoTipo kInteiro[] = {
    {"0", "0"},
    {"-1", "-1"},
    {"1,5", "", Recusa::NaoInteiro},
    {"12,345", "", Recusa::NaoInteiro},
    {"0,005", "", Recusa::NaoInteiro},
    {"  12 ", "12", {}, nullptr, 2},
    {"1 2", "", Recusa::NaoInteiro},
    {"12\t", "12", {}, nullptr, 2},
    {"1.234", "1234", {}, nullptr, 4},
    {"12.34", "", Recusa::NaoInteiro},
    {"1.2.3", "", Recusa::NaoInteiro},
    {kAlem, "", Recusa::Digitos},
};
inline constexpr CasoDoTipo kDigito[] = {
    {"0", "0"},
    {"-1", "", Recusa::NaoDigito},
    {"1,5", "", Recusa::NaoDigito},
    {"12,345", "", Recusa::NaoDigito},
    {"  7 ", "7"},
    {"  12 ", "", Recusa::UmDigito, "12"},
    {"1 2", "", Recusa::NaoDigito},
    {"7\t", "7"},
    {"x", "X"},
    {"1.234", "", Recusa::NaoDigito},
    {"12.34", "", Recusa::NaoDigito},
    {"12", "", Recusa::UmDigito},
    {"123", "", Recusa::UmDigito},
};
// An amount's texts; a sum's zero and negatives are its window's.
inline constexpr CasoDoTipo kValor[] = {
    {"0", "0.00"},
    {"-1", "", Recusa::Negativo},
    {"1,5", "1.50"},
    {"12,345", "", Recusa::Casas},
    {"0,005", "", Recusa::Casas},
    {"  12 ", "12.00"},
    {"1 2", "", Recusa::NaoNumero},
    {"12\t", "12.00"},
    {"1.234", "1234.00", {}, nullptr, 4},
    {"12.34", "", Recusa::NaoNumero},
    {"1.2.3", "", Recusa::NaoNumero},
    {"1.234,5", "1234.50", {}, nullptr, 4},
    {kAlem, "", Recusa::Digitos},
};
inline constexpr CasoDoTipo kSoma[] = {
    {"0", "", Recusa::DaJanela},
    {"-1", "", Recusa::DaJanela},
    {"1,5", "1.50"},
    {"12,345", "", Recusa::Casas},
    {"0,005", "", Recusa::Casas},
    {"  12 ", "12.00"},
    {"1 2", "", Recusa::NaoNumero},
    {"12\t", "12.00"},
    {"1.234", "1234.00", {}, nullptr, 4},
    {"12.34", "", Recusa::NaoNumero},
    {"1.2.3", "", Recusa::NaoNumero},
    {kAlem, "", Recusa::Digitos},
};
inline constexpr CasoDoTipo kPercentual[] = {
    {"0", "0.00"},
    {"-1", "", Recusa::Negativo},
    {"1,5", "1.50"},
    {"12,345", "", Recusa::Casas},
    {"0,005", "", Recusa::Casas},
    {"  12 ", "12.00"},
    {"1 2", "", Recusa::NaoNumero},
    {"12\t", "12.00"},
    {"1.234", "", Recusa::Percentual},
    {"12.34", "", Recusa::NaoNumero},
    {"1.2.3", "", Recusa::NaoNumero},
    {"100", "100.00"},
    {"100,01", "", Recusa::Percentual},
    {kAlem, "", Recusa::Percentual},
};
// A rate keeps the places typed until the row is stored: the column then keeps its own.
inline constexpr CasoDoTipo kTaxa[] = {
    {"0", "0.00"},
    {"-1", "", Recusa::Negativo},
    {"1,5", "1.50"},
    {"12,345", "12.35"},
    {"0,005", "0.01"},
    {"  12 ", "12.00"},
    {"1 2", "", Recusa::NaoNumero},
    {"12\t", "12.00"},
    {"1.234", "", Recusa::Percentual},
    {"12.34", "", Recusa::NaoNumero},
    {"1.2.3", "", Recusa::NaoNumero},
    {"100", "100.00"},
    {"100,01", "", Recusa::Percentual},
    {kAlem, "", Recusa::Percentual},
};

inline std::span<const CasoDoTipo> CasosDoTipo(data::EntryMark tipo) {
  switch (tipo) {
    case data::EntryMark::Code: return kCodigo;
    case data::EntryMark::Count: return kContagem;
    case data::EntryMark::Whole: return kInteiro;
    case data::EntryMark::Digit: return kDigito;
    case data::EntryMark::Amount: return kValor;
    case data::EntryMark::Sum: return kSoma;
    case data::EntryMark::Percent: return kPercentual;
    case data::EntryMark::Rate: return kTaxa;
    default: return {};
  }
}

// A box of a window, as the walk meets it.
struct CaixaDoTipo {
  data::EntryMark tipo;
  std::string rotulo;  // the box's caption, as its refusals name it
  int digitos;         // the whole digits its column keeps
  int casas = 2;       // the places its column keeps
  // Opens the window on its row and runs the clerk's step inside; the step ends with grava or desiste.
  std::function<void(const std::function<void()>& passo)> abre = {};
  std::function<ui::CustomEdit&()> caixa = {};
  std::function<void()> grava = {};            // the window's own save; the window closes
  std::function<void()> desiste = {};          // the window closes storing nothing
  std::function<std::string()> guardado = {};  // the stored column, read with SQL ("" when none)
  // The texts the window refuses in its own words as the box is left or at its save, though the box's
  // kind takes them.
  std::vector<std::pair<std::string, std::string>> daJanela = {};
  std::function<void()> prepara = [] {};  // the row as each case finds it
};

// Leaves a window by its button, answering no to the question whether to save.
inline void SaiSemGravar(ui::HeadlessPresenter& presenter, ui::User& user, ui::Control& botao) {
  presenter.OnMessage = [](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
    return r.Type == ui::MsgDlgType::Confirmation ? ui::mrNo : ui::mrOk;
  };
  user.Click(botao);
  presenter.OnMessage = nullptr;
}

enum class Modo { Digitado, Colado };

inline std::string TextoDoCaso(const CasoDoTipo& c, const CaixaDoTipo& b) {
  return c.texto == kAlem ? "1" + std::string(static_cast<size_t>(b.digitos), '0') : c.texto;
}

inline std::string MensagemDoCaso(const CasoDoTipo& c, const CaixaDoTipo& b, Recusa recusa) {
  const std::string v = c.mostrado ? c.mostrado : TextoDoCaso(c, b);
  switch (recusa) {
    case Recusa::Nenhuma:
    case Recusa::DaJanela: return "";
    case Recusa::NaoInteiro: return NaoInteiro(v, b.rotulo);
    case Recusa::AbaixoDeUm: return AbaixoDeUm(v, b.rotulo);
    case Recusa::Negativo: return Negativo(v, b.rotulo);
    case Recusa::NaoDigito: return NaoDigito(v, b.rotulo);
    case Recusa::UmDigito: return UmDigito(v, b.rotulo);
    case Recusa::Casas: return Casas(v, b.rotulo, b.casas);
    case Recusa::Percentual: return Percentual(v, b.rotulo);
    case Recusa::NaoNumero: return NaoNumero(v, b.rotulo);
    case Recusa::Digitos: return DigitosDemais(b.rotulo, b.digitos);
  }
  return "";
}

// Each case of the box's kind, typed and left with Tab, then pasted over the box's text with Ctrl+A
// and Ctrl+V and left: a refused one keeps the clerk on the box and is taken back as the box's Esc
// does, and the window is left; a taken one is saved, and the column read back is what the table says.
inline void PercorreTipo(ui::HeadlessPresenter& presenter, ui::User& user, const CaixaDoTipo& b) {
  for (const CasoDoTipo& c : CasosDoTipo(b.tipo)) {
    const std::string texto = TextoDoCaso(c, b);
    Recusa recusa = c.recusa == Recusa::Nenhuma && c.digitos > b.digitos ? Recusa::Digitos : c.recusa;
    std::string daJanela;
    for (const auto& [t, m] : b.daJanela)
      if (t == texto) recusa = Recusa::DaJanela, daJanela = m;
    if (recusa == Recusa::DaJanela && daJanela.empty()) ADD_FAILURE() << "\"" << texto << "\": the window's words";
    for (const Modo modo : {Modo::Digitado, Modo::Colado}) {
      SCOPED_TRACE(b.rotulo + (modo == Modo::Digitado ? " typed \"" : " pasted \"") + texto + "\"");
      b.prepara();
      const std::string antes = b.guardado();
      b.abre([&] {
        ui::CustomEdit& caixa = b.caixa();
        std::string dito;
        presenter.OnMessage = [&](const ui::MessageRequest& r) -> std::optional<ui::ModalResult> {
          dito = r.Text;
          return ui::mrOk;
        };
        if (modo == Modo::Digitado) {
          user.Type(caixa, texto);
        } else {
          presenter.SetClipboardText(texto);
          user.Key(caixa, "Ctrl+A");
          user.Key(caixa, "Ctrl+V");
        }
        user.Key(caixa, "Tab");
        // The window's own words come as the box is left or at its save.
        const bool aoSair = recusa == Recusa::DaJanela && !dito.empty();
        EXPECT_EQ(dito, aoSair ? daJanela : MensagemDoCaso(c, b, recusa));
        if (recusa == Recusa::DaJanela && !aoSair) {
          b.grava();
          EXPECT_EQ(dito, daJanela);
        }
        presenter.OnMessage = nullptr;
        if (recusa == Recusa::Nenhuma) return b.grava();
        if (recusa != Recusa::DaJanela || aoSair) {
          const ui::Form* janela = caixa.GetParentForm();
          EXPECT_EQ(janela ? janela->ActiveControl() : nullptr, &caixa) << "the clerk stays on the box";
          if (auto* db = dynamic_cast<ui::DBEdit*>(&caixa)) {
            db->SetText(db->Field()->Text());
            db->DataLink().Reset();
          }
        }
        b.desiste();
      });
      EXPECT_EQ(b.guardado(), recusa == Recusa::Nenhuma ? std::string(c.guardado) : antes);
    }
  }
}

}  // namespace formstest
