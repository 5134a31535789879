// The listings a list window prints and the preview they are shown in: the run-time layout of one
// header and one data text per grid column, the landscape turn and dropped columns, the PDF that
// reaches paper, and the preview's page box, buttons, keys and zoom.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "forms/C_EntryGrid2.h"
#include "forms/C_Listagem.h"
#include "forms/C_Preview.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/report/Render.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/DireitosTest.h"
#include "tests/support/TestFiles.h"

namespace {

using formstest::DireitosTest;

// Creates the Qt application once per process and returns at once if one exists, since Qt allows a
// single instance. It is never deleted and serves all later tests. argc and argv are static
// because Qt keeps referring to them as long as the application lives.
void GuiApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_forms";
  static char* argv[] = {name, nullptr};
  // Must come before the constructor, which picks the platform plugin. A platform set by the
  // person running the tests is respected.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(argc, argv);
}

// Runs a shell command and returns its standard output. The result is empty when the command
// cannot be started, and the exit status is not reported, so callers judge by the text.
std::string Executa(const std::string& comando) {
  std::string saida;
  if (FILE* p = popen(comando.c_str(), "r")) {
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) saida.append(buf.data(), n);
    pclose(p);
  }
  return saida;
}

// A number, a text and a date, so that alignment can be checked per kind of column. The 120 rows
// are enough to need more than one page.
const char* const kSql =
    "SELECT g AS NUMERO, 'Linha ' || g AS NOME, DATE '2024-01-01' + g AS DATA FROM generate_series(1, 120) g";

// A list window of the "2" family over 120 rows.
class TF_Linhas : public forms::TF_EntryGrid2 {
 public:
  // Builds the window's query, source and grid in code, all owned by the window. The caption set
  // here is what the printed title "Listagem Linhas" ends with.
  explicit TF_Linhas(rtl::Component* owner) : TF_EntryGrid2(owner) {
    SetName("F_Linhas");
    SetCaption("Linhas");
    Q_Linhas = new data::Query(this);
    Q_Linhas->SetDatabaseName("Data_Base");
    Q_Linhas->SetSQL(kSql);
    DS_Linhas = new data::DataSource(this);
    DS_Linhas->SetDataSet(Q_Linhas);
    G_Linhas = new ui::DBGrid(this);
    G_Linhas->SetName("G_Linhas");
    G_Linhas->SetParent(this);
    G_Linhas->SetDataSource(DS_Linhas);
    // The base class knows only these two pointers, so they must be set for its print button to
    // find the rows and columns.
    MainTable = Q_Linhas;
    Grid = G_Linhas;
  }
  data::Query* Q_Linhas;
  data::DataSource* DS_Linhas;
  ui::DBGrid* G_Linhas;
};

class Listagem : public DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    GuiApp();
    Direitos(0, 0, 0);
    // The logo source is shared beyond this fixture, so the current one is kept and put back in
    // TearDown. The tests run with one that returns no image.
    logotipo = forms::LogotipoRelatorio();
    forms::LogotipoRelatorio() = [] { return std::string(); };
    forms::ExecutaListagem() = forms::MostraListagem;
    q = new data::Query(&app);
    q->SetDatabaseName("Data_Base");
    q->SetSQL(kSql);
    ds = new data::DataSource(&app);
    ds->SetDataSet(q);
    q->Open();
    grid = new ui::DBGrid(&app);
    grid->SetDataSource(ds);
  }
  void TearDown() override {
    forms::LogotipoRelatorio() = logotipo;
    DireitosTest::TearDown();
  }
  // Replaces all columns of the shared grid, so a test can call it again for each case without
  // columns left from the one before.
  void Colunas(std::vector<std::pair<const char*, int>> larguras) {
    grid->ClearColumns();
    for (auto [campo, largura] : larguras) grid->AddColumn(campo).SetWidth(largura);
  }
  // Reads the headings in print order. The cast holds only while the header band contains nothing
  // but labels.
  static std::vector<std::string> Titulos(forms::ListagemBase& l) {
    std::vector<std::string> t;
    for (const auto& i : l.ColumnHeaderBand1->Items()) t.push_back(static_cast<report::Label&>(*i).text);
    return t;
  }
  // Item positions are in millimetres; 96 / 25.4 turns them back into the 96-per-inch units of the
  // expected values. An item at about 82.29 mm gives 311. Rounding absorbs the conversion error.
  static std::vector<int> Esquerdas(forms::ListagemBase& l) {
    std::vector<int> t;
    for (const auto& i : l.DetailBand1->Items()) t.push_back(static_cast<int>(std::lround(i->left * 96 / 25.4)));
    return t;
  }
  forms::FonteLogotipo logotipo;
  data::Query* q;
  data::DataSource* ds;
  ui::DBGrid* grid;
};

TEST_F(Listagem, ColumnsFitPortraitTurnThePageOrAreLeftOut) {
  struct Caso {
    const char* what;
    std::vector<std::pair<const char*, int>> colunas;
    bool paisagem;
    std::vector<std::string> titulos;
    std::vector<int> esquerdas;  // in points
  };
  // Columns start at 1 and are 10 apart: 1 + 300 + 10 = 311, then 311 + 300 + 10 = 621. In the
  // last case the 1200-wide column takes no room, so DATA starts at 311, where NOME would have
  // been. The page is still turned, although the columns that remain would fit portrait.
  const Caso casos[] = {
      {"two columns fit a portrait page", {{"NUMERO", 300}, {"NOME", 300}}, false, {"NUMERO", "NOME"}, {1, 311}},
      {"one column too many turns the page", {{"NUMERO", 300}, {"NOME", 300}, {"DATA", 200}}, true,
       {"NUMERO", "NOME", "DATA"}, {1, 311, 621}},
      {"a column wider than landscape is skipped, the next one prints in its place",
       {{"NUMERO", 300}, {"NOME", 1200}, {"DATA", 100}}, true, {"NUMERO", "DATA"}, {1, 311}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    Colunas(c.colunas);
    // A new listing for each case, because building one adds items to its bands and can turn its
    // page.
    forms::TF_Listagem l;
    // Read before the report is built, to measure how far the turn to landscape moves this label.
    // In portrait it must not move at all.
    const double rodape = l.QRLabel6->left;
    l.CriaRelatorio(*grid);
    EXPECT_EQ(l.QuickRep1.page.orientation == report::Orientation::Landscape, c.paisagem);
    EXPECT_EQ(Titulos(l), c.titulos);
    EXPECT_EQ(Esquerdas(l), c.esquerdas);
    EXPECT_NEAR(l.QRLabel6->left - rodape, c.paisagem ? forms::Pontos(328) : 0, 1e-9);
    for (const auto& i : l.ColumnHeaderBand1->Items()) EXPECT_TRUE(static_cast<report::Label&>(*i).font.bold);
  }
}

// Compares the two listing classes over the same grid, with one column hidden and one centred,
// then a banded view and a grid with nothing in it.
TEST_F(Listagem, WhichColumnsPrintAndHowTheyAlign) {
  Colunas({{"NUMERO", 80}, {"NOME", 150}, {"DATA", 90}});
  grid->Columns(1).SetVisible(false);
  grid->Columns(2).SetAlignment(ui::Alignment::Center);
  forms::TF_Listagem l;
  l.CriaRelatorio(*grid);
  EXPECT_EQ(Titulos(l), (std::vector<std::string>{"NUMERO", "DATA"}));
  // Index 1 is DATA here, as the hidden NOME got no item. Its alignment comes from the grid
  // column.
  EXPECT_EQ(static_cast<report::TextItem&>(*l.DetailBand1->Items()[1]).align, report::HAlign::Center);

  forms::TF_Listagem5 l5;
  l5.CriaRelatorio(*grid);
  EXPECT_EQ(Titulos(l5), (std::vector<std::string>{"NUMERO", "NOME", "DATA"})) << "hidden grid columns print";
  auto alinhamentos = [](forms::ListagemBase& l) {
    std::vector<report::HAlign> a;
    for (const auto& i : l.DetailBand1->Items()) a.push_back(static_cast<report::TextItem&>(*i).align);
    return a;
  };
  using report::HAlign;
  // DATA is centred in the grid but prints left, so this class does not take the column's
  // alignment as the other one does.
  EXPECT_EQ(alinhamentos(l5), (std::vector<HAlign>{HAlign::Right, HAlign::Left, HAlign::Left}));

  auto* gridCx = new ui::cxGrid(&app);
  auto* banded = new ui::cxGridDBBandedTableView(&app);
  gridCx->AddView(banded);
  banded->DataController().SetDataSource(ds);
  for (const char* f : {"NUMERO", "NOME", "DATA"}) banded->AddColumn(f, f).SetWidth(100);
  // Hiding a column of the view does drop it from the print, unlike a hidden column of the plain
  // grid above.
  banded->Columns(0)->SetVisible(false);
  forms::TF_Listagem5 lb;
  lb.CriaRelatorio(*banded);
  EXPECT_EQ(Titulos(lb), (std::vector<std::string>{"NOME", "DATA"})) << "a banded view prints its visible columns";
  EXPECT_EQ(alinhamentos(lb), (std::vector<HAlign>{HAlign::Right, HAlign::Right})) << "texts of a view align right";
  EXPECT_NEAR(lb.QRBand2->height, forms::Pontos(66), 1e-9);
  EXPECT_EQ(lb.QuickRep1.title, "Visualização");

  forms::TF_Listagem semDados;
  // This grid has neither columns nor a data source; building from it must end quietly with an
  // empty header.
  ui::DBGrid vazio(&app);
  semDados.CriaRelatorio(vazio);
  EXPECT_TRUE(semDados.ColumnHeaderBand1->Items().empty());
}

TEST_F(Listagem, TheLogoIsLoadedOncePerReportAndAFailureIsIgnored) {
  int cargas = 0;
  // Counts before throwing, so a failed attempt is counted too. The lambda refers to a local of
  // this test, which is why TearDown has to put the former source back.
  forms::LogotipoRelatorio() = [&]() -> std::string {
    ++cargas;
    throw rtl::Exception("sem logotipo");
  };
  Colunas({{"NUMERO", 80}});
  forms::TF_Listagem5 l;
  l.CriaRelatorio(*grid);
  const report::Document d = l.QuickRep1.Prepare();
  l.QuickRep1.Prepare();
  // Several pages and a second Prepare still ask for the logo once: a failure is remembered and
  // not tried again.
  EXPECT_EQ(cargas, 1);
  EXPECT_GT(d.PageCount(), 1);
  EXPECT_TRUE(l.QRImage1->bytes.empty());
}

// Checks the file with the external tools pdfinfo and pdftotext, which must be installed, so the
// result does not rest on the report code's own reading.
TEST_F(Listagem, ThePrintedListingReadsBackFromThePdf) {
  Colunas({{"NUMERO", 300}, {"NOME", 300}, {"DATA", 200}});
  forms::TF_Listagem l;
  l.CriaRelatorio(*grid);
  // Set between building and preparing, as Prepare is what fixes the texts into pages.
  l.QRLabel1->text = "Listagem Linhas";
  const std::string pdf = testsupport::TestFile("listagem.pdf");
  const report::Document doc = l.QuickRep1.Prepare();
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const std::string info = Executa("pdfinfo '" + pdf + "'");
  // The line break in the pattern makes the count exact: without it, 3 would also match 30.
  EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +" + std::to_string(doc.PageCount()) + "\n"))) << info;
  EXPECT_GT(doc.PageCount(), 1);
  // A4 is 595 x 842 points, so the larger figure first means the page was really turned and not
  // just laid out wider.
  EXPECT_NE(info.find("Page size:       842 x 595 pts"), std::string::npos) << "landscape A4\n" << info;
  const std::string texto = Executa("pdftotext -layout '" + pdf + "' -");
  // "Linha 120" is the last row, which shows that the print did not stop early. The accented words
  // check that the text's encoding survives in the PDF.
  for (const char* t : {"Listagem Linhas", "Emissão:", "Página:", "NUMERO", "Linha 1", "Linha 120"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  // Set the variable to keep the PDF and look at it after a run.
  if (!getenv("VELOR_KEEP_TEST_FILES")) std::filesystem::remove(pdf);
}

// The list window's "Imprime" shows the listing in the preview; the person pages through it.
TEST_F(Listagem, TheListWindowPrintsIntoThePreview) {
  auto* w = ui::CreateForm<TF_Linhas>(&app);
  w->Show();
  // The click further down needs an enabled button, so it is enabled here regardless of the state
  // the window opened in.
  w->B_Print->SetEnabled(true);
  // Filled inside the preview and checked after it closes. It stays 0 if the preview never opened,
  // so the last check fails in that case too.
  int paginas = 0;
  presenter.ExpectModal("F_Preview", [&](ui::Form& f) {
    auto& p = static_cast<forms::TF_Preview&>(f);
    paginas = p.Viewer.PageCount();
    EXPECT_EQ(p.Geracoes, 1);
    EXPECT_EQ(p.ZivudiComboBox1->Text(), "Página Inteira");
    EXPECT_EQ(p.NumEdit1->Text(), "1");
    EXPECT_TRUE(p.NumEdit1->Focused());
    EXPECT_EQ(p.L_Status->Caption(), "Página 1 de " + std::to_string(paginas));
    EXPECT_NE(p.Viewer.Document().pages[0].PlainText().find("Listagem Linhas"), std::string::npos);
    user.Key(p, "Esc");
  });
  user.Click(*w->B_Print);
  EXPECT_GT(paginas, 1);
}

TEST_F(Listagem, PreviewPageBoxButtonsKeysAndZoom) {
  report::Report r;
  // The report is given the address of this source, so the source has to stay alive until Execute
  // returns. Its 150 rows of height 6 fill several pages, which the page tests rely on.
  report::MemorySource fonte({"N"});
  for (int i = 1; i <= 150; ++i) fonte.AddRow({rtl::Variant(i)});
  r.SetSource(&fonte);
  r.AddBand(report::BandKind::Detail, 6).AddDataText("N", 0, 0, 30, 5, "N");
  auto* p = ui::CreateForm<forms::TF_Preview>(&app);
  presenter.ExpectModal("F_Preview", [&](ui::Form&) {
    ui::NumEdit& box = *p->NumEdit1;
    forms::ppViewer& v = p->Viewer;
    ASSERT_GE(v.PageCount(), 3);
    EXPECT_EQ(box.Text(), "1");
    user.Click(*p->B_Proxima);
    EXPECT_EQ(box.Text(), "2");
    user.Click(*p->B_Ultima);
    EXPECT_EQ(v.AbsolutePageNo(), v.PageCount());
    // Back to the first page, because the key table below assumes it starts there.
    user.Click(*p->B_Primeira);
    struct Tecla {
      const char* key;
      int pagina;
      bool fundo;  // scrolled to the bottom of the page
    };
    // The keys build on each other. PgDn first scrolls within page 1, End reaches its bottom, and
    // only from there does PgDn go to page 2. PgUp from the top of page 2 returns to the bottom of
    // page 1, not its top.
    const Tecla teclas[] = {
        {"PgDn", 1, false},     {"End", 1, true},   {"PgDn", 2, false}, {"PgUp", 1, true},
        {"Ctrl+End", v.PageCount(), false}, {"Ctrl+Home", 1, false}, {"Down", 1, false},
    };
    for (const Tecla& t : teclas) {
      SCOPED_TRACE(t.key);
      user.Key(box, t.key);
      EXPECT_EQ(v.AbsolutePageNo(), t.pagina);
      EXPECT_EQ(box.Text(), std::to_string(t.pagina));
      // Only a true value is checked; false says nothing about the scroll position.
      if (t.fundo) {
        EXPECT_EQ(v.VertPosition(), v.VertRange());
      }
    }
    // Down is the last key and follows Ctrl+Home, so the position started at the top and any value
    // above 0 comes from that one step.
    EXPECT_GT(v.VertPosition(), 0) << "Down scrolls one step";
    // A page outside the report goes to the last one; Enter goes there without a beep.
    const int beeps = presenter.Beeps();
    // Selecting first makes the typed digits replace the page number shown instead of adding to
    // it.
    box.SelectAll();
    user.TypeKeys(box, "99");
    user.Key(box, "Enter");
    EXPECT_EQ(v.AbsolutePageNo(), v.PageCount());
    EXPECT_EQ(box.Text(), std::to_string(v.PageCount()));
    EXPECT_EQ(presenter.Beeps(), beeps);
    // A zoom choice gives the focus back to the page box and lays nothing out again.
    user.Choose(*p->ZivudiComboBox1, "50%");
    EXPECT_EQ(v.ZoomPercentage(), 50);
    EXPECT_TRUE(box.Focused());
    // Still one generation after all the paging and the zoom, so the prepared pages were reused.
    EXPECT_EQ(p->Geracoes, 1);
    EXPECT_FALSE(p->Image_Pagina->PictureData().empty());
    user.Click(*p->B_Sair);
  });
  // Runs the script registered above and returns once B_Sair has closed the preview. The form is
  // released only after the last read of its counter.
  p->Execute(r);
  EXPECT_EQ(p->Geracoes, 1);
  p->Release();
}

// The page box's value is read as the box reads it, which never fails: a sign, letters or a decimal
// part go to a page of the report without a word, and no message names the box.
TEST_F(Listagem, PreviewPageBoxReadsAnyTextAsAPage) {
  report::Report r;
  report::MemorySource fonte({"N"});
  for (int i = 1; i <= 150; ++i) fonte.AddRow({rtl::Variant(i)});
  r.SetSource(&fonte);
  r.AddBand(report::BandKind::Detail, 6).AddDataText("N", 0, 0, 30, 5, "N");
  auto* p = ui::CreateForm<forms::TF_Preview>(&app);
  presenter.ExpectModal("F_Preview", [&](ui::Form&) {
    ui::NumEdit& box = *p->NumEdit1;
    forms::ppViewer& v = p->Viewer;
    ASSERT_GE(v.PageCount(), 3);
    // The expected pages show how text is read: "1,5" gives 1 as the decimal part is dropped, "2x"
    // gives 2 from its leading digits, and "1.000" is one thousand, past the end, so the last
    // page. Text without digits or with a minus goes to page 1, and twenty digits go to the last
    // page instead of overflowing. The second "3" moves away from page 1, so that "1,5" has to
    // move back.
    const struct {
      const char* texto;
      const char* tecla;
      int pagina;  // 0: the last one
    } casos[] = {
        {"3", "Enter", 3},   {"-5", "Enter", 1}, {"2", "Tab", 2},      {"abc", "Enter", 1}, {"3", "Enter", 3},
        {"1,5", "Enter", 1}, {"2x", "Tab", 2},   {"1.000", "Enter", 0}, {"", "Enter", 1},
        {"99999999999999999999", "Enter", 0},
    };
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(c.texto) + " " + c.tecla);
      // Tab leaves the box, so the next case has to take the focus again before typing.
      if (!box.Focused()) box.SetFocus();
      user.Type(box, c.texto);
      user.Key(box, c.tecla);
      EXPECT_EQ(v.AbsolutePageNo(), c.pagina ? c.pagina : v.PageCount());
      // Checked in each round, so that an unexpected message is reported under the text that
      // caused it.
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    }
    EXPECT_TRUE(presenter.Messages().empty());
    user.Click(*p->B_Sair);
  });
  p->Execute(r);
  p->Release();
}

}  // namespace
