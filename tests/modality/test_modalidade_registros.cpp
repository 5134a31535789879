// Every bank record against the stored forms: a control name a record gives resolves to a control
// that can take what the record does to it, and every field a record writes is a column of the row.
// A misspelt name in a row no other case reaches fails here, before a person meets it.

#include <string>

#include "modality/bancos/Modalidade_rules.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "tests/modality/ModalidadeTest.h"

namespace modalidadetest {
namespace {

using modality::Efeito;
using modality::RegistroBanco;

std::string DoBanco(const RegistroBanco& b, const char* nome) {
  return "bank " + std::to_string(b.codigo) + (b.leiaute == modality::Leiaute::Cnab240 ? " (CNAB 240)" : "") + ": " +
         nome;
}

// The kind of control each effect needs.
bool Aceita(rtl::Component* c, Efeito e) {
  switch (e) {
    case Efeito::MostraAba:
    case Efeito::EscondeAba:
      return dynamic_cast<ui::TabSheet*>(c) != nullptr;
    case Efeito::SoLeitura:
    case Efeito::Gravavel:
      return dynamic_cast<ui::CustomEdit*>(c) != nullptr || dynamic_cast<ui::DBRadioGroup*>(c) != nullptr;
    default:
      return dynamic_cast<ui::Control*>(c) != nullptr;
  }
}

TEST_F(Modalidade, EveryControlABankRecordNamesIsOnTheStoredFormsAndTakesWhatTheRecordDoes) {
  for (const RegistroBanco* b : modality::TodosOsRegistros()) {
    for (const modality::NomeDoRegistro& n : modality::NomesDe(*b)) {
      rtl::Component* c = w->FindComponent(n.nome);
      EXPECT_NE(c, nullptr) << DoBanco(*b, n.nome);
      if (c && n.efeito) {
        EXPECT_TRUE(Aceita(c, *n.efeito)) << DoBanco(*b, n.nome);
      }
    }
    for (const modality::RegraCodigo& r : b->porCodigo) {
      if (r.botao < 0) continue;
      auto* g = dynamic_cast<ui::CustomRadioGroup*>(w->FindComponent(r.controle));
      ASSERT_NE(g, nullptr) << DoBanco(*b, r.controle);
      EXPECT_LT(r.botao, g->ButtonCount()) << DoBanco(*b, r.controle);
    }
  }
}

TEST_F(Modalidade, EveryFieldABankRecordWritesIsAColumnOfThePaymentRow) {
  data::Query& linha = *d->Q_Titulo_Modalidade;
  for (const RegistroBanco* b : modality::TodosOsRegistros())
    for (const char* campo : modality::CamposDe(*b)) EXPECT_NE(linha.FindField(campo), nullptr) << DoBanco(*b, campo);
}

// A slip page's box is used only by the kinds that show the page it stands on: each kind the page
// checks does (but "11", which a bank with a collection page of its own takes there).
TEST_F(Modalidade, TheKindsASlipPageChecksShowThePageItsCodeBoxStandsOn) {
  for (const RegistroBanco* b : modality::Registros()) {
    if (!b->boleto.edit) continue;
    std::string pagina;
    for (auto* c = dynamic_cast<ui::Control*>(w->FindComponent(b->boleto.edit)); c && pagina.empty(); c = c->Parent())
      if (dynamic_cast<ui::TabSheet*>(c)) pagina = c->Name();
    for (const std::string& codigo : rtl::Split(b->boleto.validadas, ',')) {
      if (codigo == "11" && b->tributos.edit) continue;
      const char* doCodigo = modality::PaginaDoCodigo(*b, codigo);
      EXPECT_EQ(doCodigo ? doCodigo : "(none)", pagina) << DoBanco(*b, b->boleto.edit) << ", kind " << codigo;
    }
  }
}

}  // namespace
}  // namespace modalidadetest
