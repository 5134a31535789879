// What every bank's pages look like for every kind it knows, held against a
// reviewed record of the window's behaviour
// (tests/modality/retrato_bancos.txt): a stored row of each bank and kind shown
// for change, then a new row of each bank with each item of its kind list
// picked. After each, the state of every control of the bank tabs (visible,
// enabled, read-only, colour, caption, text, radio items and choice, active
// page, a tab's visibility) and the row's fields are written down, each case
// only with what changed since the case before it, so the record reads as what
// each kind does. Any change to the bank records that alters what a person sees
// fails here.
//
// The run writes what it saw to its own test folder (retrato_bancos.txt); with
// VELOR_REGRAVA=1 set it only writes, and that file replaces the committed one
// once a person has read the difference.

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "modality/bancos/Modalidade_rules.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Editors.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "tests/modality/ModalidadeTest.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace modalidadetest;
using modality::RegistroBanco;

class Retrato : public Modalidade {
 protected:
  void SetUp() override {
    Modalidade::SetUp();
    if (!frame::F_PesquisaGlobal) app.CreateForm(frame::F_PesquisaGlobal);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.modalidade_pagamento_banco; DELETE FROM velor_fin.finalidade_pagamento_banco;
      INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico) VALUES
        (41, 'BANRISUL', 'CNAB 240', 'S'), (422, 'SAFRA', 'CNAB 240', 'S'), (637, 'SOFISA', 'CNAB 240', 'S'),
        (756, 'SICOOB', 'CNAB 240', 'S');
      INSERT INTO velor_fin.finalidade_pagamento_banco VALUES
        (637, 'DOC', '20', 'Pagamento a Fornecedores'), (637, 'TED', '5', 'Pagamento de Fornecedores'),
        (637, 'SERVICO', '01', 'Crédito em Conta');
    )SQL");
    presenter.OnMessage = [this](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
      mensagens_.push_back(m.Text);
      return m.Type == ui::MsgDlgType::Confirmation ? ui::mrNo : ui::mrOk;
    };
  }

  static std::string Itens(const rtl::StringList& itens) {
    std::string s;
    for (const std::string& l : itens.Lines()) s += (s.empty() ? "" : "|") + l;
    return s;
  }

  // The state of one control as a person meets it.
  static std::string Estado(ui::Control& c) {
    std::ostringstream s;
    s << (c.Visible() ? "V" : "v") << (c.Enabled() ? "E" : "e") << " cor=" << c.GetColor();
    if (auto* t = dynamic_cast<ui::TabSheet*>(&c)) s << (t->TabVisible() ? " aba" : " sem-aba");
    if (auto* p = dynamic_cast<ui::PageControl*>(&c))
      s << " ativa=" << (p->ActivePage() ? p->ActivePage()->Name() : "-");
    if (auto* e = dynamic_cast<ui::CustomEdit*>(&c))
      s << (e->ReadOnly() ? " leitura" : "") << " max=" << e->MaxLength() << " texto=\"" << e->Text() << '"';
    if (auto* x = dynamic_cast<ui::CustomEditor*>(&c)) s << (x->Properties().ReadOnly() ? " leitura" : "");
    if (auto* r = dynamic_cast<ui::DBRadioGroup*>(&c)) s << (r->ReadOnly() ? " leitura" : "");
    if (auto* r = dynamic_cast<ui::CustomRadioGroup*>(&c)) {
      s << " itens=" << Itens(r->Items()) << " indice=" << r->ItemIndex() << " botoes=";
      for (int i = 0; i < r->ButtonCount(); ++i) s << (r->Buttons(i)->Enabled() ? 'E' : 'e');
    }
    if (auto* r = dynamic_cast<ui::cxCustomRadioGroup*>(&c))
      s << " itens=" << Itens(r->Items()) << " indice=" << r->ItemIndex();
    if (!c.Caption().empty() && !dynamic_cast<ui::CustomEdit*>(&c)) s << " legenda=\"" << c.Caption() << '"';
    return s.str();
  }

  void Percorre(ui::Control& c, std::map<std::string, std::string>& agora) {
    if (!c.Name().empty()) agora[c.Name()] = Estado(c);
    if (auto* w = dynamic_cast<ui::WinControl*>(&c))
      for (int i = 0; i < w->ControlCount(); ++i) Percorre(*w->Controls(i), agora);
  }

  // Writes the case's heading and what changed since the case before.
  void Anota(const std::string& caso) {
    std::map<std::string, std::string> agora;
    Percorre(*w->PageControl1, agora);
    Percorre(*w->pnlObservacao, agora);
    data::Query& linha = *d->Q_Titulo_Modalidade;
    for (int i = 0; i < linha.FieldCount(); ++i) {
      data::Field& f = *linha.Fields(i);
      if (f.FieldName() == "ID_TITULO_PAGAR_MODALIDADE") continue;  // the row's key, whatever the sequence gave
      agora["@" + f.FieldName()] = f.IsNull() ? "(nulo)" : "\"" + f.AsString() + "\"";
    }
    saida_ << "# " << caso << '\n';
    for (const std::string& m : mensagens_) saida_ << "! " << m << '\n';
    mensagens_.clear();
    for (const auto& [nome, estado] : agora) {
      auto antes = anterior_.find(nome);
      if (antes == anterior_.end() || antes->second != estado) saida_ << nome << ": " << estado << '\n';
    }
    anterior_ = std::move(agora);
  }

  // The bank's layout, as its registry gives it.
  void Leiaute(const RegistroBanco& b) {
    if (b.codigo == 237)
      Exec(conn, std::string("UPDATE velor_fin.banco SET leiaute_pagfor = '") +
                     (b.leiaute == modality::Leiaute::Cnab240 ? "CNAB 240" : "PAGFOR") + "' WHERE codigo_banco = 237");
  }

  static std::string Nome(const RegistroBanco& b) {
    return std::to_string(b.codigo) + (b.leiaute == modality::Leiaute::Cnab240 ? " CNAB 240" : "");
  }

  // A stored row of the bank and kind, shown for change.
  void Mostra(const RegistroBanco& b, const std::string& codigo, const std::string& descricao) {
    Linha(++id_, b.codigo, codigo, descricao);
    AlteraLinha(id_, [&] { Anota(Nome(b) + " mostra " + codigo + " \"" + descricao + "\""); });
  }

  // A new row of the bank with that item of its kind list picked.
  void Escolhe(const RegistroBanco& b, const std::string& item) {
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Modalidade", [&](ui::Form&) {
      Banco(std::to_string(b.codigo));
      try {
        user.Choose(Ctl(b.seletor), item);
      } catch (const rtl::Exception& e) {
        mensagens_.push_back("escolha recusada: " + e.Message());
      }
      Anota(Nome(b) + " escolha \"" + item + "\"");
      w->SetModalResult(ui::mrCancel);
    });
    w->NovoRegistro(*d->Q_Titulo_Modalidade);
    mensagens_.clear();
  }

  std::ostringstream saida_;
  std::map<std::string, std::string> anterior_;
  std::vector<std::string> mensagens_;
  int id_ = 0;
};

void Tokens(const char* lista, std::set<std::string>& codigos) {
  if (!lista) return;
  std::string l = lista;
  size_t inicio = 0;
  while (true) {
    size_t fim = l.find(',', inicio);
    std::string t = l.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (!t.empty()) codigos.insert(t);
    if (fim == std::string::npos) return;
    inicio = fim + 1;
  }
}

// Every kind code the record names anywhere, and a code it names nowhere.
std::set<std::string> CodigosDe(const RegistroBanco& b) {
  std::set<std::string> c = {"ZZ"};
  for (const auto& p : b.paginas) Tokens(p.codigos, c);
  for (const auto& t : b.tipos) Tokens(t.codigo, c);
  for (const auto& i : b.itensProprios) Tokens(i.codigo, c);
  for (const auto& r : b.porCodigo) {
    Tokens(r.em, c);
    Tokens(r.foraDe, c);
  }
  if (const modality::RegrasBaseDados* d = b.baseDados) {
    for (const char* l : {d->credito, d->boleto, d->contas, d->tributo, d->pix, d->creditoLimpa, d->anteriorCredito,
                          d->pixLimpa, d->chavePixLimpa, d->boletoLimpa, d->tributoLimpa})
      Tokens(l, c);
    for (const auto& p : d->limpaPorCodigo) Tokens(p.codigos, c);
  }
  return c;
}

// The text of the code's item in the bank's own list (when the row's column
// holds it), else a text no list holds.
std::string DescricaoDe(const RegistroBanco& b, const std::string& codigo) {
  std::string texto;
  for (const auto& t : b.tipos)
    if (codigo == t.codigo) texto = t.texto;
  for (const auto& i : b.itensProprios)
    if (i.codigo && codigo == i.codigo) texto = i.texto;
  return !texto.empty() && texto.size() <= 60 ? texto : "Tipo " + codigo;
}

TEST_F(Retrato, EveryBankPageShowsEachKindAsTheReviewedRecordSays) {
  for (const RegistroBanco* b : modality::Registros()) {
    if (!b->baseDados) continue;
    for (const std::string& c : CodigosDe(*b))
      Exec(conn,
           "INSERT INTO velor_fin.modalidade_pagamento_banco "
           "(codigo_banco, modalidade_pagamento, "
           "descricao_modalidade) VALUES (" +
               std::to_string(b->codigo) + ", '" + c + "', 'Tipo " + c + "')");
  }
  for (const RegistroBanco* b : modality::Registros()) {
    Leiaute(*b);
    for (const std::string& c : CodigosDe(*b)) Mostra(*b, c, DescricaoDe(*b, c));
  }
  for (const RegistroBanco* b : modality::Registros()) {
    Leiaute(*b);
    if (b->baseDados)
      for (const std::string& c : CodigosDe(*b)) Escolhe(*b, "Tipo " + c);
    for (const auto& t : b->tipos) Escolhe(*b, t.texto);
    for (const auto& i : b->itensProprios) Escolhe(*b, i.texto);
  }

  const std::string visto = saida_.str();
  std::ofstream(testsupport::TestFile("retrato_bancos.txt"), std::ios::binary) << visto;
  if (std::getenv("VELOR_REGRAVA")) GTEST_SKIP() << "written to " << testsupport::TestFile("retrato_bancos.txt");
  std::ifstream guardado(std::string(VELOR_SOURCE_DIR) + "/tests/modality/retrato_bancos.txt", std::ios::binary);
  ASSERT_TRUE(guardado) << "no record committed";
  std::stringstream esperado;
  esperado << guardado.rdbuf();
  // The first line that differs, with the case it belongs to.
  std::istringstream a(esperado.str()), v(visto);
  std::string la, lv, caso;
  for (int n = 1;; ++n) {
    const bool ha = static_cast<bool>(std::getline(a, la)), hv = static_cast<bool>(std::getline(v, lv));
    if (!ha && !hv) break;
    if (hv && lv.rfind("# ", 0) == 0) caso = lv;
    ASSERT_EQ(ha ? la : "(end)", hv ? lv : "(end)") << "line " << n << " of " << caso;
  }
}

}  // namespace
