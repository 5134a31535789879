// The payable-title list through a person's hands against the real server: which titles the
// status boxes, the company and the search show, and the rules a new title meets when it is saved,
// checked from a second connection.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "forms/C_Preview.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_PesquisaTitulosComSimilaridade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Ocorrencia.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"
#include "platform/data/Field.h"
#include "platform/report/Render.h"
#include "platform/report/TextMeasure.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/GridUser.h"
#include "platform/ui/forms/StoredForm.h"
#include "tests/forms/DireitosTest.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TextosDesenhados.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;
using payables::TF_Titulo_Pagar;

// Reports measure their text with the toolkit's fonts.
void GuiApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_payables";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(argc, argv);
}

class TituloPagar : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade;
      DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario;
      DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1), (2, 'Filial', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1), (2, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA'), (2, 'TIT', 'TÍTULO'), (3, 'NFS', 'NOTA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP'), (2, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1), (2, 'Inativo', 0);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'Aços', 'A', 1), (11, 'Fornecedor Parado', 'Parado', 'I', 1),
               (12, 'Entidade Inativa', 'EI', 'A', 2);
      -- 101 open, due ahead; 102 open, past due; 103 settled; 104 due today; 105 species not allowed;
      -- 106 of company 2; 107 created by another user.
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor,
          numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local,
          usuario_criacao, data_baixa, observacao)
      VALUES (101, 10, current_date + 10, 100, 'AB-1', 1, 1, 1, 1, 'VELOR_APP', NULL, repeat('x', 300)),
             (102, 10, current_date - 10, 250.5, 'AB-2', 2, 1, 1, 1, 'VELOR_APP', NULL, NULL),
             (103, 10, current_date - 20, 80, 'CD-3', 1, 1, 1, 1, 'VELOR_APP', current_date - 21, NULL),
             (104, 10, current_date, 90, 'CD-4', 1, 1, 1, 1, 'VELOR_APP', NULL, NULL),
             (105, 10, current_date + 5, 70, 'EF-5', 3, 1, 1, 1, 'VELOR_APP', NULL, NULL),
             (106, 10, current_date + 5, 60, 'EF-6', 1, 2, 1, 1, 'VELOR_APP', NULL, NULL),
             (107, 10, current_date + 5, 50, 'EF-7', 1, 1, 1, 1, 'OUTRO', NULL, NULL);
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
  }

  std::set<int> Chaves() {
    std::set<int> out;
    data::Query& q = *f->Q_TituloPagar;
    for (q.First(); !q.Eof(); q.Next()) out.insert(static_cast<int>(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat()));
    return out;
  }
  TF_Titulo_Pagar* f = nullptr;
};

TEST_F(TituloPagar, StatusBoxesCompanyAndSearchChooseTheTitles) {
  f->Show();
  struct Caso {
    const char* nome;
    bool abertos, liquidados, vencidos, pagfor;
    int empresa;          // the company combo's key
    int campo;            // search field, -1 none
    const char* operador;
    const char* texto;
    std::set<int> esperado;
  };
  const std::vector<Caso> casos = {
      {"open, not yet due (today included)", true, false, false, false, 0, -1, "", "", {101, 104, 106}},
      {"past due only", false, false, true, false, 0, -1, "", "", {102}},
      {"open and past due", true, false, true, false, 0, -1, "", "", {101, 102, 104, 106}},
      {"settled", false, true, false, false, 0, -1, "", "", {103}},
      {"everything", true, true, true, false, 0, -1, "", "", {101, 102, 103, 104, 106}},
      {"nothing ticked is everything", false, false, false, false, 0, -1, "", "", {101, 102, 103, 104, 106}},
      {"one company", true, true, true, false, 2, -1, "", "", {106}},
      {"number containing, upper-cased", true, true, true, false, 0, 0, "Contendo", "ab", {101, 102}},
      {"value at least", true, true, true, false, 0, 9, ">=", "100", {101, 102}},
      {"key equal", true, true, true, false, 0, 1, "=", "103", {103}},
      // The box drops the blanks around what was typed; blanks alone search for nothing.
      {"number containing, blanks around", true, true, true, false, 0, 0, "Contendo", "  ab  ", {101, 102}},
      {"key equal, blanks around", true, true, true, false, 0, 1, "=", " 103 ", {103}},
      {"blanks alone", true, true, true, false, 0, 1, "=", "   ", {101, 102, 103, 104, 106}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    f->CheckBox1->SetChecked(c.abertos);
    f->CheckBox2->SetChecked(c.liquidados);
    f->CheckBox3->SetChecked(c.vencidos);
    f->CheckBox4->SetChecked(c.pagfor);
    f->Combo_Empresa->SetKeyValue(rtl::Variant(c.empresa));
    if (c.campo >= 0) {
      user.Choose(*f->ComboBox1, f->ComboBox1->Items()[c.campo]);
      user.Choose(*f->ComboBox2, c.operador);
    }
    user.Type(*f->Word_Search, c.texto);
    user.Click(*f->B_Pesquisa);
    EXPECT_EQ(Chaves(), c.esperado);
  }
  // The open title's computed columns.
  user.Type(*f->Word_Search, "");
  user.Click(*f->B_Pesquisa);
  ASSERT_TRUE(f->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", rtl::Variant(101)));
  EXPECT_EQ(f->Q_TituloPagar->FieldByName("SITUACAO").AsString(), "Pendente");
  EXPECT_EQ(f->Q_TituloPagar->FieldByName("RAZAO_SOCIAL_FORNECEDOR").AsString(), "Aços Paulista Ltda");
  EXPECT_EQ(f->Q_TituloPagar->FieldByName("OBSERVACAO").AsString().size(), 255u);
  EXPECT_EQ(f->Q_TituloPagar->FieldByName("RETORNO").AsString(), "0");
}

// The grid draws past-due open titles in red, other open ones in blue, settled ones as the grid's
// default, the focused cell in white; the "PagFor" column carries the not-returned glyph.
TEST_F(TituloPagar, TheGridColoursTitlesByDueDateAndSettlementAndDrawsThePagForGlyph) {
  f->Show();
  for (ui::CheckBox* c : {f->CheckBox1, f->CheckBox2, f->CheckBox3}) c->SetChecked(true);
  user.Click(*f->B_Pesquisa);
  ui::DBGrid& g = *f->DBGrid1;
  auto linha = [&](int chave) {
    for (int r = 0; r < g.RowCount(); ++r)
      if (g.CellValue(r, 1).AsInteger() == chave) return r;
    ADD_FAILURE() << "no row for " << chave;
    return 0;
  };
  const struct {
    int chave;
    ui::Color cor;
  } casos[] = {{101, ui::clBlue}, {102, ui::clRed}, {103, ui::clDefault}, {104, ui::clBlue}, {106, ui::clBlue}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.chave);
    const int r = linha(c.chave);
    for (int col : {0, 5, 10}) {
      EXPECT_EQ(g.CellDrawing(r, col).FontColor, c.cor);
    }
    EXPECT_EQ(g.CellDrawing(r, 0).Glyph, nullptr);
    const ui::DBGridCellDrawing pagfor = g.CellDrawing(r, 10);
    EXPECT_EQ(pagfor.Glyph, f->Image1);
    EXPECT_EQ(pagfor.GlyphLeft, 14);
    EXPECT_EQ(pagfor.GlyphTop, 2);
  }
  // Focused, the grid's selected cell turns white; the row's other cells keep the title's colour.
  ui::GridUser().SelectRow(g, linha(102) + 1);
  ASSERT_TRUE(g.Focused());
  EXPECT_EQ(g.CellDrawing(linha(102), g.SelectedIndex()).FontColor, ui::clWhite);
  EXPECT_EQ(g.CellDrawing(linha(102), g.SelectedIndex() == 0 ? 1 : 0).FontColor, ui::clRed);
}

// "Imprime" shows the listing of the titles found in the preview: the status boxes and the company of
// the search in its header, one line per title, the totals, the user and the print time in the
// footer; read back from the PDF that the preview's pages make.
TEST_F(TituloPagar, ImprimeShowsTheListingOfTheTitlesFound) {
  GuiApp();
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor_pago = 12.25, data_emissao = DATE '2024-03-05' "
             "WHERE sequencial_titulo_pagar = 102");
  f->Show();
  ui::GridUser().Choose(*f->Combo_Empresa, "( 01) Matriz");
  user.Click(*f->CheckBox3);  // "Abertos" and "Vencidos": the open titles, due or not
  user.Click(*f->B_Pesquisa);
  ASSERT_EQ(Chaves(), (std::set<int>{101, 102, 104}));
  rtl::Currency aberto, atualizado;
  data::Query& q = *f->Q_TituloPagar;
  for (q.First(); !q.Eof(); q.Next()) {
    aberto += q.FieldByName("VALOR_ABERTO").AsCurrency();
    atualizado += q.FieldByName("VALOR_ATUALIZADO").AsCurrency();
  }
  q.First();

  report::Document doc;
  presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
    doc = static_cast<forms::TF_Preview&>(w).Viewer.Document();
    user.Key(w, "Esc");
  });
  user.Click(*f->B_Print);
  ASSERT_TRUE(presenter.Verify());
  ASSERT_EQ(doc.PageCount(), 1);
  const report::Page& pagina = doc.pages[0];
  // The marks of the status boxes follow the window's: "Abertos" and "Vencidos" ticked.
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(pagina.RunsOf("ppMarca" + std::to_string(i)).size(), i == 1 || i == 3 ? 1u : 0u) << i;
  EXPECT_EQ(q.RecNo(), 1);  // the list stays where it was

  const std::string pdf = testsupport::TestFile("titulos.pdf");
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(lido.code, 0) << lido.output;
  const std::string& t = lido.output;
  for (const std::string& esperado :
       {std::string("Listagem de Títulos a Pagar"), std::string("Abertos"), std::string("Liquidados"),
        std::string("PagFor"), std::string("Usuário: VELOR_APP"), std::string("Página 1 de 1"),
        std::string("Velor ERP - Financeiro")})
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
  // The company's caption and its value are two texts: the gap between them is the layout's.
  EXPECT_TRUE(std::regex_search(t, std::regex("Empresa: +\\( 01\\) Matriz"))) << t;
  EXPECT_TRUE(std::regex_search(t, std::regex("Emp\\. +Chave +Esp\\. +Número +Favorecido +Emissão +Vencimento +"
                                              "Vr\\. Original +Vr\\. Aberto +Vr\\. Atualizado +Vr\\.Pago")))
      << t;
  // One line per title, its amounts as "##,##0.00".
  EXPECT_TRUE(std::regex_search(t, std::regex("1 +102 +TIT +AB-2 +Aços Paulista Ltda +05/03/2024 +\\S+ +250,50 .* 12,25")))
      << t;
  for (const char* linha : {"1 +101 +DUP +AB-1 +Aços Paulista Ltda", "1 +104 +DUP +CD-4"})
    EXPECT_TRUE(std::regex_search(t, std::regex(linha))) << linha << "\n" << t;
  const std::string totais = "Total +440,50 +" + report::FormatValue(rtl::Variant(aberto), "##,##0.00") + " +" +
                             report::FormatValue(rtl::Variant(atualizado), "##,##0.00") + " +12,25";
  EXPECT_TRUE(std::regex_search(t, std::regex(totais))) << totais << "\n" << t;
  // The print time in the session's formats: day first, as every date of the module.
  std::smatch quando;
  ASSERT_TRUE(std::regex_search(t, quando, std::regex("Emissão: +(\\d\\d/\\d\\d/\\d{4}) \\d\\d:\\d\\d:\\d\\d"))) << t;
  EXPECT_EQ(quando[1].str(), rtl::DateToStr(rtl::Date()));
  EXPECT_EQ(quando[1].str(), rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
  if (!getenv("VELOR_KEEP_TEST_FILES")) std::filesystem::remove(pdf);
}

// A listing line never runs into its neighbour: a long name is cut at its column's edge, clear of
// the next column, and a 13-digit amount (the largest the title holds) prints whole, smaller, inside
// its column, its total as well.
TEST_F(TituloPagar, TheListingCutsLongNamesAndPrintsLargeAmountsWhole) {
  GuiApp();
  Exec(conn, "UPDATE velor_mat.fornecedor SET razao_social = 'Metalúrgica Ipiranga Ltda - Filial Centro Industrial' "
             "WHERE codigo_fornecedor = (SELECT codigo_fornecedor FROM velor_fin.titulo_pagar "
             "WHERE sequencial_titulo_pagar = 102)");
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 9999999999999.99, data_emissao = DATE '2024-12-05' "
             "WHERE sequencial_titulo_pagar = 102");
  f->Show();
  ui::GridUser().Choose(*f->Combo_Empresa, "( 01) Matriz");
  user.Click(*f->CheckBox3);
  user.Click(*f->B_Pesquisa);
  report::Document doc;
  presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
    doc = static_cast<forms::TF_Preview&>(w).Viewer.Document();
    user.Key(w, "Esc");
  });
  user.Click(*f->B_Print);
  ASSERT_TRUE(presenter.Verify());
  ASSERT_EQ(doc.PageCount(), 1);
  const report::TextMeasurer& medida = report::QtMeasurer();
  std::vector<std::vector<const report::TextRun*>> linhas;  // the detail and summary lines, left to right
  for (const report::TextRun& r : doc.pages[0].texts) {
    if (r.band != report::BandKind::Detail && r.band != report::BandKind::Summary) continue;
    auto linha = std::find_if(linhas.begin(), linhas.end(),
                              [&](const auto& l) { return std::abs(l.front()->rect.top - r.rect.top) < 0.5; });
    if (linha == linhas.end()) linhas.push_back({&r});
    else linha->push_back(&r);
  }
  ASSERT_GE(linhas.size(), 2u);
  bool viuValor = false;
  for (auto& l : linhas) {
    std::sort(l.begin(), l.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
    for (size_t i = 0; i < l.size(); ++i) {
      SCOPED_TRACE(l[i]->item + " \"" + l[i]->text + "\"");
      EXPECT_LE(medida.Width(l[i]->text, l[i]->font), l[i]->rect.width + 1e-6) << "the text stays inside its column";
      if (i + 1 < l.size()) {
        EXPECT_GE(l[i + 1]->rect.left - l[i]->rect.Right(), 1.0) << "a gap before the next";
      }
      if (l[i]->item == "ppDBVALOR" && l[i]->text == "9.999.999.999.999,99") viuValor = true;
    }
  }
  EXPECT_TRUE(viuValor) << "the 13-digit amount prints whole";
  const report::TextRun* nome = nullptr;
  for (const report::TextRun* r : doc.pages[0].RunsOf("ppDBRAZAO_SOCIAL_FORNECEDOR"))
    if (r->text.rfind("Metalúrgica", 0) == 0) nome = r;
  ASSERT_NE(nome, nullptr);
  EXPECT_LT(nome->text.size(), std::string("Metalúrgica Ipiranga Ltda - Filial Centro Industrial").size()) << nome->text;

  EXPECT_TRUE(report::RenderPageImage(doc, 0, 150).save(QString::fromStdString(testsupport::TestFile("titulos_largos.png"))));
  const std::string pdf = testsupport::TestFile("titulos_largos.pdf");
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(lido.code, 0) << lido.output;
  EXPECT_TRUE(std::regex_search(lido.output, std::regex(nome->text + " +05/12/2024 +\\S+ +9\\.999\\.999\\.999\\.999,99 ")))
      << lido.output;
  if (!getenv("VELOR_KEEP_TEST_FILES")) std::filesystem::remove(pdf);
}

// Totals of tens of trillions with cents are the server's own sums of the listed amounts, to the
// cent, and print whole: on the page, in the preview's drawing at every zoom, and in the PDF.
TEST_F(TituloPagar, TheListingsTotalsOfTensOfTrillionsAreExactAndDrawnWhole) {
  GuiApp();
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = CASE sequencial_titulo_pagar WHEN 101 THEN 9999999999999.99"
             " WHEN 102 THEN 7777777777777.77 ELSE 3333333333333.35 END WHERE sequencial_titulo_pagar IN (101, 102, 104)");
  f->Show();
  ui::GridUser().Choose(*f->Combo_Empresa, "( 01) Matriz");
  user.Click(*f->CheckBox3);
  user.Click(*f->B_Pesquisa);
  ASSERT_EQ(Chaves(), (std::set<int>{101, 102, 104}));
  report::Document doc;
  presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
    doc = static_cast<forms::TF_Preview&>(w).Viewer.Document();
    user.Key(w, "Esc");
  });
  user.Click(*f->B_Print);
  ASSERT_TRUE(presenter.Verify());
  ASSERT_EQ(doc.PageCount(), 1);
  const report::Page& p = doc.pages[0];
  data::Query& q = *f->Q_TituloPagar;
  std::string linhaTotal = "Total";
  for (const char* campo : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO"}) {
    SCOPED_TRACE(campo);
    std::string parcelas;
    for (q.First(); !q.Eof(); q.Next()) {
      const data::Field& valor = q.FieldByName(campo);  // a fixed-point field holds a currency exactly
      parcelas += (parcelas.empty() ? "" : " + ") +
                  (valor.ExactText().empty() ? valor.AsCurrency().ToCanonical() : valor.ExactText());
    }
    const std::string soma = Scalar(conn, "SELECT (" + parcelas + ")::text");
    const std::string total = report::FormatValue(rtl::Variant::FromDecimal(soma), "##,##0.00");
    ASSERT_GE(total.size(), 20u) << total;
    EXPECT_EQ(p.RunsOf(std::string("ppTotal") + campo).at(0)->text, total);
    for (int dpi = 24; dpi <= 200; ++dpi) {
      int achados = 0;
      for (const testsupport::TextoDesenhado& d : testsupport::TextosDesenhados(doc, 0, dpi))
        if (d.text == total) {
          ++achados;
          EXPECT_TRUE(d.Inteiro()) << "cut at " << dpi << " dpi: glyphs " << d.glyphs.left() << ".." << d.glyphs.right()
                                   << ", clip " << d.clip.left() << ".." << d.clip.right();
        }
      EXPECT_GE(achados, 1) << dpi << " dpi";  // the open and updated totals of unpaid titles are their value's
    }
    linhaTotal += " +" + std::regex_replace(total, std::regex("\\."), "\\.");
  }
  q.First();
  EXPECT_TRUE(report::RenderPageImage(doc, 0, 96).save(QString::fromStdString(testsupport::TestFile("totais.png"))));
  const std::string pdf = testsupport::TestFile("totais.pdf");
  ASSERT_TRUE(report::SavePdf(doc, pdf));
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
  ASSERT_EQ(lido.code, 0) << lido.output;
  EXPECT_TRUE(std::regex_search(lido.output, std::regex(linhaTotal))) << linhaTotal << "\n" << lido.output;
}

// Letting the mouse go on the grid, after dragging any title edge or clicking a row, puts the
// "PagFor" column back to its width; the other columns keep what the person gave them.
TEST_F(TituloPagar, ReleasingTheMouseOnTheGridKeepsThePagForColumnNarrow) {
  f->Show();
  user.Click(*f->B_Pesquisa);
  ui::DBGrid& g = *f->DBGrid1;
  ASSERT_EQ(g.Columns(10).TitleCaption(), "PagFor");
  ui::GridUser gu;
  gu.ResizeColumn(g, "Favorecido", 320);
  EXPECT_EQ(g.Columns(5).Width(), 320);
  EXPECT_EQ(g.Columns(10).Width(), 40);
  gu.ResizeColumn(g, "PagFor", 150);
  EXPECT_EQ(g.Columns(10).Width(), 40);
  EXPECT_EQ(g.Columns(5).Width(), 320);
  g.Columns(10).SetWidth(90);  // as a saved layout could leave it
  gu.SelectRow(g, 1);
  EXPECT_EQ(g.Columns(10).Width(), 40);
}

TEST_F(TituloPagar, OnlyOwnTitlesWhenTheEmployeeRowSaysSo) {
  Exec(conn, "INSERT INTO velor_rh.funcionario (id_funcionario, username, visualizar_titulo_pagar) "
             "VALUES (1, 'VELOR_APP', 1)");
  f->Show();
  f->CheckBox1->SetChecked(true);
  f->CheckBox3->SetChecked(true);
  user.Click(*f->B_Pesquisa);
  EXPECT_TRUE(Chaves().count(107));
  Exec(conn, "UPDATE velor_rh.funcionario SET visualizar_titulo_pagar = 0");
  user.Click(*f->B_Pesquisa);
  EXPECT_FALSE(Chaves().count(107));
  EXPECT_TRUE(Chaves().count(101));
}

TEST_F(TituloPagar, StatusBoxesInterplay) {
  f->CheckBox2->SetChecked(true);
  f->CheckBox4->SetChecked(true);
  EXPECT_TRUE(f->CheckBox1->Checked());
  EXPECT_TRUE(f->CheckBox3->Checked());
  EXPECT_FALSE(f->CheckBox2->Checked());
  f->CheckBox2->SetChecked(true);
  EXPECT_FALSE(f->CheckBox4->Checked());
}

TEST_F(TituloPagar, ANewTitleIsRefusedWithTheRuleThatFailsAndNothingIsWritten) {
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  struct Caso {
    const char* nome;
    std::function<void(data::Query&)> prepara;
    ui::MsgDlgType tipo;
    const char* mensagem;
    ui::WinControl* foco;
  };
  const std::vector<Caso> casos = {
      {"no supplier", [](data::Query& q) { q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear(); },
       ui::MsgDlgType::Error, "Fornecedor inexistente ou inativo!", nullptr},
      {"species code without a row", [](data::Query& q) { q.FieldByName("CODIGO_ESPECIE").SetAsString("ZZZ"); },
       ui::MsgDlgType::Error, "Espécie de título não permitida para o usuário! Por favor, verifique!", d->DBEdit15},
      {"species not allowed", [](data::Query& q) { q.FieldByName("CODIGO_ESPECIE").SetAsString("NFS"); },
       ui::MsgDlgType::Error, "Espécie de título não permitida para o usuário! Por favor, verifique!", d->DBEdit15},
      {"inactive supplier", [](data::Query& q) { q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(11); },
       ui::MsgDlgType::Error, "ATENÇÃO: Este fornecedor está inativo !", nullptr},
      {"inactive entity", [](data::Query& q) { q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(12); },
       ui::MsgDlgType::Error,
       "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", nullptr},
      {"enrolment not a number", [](data::Query& q) {
         q.FieldByName("ORIGEM").SetAsString("C");
         q.FieldByName("DOCUMENTO").SetAsString("12a");
       },
       ui::MsgDlgType::Error, "A matrícula informada não pertence a mesma empresa do título!", nullptr},
      {"contract missing", [](data::Query& q) { q.FieldByName("ORIGEM").SetAsString("T"); },
       ui::MsgDlgType::Warning, "É necessário informar o contrato !", nullptr},
      {"discount without limit date", [](data::Query& q) { q.FieldByName("DESCONTO").SetAsInteger(5); },
       ui::MsgDlgType::Error,
       "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, "
       "verifique!",
       d->DBDateEdit4},
      {"a value of zero", [](data::Query& q) { q.FieldByName("VALOR").SetAsInteger(0); }, ui::MsgDlgType::Error,
       payables::kMsgValorTitulo, d->DBEdit7},
      {"a negative value", [](data::Query& q) { q.FieldByName("VALOR").SetAsFloat(-100); }, ui::MsgDlgType::Error,
       payables::kMsgValorTitulo, d->DBEdit7},
      {"the number of an invoice already entered for the supplier, species and company",
       [](data::Query& q) { q.FieldByName("NUMERO_TITULO").SetAsString("NF 77001"); }, ui::MsgDlgType::Warning,
       payables::kMsgTituloMesmoNumero, nullptr},
  };
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor, "
             "numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, origem) "
             "VALUES (9001, 10, current_date + 30, 10, 'NF 77001', 1, 1, 1, 1, 'D')");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& q = *f->Q_TituloPagar;
      EXPECT_EQ(q.FieldByName("CODIGO_ESPECIE").AsString(), "DUP") << "the preferred species";
      EXPECT_EQ(q.FieldByName("ORIGEM").AsString(), "D");
      EXPECT_EQ(q.FieldByName("CODIGO_EMPRESA_LOCAL").AsString(), "1");
      q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
      q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
      q.FieldByName("NUMERO_TITULO").SetAsString("NOVO-1");
      q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
      q.FieldByName("VALOR").SetAsInteger(500);
      c.prepara(q);
      presenter.ExpectMessage(c.tipo, c.mensagem);
      user.Click(*d->B_Grava);
      EXPECT_EQ(q.State(), data::DataSetState::Insert) << "the record stays in edit";
      if (c.foco) {
        EXPECT_EQ(d->ActiveControl(), c.foco);
      }
      EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo IN ('NOVO-1', "
                                   "'NF 77001') AND sequencial_titulo_pagar <> 9001"),
                "0");
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    user.Click(*f->B_Novo);
  }
  // A sound title is written, with its defaults.
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    data::Query& q = *f->Q_TituloPagar;
    q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
    q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
    q.FieldByName("NUMERO_TITULO").SetAsString("NOVO-1");
    q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
    q.FieldByName("VALOR").SetAsInteger(500);
    user.Click(*d->B_Grava);
  });
  user.Click(*f->B_Novo);
  EXPECT_EQ(OtherSessionScalar("SELECT origem || '/' || modalidade_pagamento || '/' || sequencial_especie_titulo || '/' || "
                  "numero_titulo_banco || '/' || abatimento FROM velor_fin.titulo_pagar WHERE numero_titulo = 'NOVO-1'"),
            "D/00/1/./0.00");
}

// A title number loses its blanks around as it is typed, and is compared without them with the
// supplier's other titles of the species and company, also with numbers stored with blanks before:
// a number pasted with a trailing blank does not book the invoice twice. A mark no one sees (a
// zero-width blank, a soft hyphen, a direction mark, a word joiner, a byte-order mark) is no part of
// the number, a blank of any width is a blank and a full-width letter its plain letter, however the
// number came in and also in numbers stored so before.
TEST_F(TituloPagar, ATitleNumberLosesItsBlanksAndAnInvoiceIsNotBookedTwice) {
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor, "
             "numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, origem) "
             "VALUES (9001, 10, current_date + 30, 10, 'NF 79103', 1, 1, 1, 1, 'D'), "
             "(9002, 10, current_date + 30, 10, '  NF 79200 ', 1, 1, 1, 1, 'D'), "
             "(9003, 10, current_date + 30, 10, 'NF 79\u200B4\u00AD00\u200F', 1, 1, 1, 1, 'D')");
  enum Via { Digitado, Colado, PeloCampo };  // PeloCampo: set on the field, without the box's exit
  const struct Caso {
    const char* digitado;
    Via via;
    const char* mostrado;    // the box after its exit
    const char* mensagem;    // nullptr: saved
  } casos[] = {
      {" NF 79103 ", Digitado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"NF 79103 ", Digitado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"  NF 79103", PeloCampo, nullptr, payables::kMsgTituloMesmoNumero},
      {"NF 79200", Digitado, "NF 79200", payables::kMsgTituloMesmoNumero},  // stored with blanks
      {"   ", Digitado, "", "Numero do Titulo Precisa Ser Preenchido !"},
      {" NF 79300 ", Digitado, "NF 79300", nullptr},
      {" NF 79301  ", PeloCampo, nullptr, nullptr},
      // Zero-width blank, soft hyphen, right-to-left mark, word joiner, byte-order mark.
      {"NF 791\u200B03", Digitado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"NF 791\u00AD03", Colado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"\u200FNF 79103", PeloCampo, nullptr, payables::kMsgTituloMesmoNumero},
      {"NF\u2060 79103", Colado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"\uFEFFNF 79103", Digitado, "NF 79103", payables::kMsgTituloMesmoNumero},
      // A non-breaking blank, a figure blank, the ideographic blank; full-width letters and digits.
      {"NF\u00A079103", Colado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"NF\u2007\u200779103", Digitado, "NF  79103", payables::kMsgTituloMesmoNumero},
      {"NF\u300079103", PeloCampo, nullptr, payables::kMsgTituloMesmoNumero},
      {"\uFF2E\uFF26 \uFF17\uFF19\uFF11\uFF10\uFF13", Colado, "NF 79103", payables::kMsgTituloMesmoNumero},
      {"nf 79400", Digitado, "nf 79400", payables::kMsgTituloMesmoNumero},  // stored with marks
      {"NF\u200B 79302\u00AD", Colado, "NF 79302", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.digitado + "\"");
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& q = *f->Q_TituloPagar;
      q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
      q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
      q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
      q.FieldByName("VALOR").SetAsInteger(500);
      if (c.via == PeloCampo) {
        q.FieldByName("NUMERO_TITULO").SetAsString(c.digitado);
      } else {
        if (c.via == Colado) {
          user.Focus(*d->DBEdit1);
          ui::Clipboard().SetAsText(c.digitado);
          d->DBEdit1->PasteFromClipboard();
        } else {
          user.Type(*d->DBEdit1, c.digitado);
        }
        user.Key(*d->DBEdit1, "Tab");
        EXPECT_EQ(q.FieldByName("NUMERO_TITULO").AsString(), c.mostrado);
      }
      if (!c.mensagem) {
        user.Click(*d->B_Grava);
        EXPECT_TRUE(presenter.Verify());
        return;
      }
      presenter.ExpectMessage(c.mensagem == payables::kMsgTituloMesmoNumero ? ui::MsgDlgType::Warning
                                                                            : ui::MsgDlgType::Error,
                              c.mensagem);
      user.Click(*d->B_Grava);
      EXPECT_EQ(q.State(), data::DataSetState::Insert) << "the record stays in edit";
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    user.Click(*f->B_Novo);
  }
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg('[' || numero_titulo || ']', ' ' ORDER BY trim(numero_titulo)) "
                               "FROM velor_fin.titulo_pagar WHERE codigo_fornecedor = 10 AND numero_titulo LIKE '%NF%'"),
            "[NF 79103] [  NF 79200 ] [NF 79300] [NF 79301] [NF 79302] [NF 79\u200B4\u00AD00\u200F]");
}

// The save asks for the user's right to the title's company and, apart from it, to its local
// company: either one the user may not use refuses the title.
TEST_F(TituloPagar, TheSaveChecksTheRightToTheCompanyAndToTheLocalCompany) {
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  const struct Caso {
    const char* nome;
    int empresa, local;
    const char* permitidas;  // the user's companies
    const char* mensagem;    // nullptr: saved
  } casos[] = {
      {"a local company the user may not use", 1, 2, "1", "Local de Cobrança não permitido para este usuário! "},
      {"a company the user may not use", 2, 1, "1", "Empresa não permitida para este usuário! "},
      {"both the user's", 1, 2, "1, 2", nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Exec(conn, std::string("DELETE FROM velor.usuario_empresa; INSERT INTO velor.usuario_empresa SELECT "
                           "upper(session_user), unnest(ARRAY[") + c.permitidas + "])");
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& q = *f->Q_TituloPagar;
      q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
      q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
      q.FieldByName("NUMERO_TITULO").SetAsString("EMP-1");
      q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
      q.FieldByName("VALOR").SetAsInteger(500);
      q.FieldByName("CODIGO_EMPRESA").SetAsInteger(c.empresa);
      q.FieldByName("CODIGO_EMPRESA_LOCAL").SetAsInteger(c.local);
      if (c.mensagem) presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      user.Click(*d->B_Grava);
      EXPECT_TRUE(presenter.Verify());
      if (!c.mensagem) return;
      EXPECT_EQ(q.State(), data::DataSetState::Insert) << "the record stays in edit";
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    user.Click(*f->B_Novo);
    EXPECT_EQ(OtherSessionScalar("SELECT coalesce(string_agg(codigo_empresa || '/' || codigo_empresa_local, ' '), '-')"
                    " FROM velor_fin.titulo_pagar WHERE numero_titulo = 'EMP-1'"),
              c.mensagem ? "-" : "1/2");
  }
  Exec(conn, "DELETE FROM velor.usuario_empresa");
}

// An issue date typed on a new title of other expenses must lie within the allowed days back from
// today: the first allowed day goes, the day before it does not.
TEST_F(TituloPagar, TheIssueDateWindowTakesItsFirstDayAndRefusesTheDayBefore) {
  Exec(conn, "INSERT INTO velor_fis.parametro_contabil (nome, valor_n) VALUES ('p$dias_emissao_titulo_avulso', 5)");
  f->hojeFixo = rtl::EncodeDate(2026, 3, 10);
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  const std::string recusa = "Data de Emissão não permitida!\r Informe uma data entre 05/03/2026 e 10/03/2026";
  const struct Caso {
    const char* emissao;
    bool aceita;
  } casos[] = {{"04/03/2026", false}, {"11/03/2026", false}, {"05/03/2026", true}, {"10/03/2026", true}};
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.emissao);
    const std::string numero = "EMI-" + std::to_string(++n);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& q = *f->Q_TituloPagar;
      EXPECT_TRUE(d->DBDateEdit1->Enabled()) << "the issue date may be typed";
      q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
      q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
      q.FieldByName("NUMERO_TITULO").SetAsString(numero);
      q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::EncodeDate(2026, 4, 30));
      q.FieldByName("VALOR").SetAsInteger(500);
      user.Type(*d->DBDateEdit1, c.emissao);
      user.Key(*d->DBDateEdit1, "Tab");
      if (!c.aceita) presenter.ExpectMessage(ui::MsgDlgType::Warning, recusa);
      user.Click(*d->B_Grava);
      EXPECT_TRUE(presenter.Verify());
      if (c.aceita) return;
      EXPECT_EQ(q.State(), data::DataSetState::Insert) << "the record stays in edit";
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    user.Click(*f->B_Novo);
    EXPECT_EQ(OtherSessionScalar("SELECT coalesce(string_agg(to_char(data_emissao, 'DD/MM/YYYY'), ' '), '-')"
                    " FROM velor_fin.titulo_pagar WHERE numero_titulo = '" + numero + "'"),
              c.aceita ? c.emissao : "-");
  }
  Exec(conn, "DELETE FROM velor_fis.parametro_contabil");
}

// The list reads in key order, also after a title was rewritten elsewhere; a title saved from the
// list shows its new updated value at once and keeps its place.
TEST_F(TituloPagar, TheListIsInKeyOrderAndASavedTitleShowsItsNewValuesInItsPlace) {
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET observacao = 'reescrito' WHERE sequencial_titulo_pagar IN (101, 102)");
  f->Show();
  f->CheckBox3->SetChecked(true);
  user.Click(*f->B_Pesquisa);
  data::Query& q = *f->Q_TituloPagar;
  auto ordem = [&] {
    std::vector<int> out;
    for (q.First(); !q.Eof(); q.Next()) out.push_back(static_cast<int>(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsFloat()));
    return out;
  };
  EXPECT_EQ(ordem(), (std::vector<int>{101, 102, 104, 106}));
  ASSERT_TRUE(q.Locate("SEQUENCIAL_TITULO_PAGAR", rtl::Variant(102)));
  const int linha = q.RecNo();
  EXPECT_EQ(q.FieldByName("VALOR_ATUALIZADO").AsString(), "250,5");
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    user.Type(*d->DBEdit12, "10,00");
    user.Key(*d->DBEdit12, "Tab");
    user.Click(*d->B_Grava);
  });
  user.Click(*f->B_Altera);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
  EXPECT_EQ(OtherSessionScalar("SELECT valor_juros FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 102"), "10.00");
  EXPECT_EQ(q.RecNo(), linha);
  EXPECT_EQ(q.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsString(), "102");
  EXPECT_EQ(q.FieldByName("VALOR_ATUALIZADO").AsString(), "260,5");
  EXPECT_FALSE(q.UpdatesPending());
  EXPECT_EQ(ordem(), (std::vector<int>{101, 102, 104, 106}));
}

TEST_F(TituloPagar, AnUnchangedLongNoteIsNotCutOnSave) {
  f->Show();
  ASSERT_TRUE(f->Q_TituloPagar->Locate("SEQUENCIAL_TITULO_PAGAR", rtl::Variant(101)));
  data::Query& q = *f->Q_TituloPagar;
  q.Edit();
  q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
  q.FieldByName("NUMERO_TITULO").SetAsString("AB-1X");
  q.Post();
  q.ApplyUpdates();
  q.CommitUpdates();
  EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo || ':' || length(observacao) FROM velor_fin.titulo_pagar "
                  "WHERE sequencial_titulo_pagar = 101"),
            "AB-1X:300");
}

TEST_F(TituloPagar, TheHolderOfATitleTheUserMayNotSeeIsEmptyAndTakesNoNewRecord) {
  // As the DDA window uses it: never shown, opened on one title.
  titulos_teste::PosicionaLista(*f, 105, 1);
  data::Query& q = *f->Q_TituloPagar;
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_THROW(q.Edit(), rtl::Exception);
  EXPECT_NE(q.State(), data::DataSetState::Insert);
  q.Close();
  q.ParamByName("CHAVE").SetAsInteger(103);
  q.Open();
  EXPECT_EQ(Chaves(), std::set<int>{103}) << "a single title ignores the status boxes";
}

}  // namespace

namespace {

TEST(TituloPagarCores, OverdueRedOpenBlueSettledDefault) {
  const double hoje = 46000;
  struct Caso {
    const char* nome;
    rtl::Variant baixa, vencimento;
    ui::Color cor;
  } casos[] = {
      {"due yesterday, open", rtl::Variant::Null(), rtl::Variant::FromDate(hoje - 1), ui::clRed},
      {"due today, open: not yet past due", rtl::Variant::Null(), rtl::Variant::FromDate(hoje), ui::clBlue},
      {"due tomorrow, open", rtl::Variant::Null(), rtl::Variant::FromDate(hoje + 1), ui::clBlue},
      {"past due but settled", rtl::Variant::FromDate(hoje - 3), rtl::Variant::FromDate(hoje - 5), 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(TF_Titulo_Pagar::CorDoTitulo(c.baixa, c.vencimento, hoje + 0.75), c.cor);
  }
}

}  // namespace

namespace ui {
extern const StoredFormTable velor_payables_forms;
}

namespace {

// Every stored form of the title windows is loaded by its window (a fault in a file fails here).
TEST_F(TituloPagar, EveryStoredFormOfTheTitleWindowsIsLoaded) {
  // The list built the title windows it holds; the similarity search is created by its caller.
  ui::CreateForm<payables::TF_PesquisaTitulosComSimilaridade>(&app)->Free();
  ui::CreateForm<payables::TF_Titulo_Pagar_Ocorrencia>(&app)->Free();  // the note viewer, made per click
  // The invoice page's windows, made per click.
  ui::CreateForm<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(&app)->Free();
  ui::CreateForm<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(&app)->Free();
  // The edit window creates its instalment generator when its button is first used.
  ui::CreateForm<payables::TF_GerarParcelasContasPagar>(&app, nullptr)->Free();
  for (int i = 0; i < ui::velor_payables_forms.count; ++i)
    EXPECT_GT(ui::StoredFormLoads(*ui::velor_payables_forms.forms[i]), 0)
        << ui::velor_payables_forms.forms[i]->path << " was loaded by no window";
}

}  // namespace

namespace {

// One invoice whatever the letter case or the width of its blanks: a number typed in another case,
// with two blanks or with a tab (a paste from a spreadsheet) where a title of the supplier, species
// and company has one blank is refused with the duplicate message, also against a number stored so
// before; a tab is kept as a blank, and the case and the blanks typed are kept.
TEST_F(TituloPagar, ATitleNumberIsOneInvoiceWhateverItsCaseAndBlanksAndNoTabIsStored) {
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor, "
             "numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, origem) "
             "VALUES (9001, 10, current_date + 30, 10, 'NF 7T81', 1, 1, 1, 1, 'D'), "
             "(9002, 10, current_date + 30, 10, E'nf \\t 8t82  b', 1, 1, 1, 1, 'D')");
  const struct Caso {
    const char* digitado;
    bool peloCampo;        // set on the field, without the box's exit
    const char* guardado;  // nullptr: refused as the same invoice
  } casos[] = {
      {"NF  7T81", false, nullptr},
      {"NF\t7T81", false, nullptr},
      {"nf 7t81", false, nullptr},
      {" Nf \t 7t81 ", true, nullptr},
      {"NF 8T82 B", false, nullptr},  // stored before in another case, with a tab and two blanks
      {"NF 7T81", false, nullptr},
      {"nf  8t82\tb", true, nullptr},
      {"NF\t9T83", false, "NF 9T83"},
      {"nf\t\t9t84 ", true, "nf  9t84"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.digitado + "\"");
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      data::Query& q = *f->Q_TituloPagar;
      q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
      q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
      q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
      q.FieldByName("VALOR").SetAsInteger(500);
      if (c.peloCampo) {
        q.FieldByName("NUMERO_TITULO").SetAsString(c.digitado);
      } else {
        user.Type(*d->DBEdit1, c.digitado);
        user.Key(*d->DBEdit1, "Tab");
      }
      if (c.guardado) {
        user.Click(*d->B_Grava);
        EXPECT_TRUE(presenter.Verify());
        return;
      }
      presenter.ExpectMessage(ui::MsgDlgType::Warning, payables::kMsgTituloMesmoNumero);
      user.Click(*d->B_Grava);
      EXPECT_EQ(q.State(), data::DataSetState::Insert) << "the record stays in edit";
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    user.Click(*f->B_Novo);
  }
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg('[' || replace(numero_titulo, chr(9), '<tab>') || ']', ' ' "
                               "ORDER BY translate(upper(numero_titulo), ' ' || chr(9), '')) FROM velor_fin.titulo_pagar WHERE codigo_fornecedor = 10 "
                               "AND upper(numero_titulo) LIKE 'NF%'"),
            "[NF 7T81] [nf <tab> 8t82  b] [NF 9T83] [nf  9t84]");
}

// A stored title whose number differs from another title's of the supplier, species and company only
// by blanks around, its letter case or the width of its blanks is that title's own number: opened and
// saved as it is or so retyped, it is not renamed and saves (without the blanks around). Renamed to
// the other's number it is refused.
TEST_F(TituloPagar, AStoredNumberRetypedInItsOwnCaseOrBlanksIsNoRenaming) {
  Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor, "
             "numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, origem, "
             "usuario_criacao) VALUES (9100, 10, current_date + 30, 10, 'NF 1', 1, 1, 1, 1, 'D', 'VELOR_APP')");
  const struct Caso {
    const char* guardado;  // the stored title's number
    const char* digitado;  // nullptr: opened and saved as it is
    const char* depois;    // nullptr: refused as the other title's number
  } casos[] = {
      {" NF 1 ", nullptr, "NF 1"},
      {"nf  1", nullptr, "nf  1"},
      {"NF 1 ", "nf 1", "nf 1"},
      {" nf\t1", "NF  1", "NF  1"},
      {"NF 2", "nf 1", nullptr},
  };
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string("\"") + c.guardado + "\"");
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 9101");
    Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, "
               "valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, "
               "origem, usuario_criacao) VALUES (9101, 10, current_date + 30, 20, E'" +
                   rtl::ReplaceAll(c.guardado, "\t", "\\t") + "', 1, 1, 1, 1, 'D', 'VELOR_APP')");
    titulos_teste::PosicionaLista(*f, 9101);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      if (c.digitado) {
        user.Type(*d->DBEdit1, c.digitado);
        user.Key(*d->DBEdit1, "Tab");
      }
      if (c.depois) {
        user.Click(*d->B_Grava);
        EXPECT_TRUE(presenter.Verify());
        return;
      }
      presenter.ExpectMessage(ui::MsgDlgType::Warning, payables::kMsgTituloMesmoNumero);
      user.Click(*d->B_Grava);
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      d->SetModalResult(ui::mrCancel);
    });
    f->B_AlteraClick(f->B_Altera);
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    EXPECT_EQ(OtherSessionScalar("SELECT numero_titulo FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 9101"),
              c.depois ? c.depois : c.guardado);
  }
}

}  // namespace

namespace {

std::string DescontoPercentual(const std::string& desconto) {
  return "O Desconto do título (" + desconto + " %) não pode ser maior que 100 %! Por favor, verifique!";
}
std::string DescontoAcimaDoValor(const std::string& desconto, const std::string& valor) {
  return "O Desconto do título (" + desconto + ") não pode ser maior que o Valor do título (" + valor +
         ")! Por favor, verifique!";
}

// A discount of type "$" is never above the title's value, one of type "%" never above 100. Leaving
// the discount refuses one no type takes (the type is chosen after it); leaving the type refuses one
// its type does not take; the save refuses either, whichever of the value, the discount and its type
// came last. Each refusal puts the clerk back on the discount, and nothing is stored until it is right.
TEST_F(TituloPagar, ADiscountIsNeverAboveTheTitlesValueNorAHundredPercent) {
  f->Show();
  auto* d = payables::F_Titulo_Pagar_Detalhe.get();
  ASSERT_NE(d, nullptr);
  auto guardados = [&] {
    return OtherSessionScalar("SELECT coalesce(string_agg(numero_titulo || ':' || desconto || tipo_desconto, ' '), '-') "
                              "FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'DESC-%'");
  };
  auto sai = [&](ui::WinControl& caixa, const std::string& recusa) {
    if (!recusa.empty()) presenter.ExpectMessage(ui::MsgDlgType::Warning, recusa);
    user.Key(caixa, "Tab");
    EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    if (!recusa.empty()) {
      EXPECT_EQ(d->ActiveControl(), d->ZivudiDBCalcEdit4) << recusa;
    }
  };
  presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
    data::Query& q = *f->Q_TituloPagar;
    q.FieldByName("CODIGO_FORNECEDOR").SetAsInteger(10);
    q.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetAsString("Aços Paulista Ltda");
    q.FieldByName("NUMERO_TITULO").SetAsString("DESC-1");
    q.FieldByName("DATA_VENCIMENTO").SetAsDateTime(rtl::Date() + 30);
    q.FieldByName("DATA_DESCONTO").SetAsDateTime(rtl::Date() + 10);
    user.Type(*d->DBEdit7, "1.000,00");
    user.Key(*d->DBEdit7, "Tab");
    user.Type(*d->ZivudiDBCalcEdit4, "1.500,00");  // of type "%", as a new title starts
    sai(*d->ZivudiDBCalcEdit4, DescontoPercentual("1.500,00"));
    user.Type(*d->ZivudiDBCalcEdit4, "150,00");
    sai(*d->ZivudiDBCalcEdit4, "");
    EXPECT_EQ(d->ActiveControl(), d->DBComboBox1) << "the type follows the discount";
    sai(*d->DBComboBox1, DescontoPercentual("150,00"));
    user.Choose(*d->DBComboBox1, "$");
    sai(*d->DBComboBox1, "");
    // The value lowered under the discount afterwards.
    user.Type(*d->DBEdit7, "100,00");
    user.Key(*d->DBEdit7, "Tab");
    presenter.ExpectMessage(ui::MsgDlgType::Warning, DescontoAcimaDoValor("150,00", "100,00"));
    user.Click(*d->B_Grava);
    EXPECT_EQ(d->ActiveControl(), d->ZivudiDBCalcEdit4);
    EXPECT_EQ(guardados(), "-");
    // Set without the boxes: the save still holds the type's bound.
    q.FieldByName("DESC_TIPO_DESCONTO").SetAsString("%");
    q.FieldByName("DESCONTO").SetAsString("100,01");
    presenter.ExpectMessage(ui::MsgDlgType::Warning, DescontoPercentual("100,01"));
    user.Click(*d->B_Grava);
    EXPECT_EQ(guardados(), "-");
    q.FieldByName("DESCONTO").SetAsString("100,00");
    user.Click(*d->B_Grava);
  });
  user.Click(*f->B_Novo);
  EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
  EXPECT_EQ(guardados(), "DESC-1:100.00P");
}

}  // namespace
