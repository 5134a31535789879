// The payment-modality window opened on a title with 50 payment rows: the window built, the rows
// read, the first one shown for change (every showing step and the bank's rule tables) and one
// change of kind picked, then freed; against the same widgets built directly with Qt, the same
// statement through bare libpq and the same number of widgets shown and hidden by hand.
// Needs the test server: VELOR_TEST_PG="host=... port=..." (scripts/db start prints it).

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchDb.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Database.h"
#include "platform/data/HostHandle.h"
#include "platform/data/StatementObserver.h"
#include "platform/ui/Application.h"
#include "platform/ui/User.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/qt/QtPresenter.h"

namespace {

std::string g_server, g_dbname;
// Put together at each call because both globals are empty until main sets them.
std::string App() { return g_server + " user=velor_app dbname=" + g_dbname; }

// One title of a supplier with an account, 50 Banco do Brasil payment rows of one real each.
const char* kDados = R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice, cgc) VALUES (1, 'Matriz', 1, '11222333000181');
INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
INSERT INTO velor_fin.banco (codigo_banco, nome, leiaute_pagfor, remessa_pagamento_eletronico)
  VALUES (1, 'BANCO DO BRASIL', 'CNAB 240', 'S'), (341, 'ITAU', 'CNAB 240', 'S');
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, tipo_pessoa, cgc,
    codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente)
  VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 'J', '60701190000104', 341, 1234, '5', 98765, '4');
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
    data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
    codigo_indice, codigo_empresa_local, usuario_criacao, origem)
  VALUES (101, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP', 'D');
INSERT INTO velor_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar, valor,
    codigo_banco_modalidade, modalidade_pagamento, descricao_modalidade, codigo_banco_fornecedor)
  SELECT g, 101, 1, 1, '01', 'Crédito em Conta Corrente', 1 FROM generate_series(1, 50) g;
ANALYZE;
)SQL";

// No dialog is expected: one that comes means the run went wrong (a refused bank, a query the
// window cannot read). Say so and stop, instead of waiting on a dialog nobody answers.
class SemDialogos : public ui::qt::QtPresenter {
 public:
  // std::_Exit runs no destructors and never returns to main, so the steps main would take are
  // done here first: stderr is flushed and the database dropped. FORCE is needed because the
  // benchmark's own connection to that database is still open.
  ui::ModalResult MessageDialog(const ui::MessageRequest& r) override {
    std::fprintf(stderr, "bench_modalidade: unexpected dialog \"%s\": %s\n", r.Title.c_str(), r.Text.c_str());
    std::fflush(stderr);
    bench::RunSql(g_server + " user=velor_admin dbname=postgres", "DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
    std::_Exit(2);
  }
};

// The members are destroyed in reverse order, so the presenter, declared before app, outlives the
// application that was given its address. The handle likewise outlives the Database, which app
// owns.
struct Ambiente {
  PGconn* conn = nullptr;
  VelorHostDb handle{};
  SemDialogos presenter;
  ui::Application app;
  payables::TF_Titulo_Pagar* lista = nullptr;
  payables::TF_Titulo_Pagar_Detalhe* detalhe = nullptr;
  // The database gets its handle and the application its presenter before the first form is
  // created. The list's query is then opened on company 1 and title 101, the one title kDados
  // inserts.
  Ambiente() {
    conn = PQconnectdb(App().c_str());
    handle = VelorHostDb{"Default", conn};
    auto* db = new data::Database(&app);
    db->SetDatabaseName("Data_Base");
    db->SetHandle(&handle);
    app.SetPresenter(&presenter);
    lista = ui::CreateForm<payables::TF_Titulo_Pagar>(&app);
    // The global is set by hand so that code reaching the list through it finds the one built
    // here.
    payables::F_Titulo_Pagar = lista;
    detalhe = payables::F_Titulo_Pagar_Detalhe.get();
    data::Query& q = *lista->Q_TituloPagar;
    q.Close();
    q.ParamByName("EMPRESA").SetAsInteger(1);
    q.ParamByName("CHAVE").SetAsInteger(101);
    for (const char* p : {"ABERTO", "LIQUIDADO", "VENCIDO"}) q.ParamByName(p).SetAsString("S");
    q.Open();
  }
  ~Ambiente() { PQfinish(conn); }
};

// What the window's run sent for its rows, and the widgets it holds, for the yardstick.
std::string g_sqlLinhas;
// In parameter order; an empty optional is a null parameter.
std::vector<std::optional<std::string>> g_valoresLinhas;
// One control of the recorded window. In g_widgets a parent always comes before its children, so
// pai is smaller than the widget's own index; Constroi relies on this to find the parent already
// built.
struct Widget {
  int pai;  // index of the parent, -1 for the window
  enum Tipo { Painel, Paginas, Pagina, Rotulo, Edicao, Memo, Combo, Grupo, Caixa, Botao } tipo;
  std::string texto;
  int x, y, w, h;
  std::vector<std::string> itens;
};
std::vector<Widget> g_widgets;
int g_mudancas = 0;  // the controls one pick of kind changes

// The first cast that succeeds decides, so a class that derives from another in the list must be
// asked before it. Whatever matches none of them is recorded as a plain panel.
Widget::Tipo TipoDe(const ui::Control& c) {
  if (dynamic_cast<const ui::PageControl*>(&c)) return Widget::Paginas;
  if (dynamic_cast<const ui::TabSheet*>(&c)) return Widget::Pagina;
  if (dynamic_cast<const ui::CustomRadioGroup*>(&c)) return Widget::Grupo;
  if (dynamic_cast<const ui::CustomComboBox*>(&c)) return Widget::Combo;
  if (dynamic_cast<const ui::CustomMemo*>(&c)) return Widget::Memo;
  if (dynamic_cast<const ui::CustomEdit*>(&c)) return Widget::Edicao;
  if (dynamic_cast<const ui::CustomCheckBox*>(&c)) return Widget::Caixa;
  if (dynamic_cast<const ui::SpeedButton*>(&c)) return Widget::Botao;
  if (dynamic_cast<const ui::CustomLabel*>(&c)) return Widget::Rotulo;
  return Widget::Painel;
}

// Walks the control tree depth first, adding each control before its children. A panel directly on
// the window that holds one edit gives entry 0 with pai -1 and entry 1 with pai 0.
void Descreve(ui::WinControl& pai, int indice) {
  for (int i = 0; i < pai.ControlCount(); ++i) {
    ui::Control& c = *pai.Controls(i);
    // The buttons of a radio group are not recorded as widgets: the group carries their texts in
    // itens, and Constroi makes one radio button from each.
    if (dynamic_cast<ui::GroupButton*>(&c)) continue;
    Widget w{indice, TipoDe(c), c.Caption(), c.Left(), c.Top(), c.Width(), c.Height(), {}};
    if (auto* g = dynamic_cast<ui::CustomRadioGroup*>(&c)) w.itens = g->Items().Lines();
    if (auto* k = dynamic_cast<ui::CustomComboBox*>(&c)) w.itens = k->Items().Lines();
    g_widgets.push_back(w);
    // The entry is already in the vector, so its index is size - 1, and that is the parent the
    // children get. Groups are not entered, as their items are recorded above.
    if (auto* wc = dynamic_cast<ui::WinControl*>(&c); wc && w.tipo != Widget::Grupo)
      Descreve(*wc, static_cast<int>(g_widgets.size()) - 1);
  }
}

// A snapshot of every control's own visibility and enabling, to count what a pick changed.
std::map<const rtl::Component*, std::pair<bool, bool>> Estado(ui::Form& f) {
  // Goes through the components the form owns, not the tree of parents, so a control is found
  // however deeply it is nested.
  std::map<const rtl::Component*, std::pair<bool, bool>> m;
  for (int i = 0; i < f.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<ui::Control*>(f.Components(i))) {
      bool v = c->Visible();
      // For a page the flag of its tab is taken instead of Visible, so what counts is whether the
      // pick showed or hid the tab.
      if (auto* t = dynamic_cast<ui::TabSheet*>(c)) v = t->TabVisible();
      m[c] = {v, c->Enabled()};
    }
  return m;
}

// The environment is built once per call and is not timed; creating, filling, showing, changing
// and freeing the window all are. It also records the statement, the widgets and the number of
// changes that BM_QtDiretoComLibpq repeats, so it has to run first.
void BM_JanelaModalidade(benchmark::State& state) {
  Ambiente amb;
  ui::User user;
  for (auto _ : state) {
    // Keeps the last server statement sent for the modality rows, with its parameters. The values
    // are cleared each time so that those of an earlier iteration do not pile up. The observer is
    // taken off right after the opening, so the later steps run without it.
    data::SetStatementObserver([&](const data::StatementEvent& e) {
      if (e.systemText.find("TITULO_PAGAR_MODALIDADE M") == std::string::npos || e.pgStatements.empty()) return;
      g_sqlLinhas = e.pgStatements.back();
      g_valoresLinhas.clear();
      for (const data::StatementParam& p : e.params) g_valoresLinhas.push_back(p.wire);
    });
    auto* w = ui::CreateForm<modality::TF_Titulo_Pagar_Detalhe_Modalidade>(amb.detalhe, *amb.detalhe);
    data::Query& m = *amb.detalhe->Q_Titulo_Modalidade;
    // Closed and opened again in each iteration, so that the rows are really read from the server
    // every time.
    m.Close();
    m.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsInteger(101);
    m.Open();
    data::SetStatementObserver({});
    // The row is put into edit state before the window shows, which makes it a showing for change.
    // The Cancel below drops the pick, so nothing is posted and the next iteration starts from the
    // same data.
    m.Edit();
    w->Show();
    QCoreApplication::processEvents();
    // What a pick changes is counted once, on the first window: the snapshot is the benchmark's, not the window's.
    std::map<const rtl::Component*, std::pair<bool, bool>> antes;
    // An empty g_widgets means nothing has been recorded yet. Being global, it also holds across
    // the repeated calls the library makes while it looks for an iteration count. Descreve fills
    // it, so it must stay after the second check and the count.
    if (g_widgets.empty()) antes = Estado(*w);
    user.Choose(*w->dbFormaLancamento, "Tributo - DARF Simples");
    QCoreApplication::processEvents();
    if (g_widgets.empty()) {
      auto depois = Estado(*w);
      // Visibility and enabling are compared as a pair, so a control that changed in both adds
      // one, not two.
      for (const auto& [c, e] : antes) g_mudancas += depois[c] != e;
      // Runs after the pick, so the captions and items recorded are those the window has with the
      // new kind chosen.
      Descreve(*w, -1);
    }
    w->Hide();
    m.Cancel();
    w->Free();
    // processEvents does not deliver deferred deletions when no event loop is running. Sending
    // them here makes any destruction still pending part of the iteration that caused it, and
    // keeps old widgets from piling up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["rows"] = amb.detalhe->Q_Titulo_Modalidade->RecordCount();
  state.counters["widgets"] = static_cast<double>(g_widgets.size());
  state.counters["changed_by_pick"] = g_mudancas;
}

// Rebuilds the recorded widgets under top. feitos grows in step with g_widgets, so the index in
// pai finds the parent in it. Parents own what is built, so deleting top frees everything.
QWidget* Constroi(QWidget* top) {
  std::vector<QWidget*> feitos;
  for (const Widget& d : g_widgets) {
    QWidget* pai = d.pai < 0 ? top : feitos[static_cast<size_t>(d.pai)];
    QWidget* w = nullptr;
    switch (d.tipo) {
      case Widget::Paginas: w = new QTabWidget(pai); break;
      case Widget::Pagina: {
        // Made without a parent because addTab takes the page over; only when the recorded parent
        // is not a tab widget is the parent set by hand.
        w = new QWidget();
        if (auto* t = qobject_cast<QTabWidget*>(pai)) t->addTab(w, QString::fromStdString(d.texto));
        else w->setParent(pai);
        break;
      }
      case Widget::Rotulo: w = new QLabel(QString::fromStdString(d.texto), pai); break;
      case Widget::Edicao: w = new QLineEdit(pai); break;
      case Widget::Memo: w = new QTextEdit(pai); break;
      case Widget::Combo: {
        auto* c = new QComboBox(pai);
        for (const std::string& i : d.itens) c->addItem(QString::fromStdString(i));
        w = c;
        break;
      }
      case Widget::Grupo: {
        auto* g = new QGroupBox(QString::fromStdString(d.texto), pai);
        int y = 16;
        for (const std::string& i : d.itens) {
          // The texts become buttons 17 pixels apart from y = 16, so the third one sits at y = 50.
          auto* r = new QRadioButton(QString::fromStdString(i), g);
          r->move(8, y);
          y += 17;
        }
        w = g;
        break;
      }
      case Widget::Caixa: w = new QCheckBox(QString::fromStdString(d.texto), pai); break;
      case Widget::Botao: w = new QToolButton(pai); break;
      case Widget::Painel: w = new QWidget(pai); break;
    }
    // Pages are left out because the tab widget sets the size of its own pages.
    if (d.tipo != Widget::Pagina) w->setGeometry(d.x, d.y, d.w, d.h);
    feitos.push_back(w);
  }
  return feitos.empty() ? nullptr : feitos.front();
}

// Draws on what BM_JanelaModalidade left in the globals and fails with a message if that is
// missing, as when a filter selects this benchmark alone.
void BM_QtDiretoComLibpq(benchmark::State& state) {
  if (g_widgets.empty() || g_sqlLinhas.empty())
    return state.SkipWithError("run together with BM_JanelaModalidade (it records the window and the statement)");
  PGconn* conn = PQconnectdb(App().c_str());
  // Must come before the recorded statement, whose unqualified names are looked up in these
  // schemas in this order.
  PQexec(conn, "SET search_path = compat_oracle, compat, oracle, pg_catalog, public");
  int linhas = 0;
  for (auto _ : state) {
    std::vector<const char*> v;
    // The pointers refer to the strings in g_valoresLinhas, which stay unchanged during the loop;
    // a null pointer sends SQL NULL.
    for (auto& x : g_valoresLinhas) v.push_back(x ? x->c_str() : nullptr);
    PGresult* r = PQexecParams(conn, g_sqlLinhas.c_str(), static_cast<int>(v.size()), nullptr, v.data(), nullptr,
                               nullptr, 0);
    linhas = PQntuples(r);
    auto* top = new QWidget();
    top->resize(900, 640);
    Constroi(top);
    // The first row's texts into the edits, as the data controls show them.
    auto edits = top->findChildren<QLineEdit*>();
    // The columns are used in rotation when there are more edits than fields: with 20 columns,
    // edit 23 shows column 3.
    for (int i = 0; i < static_cast<int>(edits.size()); ++i)
      edits[i]->setText(QString::fromUtf8(PQgetvalue(r, 0, i % PQnfields(r))));
    top->show();
    QCoreApplication::processEvents();
    auto todos = top->findChildren<QWidget*>();
    // Flips the first g_mudancas widgets found, not the ones the pick changed: only the amount of
    // work is matched. The second bound stops the loop if there are fewer widgets than changes.
    for (int i = 0; i < g_mudancas && i < static_cast<int>(todos.size()); ++i) todos[i]->setVisible(!todos[i]->isVisible());
    QCoreApplication::processEvents();
    PQclear(r);
    delete top;
  }
  PQfinish(conn);
  state.counters["rows"] = linhas;
  state.counters["widgets"] = static_cast<double>(g_widgets.size());
}

}  // namespace

// The order of these two lines matters: benchmarks run as registered, and the second needs what
// the first records.
BENCHMARK(BM_JanelaModalidade)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtDiretoComLibpq)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const char* server = std::getenv("VELOR_TEST_PG");
  if (!server || !*server) {
    std::printf("bench_modalidade: VELOR_TEST_PG is not set (start the test server with scripts/db start); skipped\n");
    return 0;
  }
  // Has to be set before QApplication is constructed, which is when Qt chooses its platform
  // plugin. A value already in the environment is kept, so the windows can still be watched on a
  // screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  g_server = server;
  g_dbname = "bench_mod_" + std::to_string(getpid());
  const std::string admin = g_server + " user=velor_admin dbname=postgres";
  if (!bench::RunSql(admin, "CREATE DATABASE " + g_dbname + " TEMPLATE velor_template")) return 1;
  if (!bench::RunSql(g_server + " user=velor_admin dbname=" + g_dbname, kDados)) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The database is named after this process, so the drop touches no other run; FORCE ends
  // sessions still open on it.
  bench::RunSql(admin, "DROP DATABASE IF EXISTS " + g_dbname + " WITH (FORCE)");
  return 0;
}
