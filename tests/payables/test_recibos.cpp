// The payment receipts and the cheque request of the payable-title list through a person's hands
// against the real server: which receipts each layout prints for the titles selected, their
// amounts, words, references and copies in the page model, and the same read back from the PDF.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "forms/C_Preview.h"
#include "payables/U_Relatorio_Solicitacao_Cheque.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_DataPagamento.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/report/Printer.h"
#include "platform/report/Render.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/PrintDialogs.h"
#include "tests/forms/DireitosTest.h"
#include "tests/support/TestFiles.h"


namespace {

using payables::TF_Titulo_Pagar;
using testsupport::Exec;
using testsupport::Scalar;

void GuiApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_payables";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(argc, argv);
}

// A file of the running test, in a folder named after it.
std::string Temporario(const std::string& nome) {
  return testsupport::TestFile(nome);
}

class Recibos : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    GuiApp();
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_fin.pagamento_titulo; DELETE FROM velor_fin.movimento_bancario; DELETE FROM velor_fin.titulo_pagar;
      DELETE FROM velor_fin.conta_corrente; DELETE FROM velor_fin.agencia; DELETE FROM velor_mat.fornecedor;
      DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo; DELETE FROM velor_fin.parametros;
      DELETE FROM velor_rh.funcionario; DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice;
      DELETE FROM velor_fin.tipo_baixa;
      UPDATE velor.config_velor SET recibo_titulo_pagar = 1;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice, cgc, inscricao_estadual, endereco,
          numero, cidade, uf, cep, telefone, tipo_pessoa)
        VALUES (1, 'Matriz Comércio Ltda', 1, '11222333000181', '123456789', 'Rua das Flores', '10', 'Campinas', 'SP',
                '13010-000', '(19) 3232-1000', 'J');
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1);
      INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (237, 'BRADESCO') ON CONFLICT (codigo_banco) DO UPDATE SET nome = 'BRADESCO';
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, cgc, tipo_pessoa, situacao, id_entidade,
          codigo_banco, codigo_agencia, digito_agencia, conta_corrente_fornecedor, digito_conta_corrente, endereco, numero,
          cidade, uf, fone)
        VALUES (10, 'Aços Paulista Ltda', '11444777000161', 'J', 'A', 1, 237, 1234, '5', 998877, '0', 'Av. do Porto', '55',
                'Santos', 'SP', '(13) 3333-4444'),
               (11, 'Ferragens Sul', '12345678909', 'F', 'A', 1, NULL, NULL, NULL, NULL, NULL, 'Rua Dois', '2',
                'Curitiba', 'PR', NULL);
      INSERT INTO velor_fin.tipo_baixa (codigo_tipo_baixa, descricao, pagar, tipo)
        VALUES (1, 'PAGAMENTO', 1, 'B'), (29, 'DÉBITO EM CONTA', 1, 'D'), (5, 'COMPENSAÇÃO', 0, 'B');
      INSERT INTO velor_fin.agencia VALUES (1, 237, '1234', 'Centro');
      INSERT INTO velor_fin.conta_corrente VALUES (1, 1, '5555', 'Movimento', 1);
      INSERT INTO velor_fin.movimento_bancario VALUES (1, 1, DATE '2025-03-12', 'CH', 'CH-55', 1000),
          (2, 1, DATE '2025-03-12', 'DB', 'DB-7', 200), (3, 1, DATE '2025-03-12', 'CH', 'CH-56', 300);
      -- 101 settled on 12/03, 102 open with a part paid that day, both of supplier 10; 103 of supplier 11.
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento_original,
          data_vencimento, valor, valor_pago, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice,
          codigo_empresa_local, usuario_criacao, origem, data_baixa, observacao, multa, mora_diaria)
      VALUES (101, 10, DATE '2025-02-01', DATE '2025-03-10', DATE '2025-03-10', 1000, 1013, 'NF-1', 1, 1, 1, 1, 'VELOR_APP',
              'D', DATE '2025-03-12', 'aluguel de março', 5, 1.5),
             (102, 10, DATE '2025-02-05', DATE '2025-04-10', DATE '2025-04-10', 500, 200, 'NF-2', 1, 1, 1, 1, 'VELOR_APP',
              'D', NULL, NULL, 0, 0),
             (103, 11, DATE '2025-02-07', DATE '2025-03-12', DATE '2025-03-12', 300, 300, 'DP-9', 1, 1, 1, 1, 'VELOR_APP',
              'D', DATE '2025-03-12', NULL, 0, 0);
      INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, codigo_tipo_baixa,
          sequencial_movimento_bancario, moeda_pagamento, observacao)
        VALUES (101, DATE '2025-03-12', 1000, 1, 1, 1, 'pago no caixa'), (102, DATE '2025-03-12', 200, 29, 2, 1, NULL),
               (103, DATE '2025-03-12', 300, 1, 3, 1, NULL);
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    f->Show();
    for (ui::CheckBox* c : {f->CheckBox1, f->CheckBox2, f->CheckBox3}) c->SetChecked(true);
    user.Click(*f->B_Pesquisa);
  }

  void Layout(const char* valor) {
    Exec(conn, std::string("UPDATE velor.config_velor SET imprime_recibo_pagar = ") +
                   (*valor ? "'" + std::string(valor) + "'" : std::string("NULL")));
  }
  int Linha(int chave) {
    ui::DBGrid& g = *f->DBGrid1;
    for (int r = 0; r < g.RowCount(); ++r)
      if (g.CellValue(r, 1).AsInteger() == chave) return r;
    ADD_FAILURE() << "no row for " << chave;
    return 0;
  }
  // Picks the titles in the grid as a person does, the first by a click, the others with Ctrl; the
  // first stays the current title.
  void Seleciona(const std::vector<int>& chaves) {
    ui::DBGrid& g = *f->DBGrid1;
    grids.SelectRow(g, Linha(chaves.front()) + 1);
    for (size_t i = 1; i < chaves.size(); ++i) g.SelectRow(Linha(chaves[i]), true);
    f->Q_TituloPagar->SetRecNo(Linha(chaves.front()) + 1);
  }
  // "&Recibo", the preview's pages kept.
  report::Document Recibo(const std::function<void()>& antes = nullptr) {
    report::Document doc;
    if (antes) antes();
    presenter.ExpectModal("F_Preview", [&](ui::Form& w) {
      doc = static_cast<forms::TF_Preview&>(w).Viewer.Document();
      user.Key(w, "Esc");
    });
    user.Click(*f->B_Recibo);
    return doc;
  }
  // The date dialog of layouts C and D, accepted as it comes.
  void AceitaData(const char* esperada) {
    presenter.ExpectModal("F_Titulo_Pagar_DataPagamento", [=, this](ui::Form& w) {
      auto& d = static_cast<payables::TF_Titulo_Pagar_DataPagamento&>(w);
      EXPECT_EQ(d.data_pagamento->Text(), esperada);
      user.Click(*d.B_OK);
    });
  }
  std::string Pdf(const report::Document& doc, const std::string& nome) {
    const std::string pdf = Temporario(nome) + ".pdf";
    EXPECT_TRUE(report::SavePdf(doc, pdf));
    const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
    EXPECT_EQ(lido.code, 0) << lido.output;
    if (getenv("VELOR_KEEP_TEST_FILES")) {
      report::RenderPageImage(doc, 0, 96).save(QString::fromStdString(Temporario(nome) + ".png"));
    } else {
      std::filesystem::remove(pdf);
      std::error_code ec;
      std::filesystem::remove(std::filesystem::path(pdf).parent_path(), ec);  // only once empty
    }
    // The PDF's text as a reader gives it, with its typographic ligatures spelt out.
    std::string t = lido.output;
    for (const auto& [de, para] : {std::pair<std::string, std::string>{"ﬁ", "fi"}, {"ﬂ", "fl"}})
      for (size_t at = t.find(de); at != std::string::npos; at = t.find(de, at)) t.replace(at, de.size(), para);
    return t;
  }

  // The rebate occurrence kind (901), a number in its complement, as the rebates of layout F's movements.
  void Abatimento() {
    Exec(conn, "INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento, "
               "campo_modificacao, atualiza_titulo) VALUES (901, 'ABATIMENTO CONCEDIDO', 1, 'N', 'A', 1)");
  }

  TF_Titulo_Pagar* f = nullptr;
};

std::vector<std::string> Textos(const report::Page& p, const std::string& item) {
  std::vector<std::string> out;
  for (const report::TextRun* r : p.RunsOf(item)) out.push_back(r->text);
  return out;
}
std::string Junta(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& x : v) s += (s.empty() ? "" : " ") + x;
  return s;
}

TEST_F(Recibos, LayoutAIsOneReceiptPerTitleForAnEmptyOrUnknownSetting) {
  for (const char* valor : {"", "LAYOUT_Z"}) {
    SCOPED_TRACE(valor);
    Layout(valor);
    Seleciona({101, 103});
    const report::Document doc = Recibo();
    ASSERT_EQ(doc.PageCount(), 1) << "two receipts share a page";
    const report::Page& p = doc.pages[0];
    EXPECT_EQ(Textos(p, "ppLabelRecibo").size(), 2u);
    // In the order of their numbers.
    EXPECT_EQ(Textos(p, "ppDBNUMERO_TITULO"), (std::vector<std::string>{"DP-9", "NF-1"}));
    EXPECT_EQ(Textos(p, "ppDBVALOR"), (std::vector<std::string>{"300,00", "1.000,00"}));
    EXPECT_EQ(Textos(p, "ppDBRECEBEMOS_DE")[0], "Recebemos de MATRIZ COMÉRCIO LTDA");
    EXPECT_EQ(Junta(Textos(p, "ppMemoExtenso")), "(trezentos reais) (mil reais)");
    // Paid on its due date: nothing added. Paid two days late: the fine twice and two days of interest.
    EXPECT_EQ(Textos(p, "ppDBACRESCIMOS"), (std::vector<std::string>{"0,00", "13,00"}));
    EXPECT_EQ(Textos(p, "ppDBDATA_VENCIMENTO_DESC")[1], "CAMPINAS, 10 de MARÇO     de 2025");
    // DP-9's supplier has no bank account: nothing prints there.
    EXPECT_EQ(Textos(p, "ppDBCODIGO_AGENCIA"), (std::vector<std::string>{"1234-5"}));
    EXPECT_EQ(Textos(p, "ppDBCONTA_CORRENTE_FORNECEDOR"), (std::vector<std::string>{"998877-0"}));
    EXPECT_EQ(Textos(p, "ppDBCGC"), (std::vector<std::string>{"123.456.789-09", "11.444.777/0001-61"}));
  }
  const std::string t = Pdf(Recibo(), "recibo_a");
  // A reader joins the spaced-out letters of the title.
  for (const char* esperado : {"RECIBO", "VALOR .....................", "ACRÉSCIMOS..........", "DESCONTOS...........",
                               "LÍQUIDO...................", "A Importância de :", "(mil reais)", "Referente a:",
                               "C/ CORRENTE", "CNPJ/CPF:", "FONE:"})
    EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
}

// Layout A for a supplier whose address, number, agency, account or check digits are missing, of a
// company without a city: no separator stands beside an empty part, in the page model or the PDF.
TEST_F(Recibos, LayoutAPrintsNoSeparatorBetweenEmptyParts) {
  Layout("");
  const struct {
    const char *endereco, *numero, *agencia, *digitoAgencia, *conta, *digitoConta, *cidade;
    const char *linhaEndereco, *linhaAgencia, *linhaConta, *linhaData;
  } casos[] = {
      {"NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "'Campinas'", "", "", "", "CAMPINAS, 12 de MARÇO     de 2025"},
      {"'Rua Dois'", "NULL", "4321", "NULL", "5566", "NULL", "NULL", "Rua Dois", "4321", "5566", "12 de MARÇO     de 2025"},
      {"NULL", "'2'", "NULL", "'7'", "NULL", "'0'", "'Campinas'", "2", "7", "0", "CAMPINAS, 12 de MARÇO     de 2025"},
      {"'Rua Dois'", "'2'", "4321", "'7'", "5566", "'0'", "'Campinas'", "Rua Dois, 2", "4321-7", "5566-0",
       "CAMPINAS, 12 de MARÇO     de 2025"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.linhaEndereco);
    Exec(conn, std::string("UPDATE velor_mat.fornecedor SET endereco = ") + c.endereco + ", numero = " + c.numero +
                   ", codigo_banco = 237, codigo_agencia = " + c.agencia + ", digito_agencia = " + c.digitoAgencia +
                   ", conta_corrente_fornecedor = " + c.conta + ", digito_conta_corrente = " + c.digitoConta +
                   " WHERE codigo_fornecedor = 11;"
                   "UPDATE velor_fis.empresa SET cidade = " + c.cidade + " WHERE codigo_empresa = 1");
    Seleciona({103});
    const report::Document doc = Recibo();
    ASSERT_EQ(doc.PageCount(), 1);
    const report::Page& p = doc.pages[0];
    EXPECT_EQ(Junta(Textos(p, "ppDBENDERECO")), c.linhaEndereco);
    EXPECT_EQ(Junta(Textos(p, "ppDBCODIGO_AGENCIA")), c.linhaAgencia);
    EXPECT_EQ(Junta(Textos(p, "ppDBCONTA_CORRENTE_FORNECEDOR")), c.linhaConta);
    EXPECT_EQ(Junta(Textos(p, "ppDBDATA_VENCIMENTO_DESC")), c.linhaData);
    const std::string t = Pdf(doc, "recibo_a_partes_" + std::to_string(++n));
    EXPECT_NE(t.find("Ferragens Sul"), std::string::npos) << t;
    // No line that is only a separator, nor a separator at a line's end or start.
    std::istringstream linhas(t);
    for (std::string l; std::getline(linhas, l);) {
      const std::string x = rtl::Trim(l);
      if (x.empty()) continue;
      for (const char* sep : {",", "-"}) {
        EXPECT_NE(x, sep) << t;
        EXPECT_NE(x.back(), *sep) << l << "\n" << t;
      }
      EXPECT_NE(x.front(), ',') << l << "\n" << t;
    }
  }
}

TEST_F(Recibos, LayoutsBAndEPrintEachSuppliersOwnPaymentOnEveryCopy) {
  for (const char* valor : {"LAYOUT_B", "LAYOUT_E"}) {
    SCOPED_TRACE(valor);
    Layout(valor);
    Seleciona({101, 102, 103});
    const report::Document doc = Recibo();
    // Supplier 10 settled, supplier 10 open, supplier 11: one page each.
    ASSERT_EQ(doc.PageCount(), 3);
    const std::vector<std::string> valores[] = {{"1.200,00", "1.200,00"}, {"1.200,00", "1.200,00"}, {"300,00", "300,00"}};
    const char* extensos[] = {"(mil e duzentos reais)", "(mil e duzentos reais)", "(trezentos reais)"};
    for (int i = 0; i < 3; ++i) {
      const report::Page& p = doc.pages[static_cast<size_t>(i)];
      EXPECT_EQ((std::vector<std::string>{Textos(p, "ppLabelValor1")[0], Textos(p, "ppLabelValor2")[0]}), valores[i]);
      EXPECT_EQ(Textos(p, "ppExtenso1")[0], extensos[i]);
      EXPECT_EQ(Textos(p, "ppLabelVia1")[0], "1ª Via");
      EXPECT_EQ(Textos(p, "ppLabelVia2")[0], "2ª Via");
      EXPECT_EQ(Textos(p, "ppReferencia2")[0], "referente ao pagamento do(s):");
      EXPECT_EQ(Textos(p, "ppEmpEmpresa1")[0], "Matriz Comércio Ltda");
      EXPECT_EQ(Textos(p, "ppEmpCNPJ1")[0], "11222333000181");
      EXPECT_EQ(Textos(p, "ppLabelVencimentos1").size(), std::string(valor) == "LAYOUT_E" ? 1u : 0u);
    }
    EXPECT_EQ(Textos(doc.pages[0], "ppTitulos1")[0], "NF-1, NF-2");
    EXPECT_EQ(Textos(doc.pages[2], "ppFornNome1")[0], "Ferragens Sul");
    EXPECT_EQ(Textos(doc.pages[2], "ppFornCPF2")[0], "123.456.789-09");
    const std::string t = Pdf(doc, std::string("recibo_") + valor);
    for (const char* esperado :
         {"Recibo", "Valor Recebido", "DECLARO, para os devidos fins de direito, ter recebido da firma",
          "a importância líquida de R$", "Título(s):", "Emissão(ões):", "Inscr. Est.", "Fone/Fax", "Assinatura",
          "CPF/CNPJ:", "1ª Via", "2ª Via", "Campinas,"})
      EXPECT_NE(t.find(esperado), std::string::npos) << esperado << "\n" << t;
    EXPECT_NE(t.find("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais"),
              std::string::npos)
        << t;
  }
}

TEST_F(Recibos, LayoutsCAndDWordThePaymentsOfTheChosenDate) {
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, codigo_tipo_baixa,
        sequencial_movimento_bancario, moeda_pagamento, observacao)
      VALUES (102, DATE '2025-03-12', 50, 1, 3, 1, 'segunda parte');
  )SQL");
  Layout("LAYOUT_C");
  Seleciona({101, 102, 103});
  AceitaData("12/03/2025");
  report::Document doc = Recibo();
  ASSERT_EQ(doc.PageCount(), 3);
  const report::Page& p = doc.pages[0];
  // Supplier 10 was paid 1.250,00 that day over three payments.
  EXPECT_EQ(Textos(p, "ppLabelValor1")[0], "1.250,00");
  EXPECT_EQ(Textos(p, "ppExtenso2")[0], "(mil, duzentos e cinquenta reais)");
  EXPECT_EQ(Textos(p, "ppReferencia1")[0], "referente ao pagamento total do(s):");
  // A title paid once that day shows no amount; one paid twice shows each.
  const std::string formas = Junta(Textos(p, "ppFormas1"));
  for (const char* esperado : {"PAGAMENTO Nº CH-55 do Banco 237 - BRADESCO",
                               "DÉBITO EM CONTA do Banco 237 - BRADESCO no valor de R$200,00",
                               "PAGAMENTO Nº CH-56 do Banco 237 - BRADESCO no valor de R$50,00"})
    EXPECT_NE(formas.find(esperado), std::string::npos) << esperado << "\n" << formas;
  EXPECT_EQ(formas.find("CH-55 do Banco 237 - BRADESCO no valor"), std::string::npos) << formas;
  EXPECT_NE(Junta(Textos(p, "ppObservacoes1")).find("pago no caixa"), std::string::npos);
  EXPECT_NE(Junta(Textos(p, "ppObservacoes1")).find("segunda parte"), std::string::npos);
  EXPECT_NE(Junta(Textos(p, "ppNumerosObservacao1")).find("Título No. NF-1:"), std::string::npos);
  EXPECT_NE(Textos(p, "ppCidadeData1")[0].find("Campinas,12 de MARÇO de 2025"), std::string::npos)
      << Textos(p, "ppCidadeData1")[0];
  EXPECT_EQ(Textos(doc.pages[2], "ppLabelValor1")[0], "300,00");
  Pdf(doc, "recibo_c");

  // Layout D: one copy, a header and footer per supplier around a block per row.
  Layout("LAYOUT_D");
  AceitaData("12/03/2025");
  doc = Recibo();
  ASSERT_GE(doc.PageCount(), 1);
  std::string todo;
  for (const report::Page& pg : doc.pages) todo += pg.PlainText() + "\n";
  EXPECT_EQ(todo.find("2ª Via"), std::string::npos);
  size_t vias = 0;
  for (size_t at = todo.find("1ª Via"); at != std::string::npos; at = todo.find("1ª Via", at + 1)) ++vias;
  EXPECT_EQ(vias, 2u) << "one per supplier\n" << todo;
  EXPECT_NE(todo.find("referente ao pagamento total do(s):"), std::string::npos) << todo;
  EXPECT_NE(todo.find("no valor de R$50,00"), std::string::npos) << todo;
  const std::string t = Pdf(doc, "recibo_d");
  EXPECT_NE(t.find("Através das formas de pagamento:"), std::string::npos) << t;
}

// Layout D lists every payment of the day, however many: the block grows and the closing lines stay
// below it.
TEST_F(Recibos, LayoutDListsEveryPaymentAndKeepsTheClosingBelowThem) {
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, codigo_tipo_baixa,
        sequencial_movimento_bancario, moeda_pagamento)
      SELECT 102, DATE '2025-03-12', 10 * g, 1, 3, 1 FROM generate_series(1, 5) g;
  )SQL");
  Layout("LAYOUT_D");
  Seleciona({101, 102});
  AceitaData("12/03/2025");
  const report::Document doc = Recibo();
  ASSERT_GE(doc.PageCount(), 1);
  std::vector<const report::TextRun*> formas, quitacao;
  for (const report::Page& pg : doc.pages) {
    for (const report::TextRun* r : pg.RunsOf("ppFormas1")) formas.push_back(r);
    for (const report::TextRun* r : pg.RunsOf("ppQuitacao1")) quitacao.push_back(r);
  }
  ASSERT_EQ(formas.size(), 7u) << "two payments of NF-1 and NF-2's first, five more of NF-2";
  EXPECT_TRUE(std::any_of(formas.begin(), formas.end(),
                          [](const report::TextRun* r) { return r->text.find("no valor de R$50,00") != std::string::npos; }));
  ASSERT_FALSE(quitacao.empty());
  EXPECT_GE(quitacao.front()->rect.top, formas.back()->rect.Bottom()) << "the closing runs over the payments";
  const std::string t = Pdf(doc, "recibo_d_formas");
  EXPECT_NE(t.find("no valor de R$50,00"), std::string::npos) << t;
}

TEST_F(Recibos, LayoutFStartsEachSupplierOnANewPageAndListsItsMovements) {
  Layout("LAYOUT_F");
  Seleciona({101, 102, 103});
  const report::Document doc = Recibo();
  ASSERT_EQ(doc.PageCount(), 3);
  const report::Page& p = doc.pages[0];
  EXPECT_EQ(Textos(p, "ppLabelDeclaro1")[0], "DECLARO, para os devidos fins de direito, ter recebido da empresa ");
  EXPECT_EQ(Textos(p, "ppLabelEmpFilial1")[0], "Endereço");
  EXPECT_EQ(Textos(p, "ppEmpCNPJ1")[0], "11.222.333/0001-81");
  EXPECT_EQ(Textos(p, "ppEmpInscricao1")[0], "123.456.789");
  EXPECT_EQ(Textos(p, "ppLabelEmissoes1")[0], "Data de Emissão:");
  const std::string formas = Junta(Textos(p, "ppFormas1"));
  EXPECT_NE(formas.find("Tipo: PAGAMENTO"), std::string::npos) << formas;
  EXPECT_NE(formas.find("Documento: (CH) CH-55"), std::string::npos) << formas;
  EXPECT_NE(formas.find("Data: 12/03/2025 Valor : 1.000,00"), std::string::npos) << formas;
  // Supplier 10's open row comes first with the short sentence; its settled row gives the discharge.
  EXPECT_EQ(Junta(Textos(doc.pages[0], "ppQuitacao2")).find("quitação"), std::string::npos);
  EXPECT_NE(Junta(Textos(doc.pages[0], "ppQuitacao2")).find("Por ser verdade, firmo o presente recibo."), std::string::npos);
  EXPECT_NE(Junta(Textos(doc.pages[1], "ppQuitacao1")).find("quitação"), std::string::npos);
  EXPECT_NE(Textos(p, "ppCidadeData1")[0].find("Campinas - SP,"), std::string::npos);
  const std::string t = Pdf(doc, "recibo_f");
  EXPECT_NE(t.find("Através das formas de Pagamento:"), std::string::npos) << t;
  EXPECT_NE(t.find("Inscrição Estadual"), std::string::npos) << t;
}

// Rebates of titles 101 and 103, some stored before their complement was checked at entry: the
// receipt reads each as the entry reads it (the session's separators), prints no value for one the
// entry would refuse, and sums the same into the amount paid.
TEST_F(Recibos, LayoutFListsRebatesWhateverTheirStoredComplement) {
  Abatimento();
  const struct {
    int titulo;
    const char* complemento;
    const char* impresso;  // "" for no value
  } casos[] = {
      {101, "1.500", "1.500,00"}, {101, "1.500,00", "1.500,00"}, {101, "1,5", "1,50"},  {101, " -3,25 ", "-3,25"},
      {101, "10.50", ""},         {101, "dez", ""},              {101, "1,500.00", ""}, {101, "1.5", ""},
      {103, "1.234,5", "1.234,50"}, {103, ",25", "0,25"},        {103, "1,23456", ""},
  };
  std::string linhas;
  int dia = 13;
  for (const auto& c : casos) {
    linhas += std::string(linhas.empty() ? "" : ",") + "(" + std::to_string(900 + dia) + ", 901, " + std::to_string(c.titulo) +
              ", DATE '2025-03-" + std::to_string(dia) + "', 'VELOR_APP', '" + c.complemento + "', now())";
    ++dia;
  }
  Exec(conn, "INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, "
             "sequencial_titulo_pagar, data, usuario, complemento, data_criacao) VALUES " + linhas);
  Layout("LAYOUT_F");
  Seleciona({101, 103});
  const report::Document doc = Recibo();
  ASSERT_GE(doc.PageCount(), 2);
  std::string formas;
  for (const report::Page& p : doc.pages) formas += Junta(Textos(p, "ppFormas1")) + " ";
  // The value printed on the movement line of that day.
  auto valor = [&](const std::string& dia) {
    const std::string linha = "Data: " + dia + " Valor :";
    const size_t at = formas.find(linha);
    if (at == std::string::npos) return std::string("no line");
    const size_t de = at + linha.size(), ate = formas.find(" Tipo:", de);
    return rtl::Trim(formas.substr(de, ate == std::string::npos ? std::string::npos : ate - de));
  };
  dia = 13;
  rtl::Currency soma101;
  for (const auto& c : casos) {
    const std::optional<rtl::Currency> lido = payables::ComplementoNumerico(c.complemento);
    EXPECT_EQ(valor(std::to_string(dia++) + "/03/2025"), c.impresso) << '"' << c.complemento << "\"\n" << formas;
    EXPECT_EQ(lido.has_value(), *c.impresso != 0) << "the entry reads \"" << c.complemento << "\" otherwise";
    if (lido && c.titulo == 101) soma101 = soma101 + *lido;
  }
  // Supplier 10's amount paid: its payment of 1.000,00 and the rebates the entry reads.
  EXPECT_EQ(Textos(doc.pages[0], "ppLabelValor1")[0], rtl::FormatCurr("#,0.00;-#,0.00", soma101 + rtl::Currency::FromInt(1000)));
  EXPECT_NE(Pdf(doc, "recibo_f_ocorrencias").find("(OCOR.)"), std::string::npos);
}

// Supplier 10 with eight rebates besides its payment: each copy lists all nine movements, and what
// follows a copy's list (its observation, closing and copy label, then the second copy) stays below it.
TEST_F(Recibos, LayoutFListsEveryMovementOnEachCopyAndKeepsWhatFollowsBelow) {
  Abatimento();
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
        data, usuario, complemento, data_criacao)
      SELECT 900 + g, 901, 101, DATE '2025-03-12' + g, 'VELOR_APP', g || ',00', now() FROM generate_series(1, 8) g;
  )SQL");
  Layout("LAYOUT_F");
  Seleciona({101});
  const report::Document doc = Recibo();
  std::vector<std::pair<int, const report::TextRun*>> corridas;  // page and run, in print order
  for (size_t p = 0; p < doc.pages.size(); ++p)
    for (const report::TextRun& r : doc.pages[p].texts) corridas.emplace_back(static_cast<int>(p), &r);
  auto de = [&](const std::string& item) {
    std::vector<std::pair<int, const report::TextRun*>> v;
    for (const auto& c : corridas)
      if (c.second->item == item) v.push_back(c);
    return v;
  };
  // Below on the same page, or on a later one.
  auto abaixo = [](const std::pair<int, const report::TextRun*>& a, const std::pair<int, const report::TextRun*>& b) {
    return a.first > b.first || (a.first == b.first && a.second->rect.top >= b.second->rect.Bottom() - 1e-6);
  };
  for (int via = 1; via <= 2; ++via) {
    const auto formas = de("ppFormas" + std::to_string(via));
    std::string todas;
    for (const auto& f : formas) todas += f.second->text + "\n";
    ASSERT_EQ(formas.size(), 9u) << "copy " << via << ":\n" << todas;
    EXPECT_NE(todas.find("Data: 20/03/2025 Valor : 8,00"), std::string::npos) << todas;
    for (const char* depois : {"ppLabelObservacao", "ppQuitacao", "ppCidadeData", "ppLabelVia"}) {
      const auto d = de(depois + std::to_string(via));
      ASSERT_FALSE(d.empty()) << depois << via;
      EXPECT_TRUE(abaixo(d.front(), formas.back())) << depois << via << " runs over the movements";
    }
  }
  EXPECT_TRUE(abaixo(de("ppLabelRecibo2").front(), de("ppLabelVia1").back())) << "the second copy runs over the first";
  const std::string t = Pdf(doc, "recibo_f_movimentos");
  EXPECT_NE(t.find("Valor : 8,00"), std::string::npos) << t;
}

// A company without street, number, postcode or state: no layout prints a dangling "," or "-" after
// an empty part, and layout F's longer captions stand apart from their values.
TEST_F(Recibos, EveryLayoutPrintsAnIncompleteAddressWithoutDanglingSeparators) {
  Exec(conn, "UPDATE velor_fis.empresa SET endereco = NULL, numero = NULL, cep = NULL, uf = NULL, cidade = 'São Paulo',"
             " inscricao_estadual = '110042490114' WHERE codigo_empresa = 1");
  const struct {
    const char* layout;
    bool data;  // asks for the payment date first
  } casos[] = {{"LAYOUT_B", false}, {"LAYOUT_C", true}, {"LAYOUT_D", true}, {"LAYOUT_E", false}, {"LAYOUT_F", false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.layout);
    Layout(c.layout);
    Seleciona({101, 103});
    const report::Document doc = Recibo([&] {
      if (c.data) AceitaData("12/03/2025");
    });
    ASSERT_GE(doc.PageCount(), 1);
    const std::string t = Pdf(doc, std::string("recibo_") + c.layout);
    for (const char* solto : {"Endereço ,", "Filial ,", "São Paulo -", "São Paulo ,", " ,\n", " -\n"})
      EXPECT_EQ(t.find(solto), std::string::npos) << solto << "\n" << t;
    EXPECT_NE(t.find("São Paulo"), std::string::npos) << t;
    if (std::string(c.layout) == "LAYOUT_F") {
      for (const std::string rotulo : {"Inscrição Estadual", "Data de Emissão:"}) {
        const size_t at = t.find(rotulo);
        ASSERT_NE(at, std::string::npos) << rotulo << "\n" << t;
        const char depois = t[at + rotulo.size()];
        EXPECT_TRUE(depois == ' ' || depois == '\n') << "run together: " << t.substr(at, 40);
      }
      EXPECT_NE(t.find("110.042.490.114"), std::string::npos) << t;
    }
  }
}

TEST_F(Recibos, TheRunStopsWithItsMessagesAndTheDateDialogWantsADate) {
  // Nothing picked, or the current title not among those picked.
  Layout("LAYOUT_B");
  f->DBGrid1->ClearSelection();
  presenter.ExpectMessage(ui::MsgDlgType::Information, "ATENÇÃO: É necessário selecionar o(s) Título(s) !");
  user.Click(*f->B_Recibo);
  Seleciona({101, 103});
  f->DBGrid1->SelectRow(Linha(101), true);  // lets the current one go
  presenter.ExpectMessage(ui::MsgDlgType::Information, "ATENÇÃO: É necessário selecionar o(s) Título(s) !");
  user.Click(*f->B_Recibo);
  EXPECT_TRUE(f->DBGrid1->Focused());

  // No payment for the first supplier.
  Exec(conn, "DELETE FROM velor_fin.pagamento_titulo WHERE sequencial_titulo_pagar = 103");
  Seleciona({103});
  presenter.ExpectMessage(ui::MsgDlgType::Warning, "Não existe pagamento para o título DP-9!");
  user.Click(*f->B_Recibo);
  // C and D without a settlement of the current title.
  Layout("LAYOUT_D");
  presenter.ExpectMessage(ui::MsgDlgType::Warning, "Não existe Pagamento nesta data!");
  user.Click(*f->B_Recibo);

  // The date dialog refuses an empty or impossible date and stays; Cancel prints nothing.
  Layout("LAYOUT_C");
  Seleciona({101});
  presenter.ExpectModal("F_Titulo_Pagar_DataPagamento", [&](ui::Form& w) {
    auto& d = static_cast<payables::TF_Titulo_Pagar_DataPagamento&>(w);
    EXPECT_EQ(d.Caption(), "Informe a data");
    for (const char* texto : {"", "31/02/2025"}) {
      d.data_pagamento->SetText(texto);
      presenter.ExpectMessage(ui::MsgDlgType::Error, "Informe uma data válida !");
      user.Click(*d.B_OK);
      EXPECT_TRUE(d.Visible()) << texto;
    }
    user.Click(*d.B_Cancela);
  });
  user.Click(*f->B_Recibo);
  EXPECT_EQ(presenter.PendingExpectations(), 0u);

  // A date typed for C does not reach a later B receipt: B prints today.
  Layout("LAYOUT_B");
  const report::Document doc = Recibo();
  ASSERT_EQ(doc.PageCount(), 1);
  EXPECT_EQ(payables::F_Titulo_Pagar_DataPagamento->data_pagamento->Text().find_first_of("0123456789"), std::string::npos);
}

// The cheque request asks for the printer and the copies first, prints the picked titles and marks
// them only once the print went out.
// The date box drops the blanks around what was typed, as every box does: the receipt is that day's.
TEST_F(Recibos, TheDateDialogTakesADateTypedWithBlanksAround) {
  Layout("LAYOUT_C");
  Seleciona({101, 102});
  for (const char* texto : {" 12/03/2025 ", "12/03/2025   ", "\t12/03/2025"}) {
    SCOPED_TRACE(texto);
    report::Document doc = Recibo([&] {
      presenter.ExpectModal("F_Titulo_Pagar_DataPagamento", [&](ui::Form& w) {
        auto& d = static_cast<payables::TF_Titulo_Pagar_DataPagamento&>(w);
        user.Type(*d.data_pagamento, texto);
        user.Click(*d.B_OK);
        EXPECT_FALSE(d.Visible()) << "taken";
      });
    });
    ASSERT_EQ(doc.PageCount(), 2) << "a receipt a title";
    EXPECT_EQ(Textos(doc.pages[0], "ppLabelValor1")[0], "1.200,00");
    EXPECT_NE(Textos(doc.pages[0], "ppCidadeData1")[0].find("Campinas,12 de MARÇO de 2025"), std::string::npos)
        << Textos(doc.pages[0], "ppCidadeData1")[0];
  }
}

TEST_F(Recibos, TheChequeRequestMarksThePrintedTitlesOnly) {
  const std::string marcados = "SELECT coalesce(string_agg(sequencial_titulo_pagar::text, ',' ORDER BY 1), '') "
                               "FROM velor_fin.titulo_pagar WHERE pedido_cheque = 1";
  report::PrintDeviceFactory antes = report::PrintDevice();
  const std::filesystem::path pasta = testsupport::TestFolder();
  const std::string pdf = (pasta / "solicitacao.pdf").string();
  // No printer: nothing is marked.
  report::PrintDevice() = [] { return std::unique_ptr<report::PrintTarget>(); };
  Seleciona({101, 102});
  ui::PrintDialogsOf(presenter).Expect();
  payables::SolicitaCheque(*f);
  EXPECT_EQ(Scalar(conn, marcados), "");
  report::PrintDevice() = [&] { return report::PdfPrintTarget(pdf); };
  // The dialog cancelled: nothing printed, nothing marked.
  ui::PrintDialogsOf(presenter).ExpectCancel();
  payables::SolicitaCheque(*f);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(Scalar(conn, marcados), "") << "cancelled";
  f->DBGrid1->ClearSelection();
  ui::PrintDialogsOf(presenter).Expect();
  payables::SolicitaCheque(*f);
  EXPECT_EQ(Scalar(conn, marcados), "") << "no title picked";
  Seleciona({101, 102});
  EXPECT_EQ(payables::ChavesSelecionadas(*f), "101,102");
  ui::PrintDialogsOf(presenter).Expect(2);
  payables::SolicitaCheque(*f);
  EXPECT_EQ(ui::PrintDialogsOf(presenter).Pending(), 0u);
  EXPECT_EQ(ui::PrintDialogsOf(presenter).Seen().size(), 4u);
  EXPECT_EQ(Scalar(conn, marcados), "101,102");
  report::PrintDevice() = antes;
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(lido.output.find("Solicitação de Cheque"), std::string::npos) << lido.output;
  EXPECT_NE(lido.output.find("NF-2"), std::string::npos) << lido.output;
  // Two copies: the request's page twice.
  const testsupport::CommandRun paginas = testsupport::RunCommand("pdfinfo '" + pdf + "' | grep Pages:");
  EXPECT_NE(paginas.output.find(" 2"), std::string::npos) << paginas.output;
}

}  // namespace

namespace {

// Where a PDF file stands in for the printer, the cheque request's print dialog names that file, and
// the request is written there.
TEST_F(Recibos, TheChequeRequestsDialogNamesThePdfThatStandsForThePrinter) {
  const std::string pdf = (testsupport::TestFolder() / "impressora.pdf").string();
  ASSERT_EQ(setenv("VELOR_PRINTER_PDF", pdf.c_str(), 1), 0);
  Seleciona({101, 102});
  ui::PrintDialogsOf(presenter).Expect();
  payables::SolicitaCheque(*f);
  unsetenv("VELOR_PRINTER_PDF");
  ASSERT_EQ(ui::PrintDialogsOf(presenter).Seen().size(), 1u);
  EXPECT_EQ(ui::PrintDialogsOf(presenter).Seen()[0].OutputFile, pdf);
  const testsupport::CommandRun lido = testsupport::RunCommand("pdftotext -layout '" + pdf + "' -");
  EXPECT_NE(lido.output.find("Solicitação de Cheque"), std::string::npos) << lido.output;
}

}  // namespace
