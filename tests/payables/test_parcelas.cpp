// The instalment generator of the title edit window through a person's hands against the real
// server: the titles it creates, their numbers, due dates, values and cost split, checked from a
// second connection; and its numbering and cost rules as tables of cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "frame/U_Erro.h"
#include "payables/Extenso.h"
#include "payables/U_GerarParcelasContasPagar.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "tests/forms/DireitosTest.h"

namespace {

using payables::TF_GerarParcelasContasPagar;
using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

rtl::Currency Reais(const char* canonico) { return *rtl::Currency::ParseCanonical(canonico); }

TEST(ValorPorExtenso, WritesReaisAndCentavosInPortuguese) {
  const struct {
    const char* valor;
    const char* extenso;
  } casos[] = {
      {"0", "zero reais"},
      {"0.01", "um centavo"},
      {"0.5", "cinquenta centavos"},
      {"1", "um real"},
      {"1.01", "um real e um centavo"},
      {"2", "dois reais"},
      {"15.75", "quinze reais e setenta e cinco centavos"},
      {"100", "cem reais"},
      {"101", "cento e um reais"},
      {"110.1", "cento e dez reais e dez centavos"},
      {"999", "novecentos e noventa e nove reais"},
      {"1000", "mil reais"},
      {"1001", "mil e um reais"},
      {"1100", "mil e cem reais"},
      {"1101", "mil, cento e um reais"},
      {"2345", "dois mil, trezentos e quarenta e cinco reais"},
      {"21000", "vinte e um mil reais"},
      {"100000", "cem mil reais"},
      {"1000000", "um milhão de reais"},
      {"1000100", "um milhão e cem reais"},
      {"1200300", "um milhão, duzentos mil e trezentos reais"},
      {"2000000.5", "dois milhões de reais e cinquenta centavos"},
      {"3000000000", "três bilhões de reais"},
      {"-12", "menos doze reais"},
      // The words of the figure printed with two decimals.
      {"1.005", "um real e um centavo"},
      {"0.004", "zero reais"},
  };
  for (const auto& c : casos) EXPECT_EQ(payables::ValorPorExtenso(Reais(c.valor)), c.extenso) << c.valor;
}

TEST(NumeracaoParcelas, CountsOnFromTheSourcesInstalmentPart) {
  const struct {
    const char* origem;
    std::vector<std::string> parcelas;
  } casos[] = {
      {"77-1/3", {"77-2/3", "77-3/3", "77-4/3"}},
      {"77-1-3", {"77-2/3", "77-3/3"}},
      {"123", {"-124", "-125"}},
      {"NF/5", {"NF-6"}},
      {"A-x-B", {"A-1/B", "A-2/B"}},
      {"77-", {"77-2"}},
      {"77--9", {"77-2/9"}},
      {"A-1-B-C", {"A-2/B-C"}},
      {"", {"-2"}},
  };
  for (const auto& c : casos) {
    const payables::NumeracaoParcelas n = payables::LeNumeroOrigem(c.origem);
    for (size_t i = 0; i < c.parcelas.size(); ++i)
      EXPECT_EQ(payables::NumeroDaParcela(n, n.ultimo + 1 + static_cast<int64_t>(i)), c.parcelas[i]) << c.origem;
  }
}

TEST(RateioParcela, TheCopiedRowsAddUpToTheInstalment) {
  const struct {
    std::vector<const char*> origem;
    const char* valor;
    std::vector<const char*> copia;
  } casos[] = {
      {{"200", "100"}, "300", {"200", "100"}},
      {{"200", "100"}, "350", {"200", "150"}},
      {{"200", "100"}, "250", {"200", "50"}},
      // The last row would reach zero or less: the value goes over the rows in proportion.
      {{"200", "100"}, "200", {"133.33", "66.67"}},
      {{"200", "100"}, "150", {"100", "50"}},
      {{"100", "100", "100"}, "100", {"33.33", "33.33", "33.34"}},
      // Each share rounded to the cent (66.6867 is 66.69), the remainder on the last.
      {{"200", "100"}, "100.03", {"66.69", "33.34"}},
      {{"50"}, "20", {"20"}},
      {{}, "20", {}},
  };
  for (const auto& c : casos) {
    std::vector<rtl::Currency> origem, esperado;
    for (const char* v : c.origem) origem.push_back(Reais(v));
    for (const char* v : c.copia) esperado.push_back(Reais(v));
    EXPECT_EQ(payables::RateiaCustoParcela(origem, Reais(c.valor)), esperado) << c.valor;
  }
}

class Parcelas : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo;
      DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario; DELETE FROM velor_fis.empresa;
      DELETE FROM velor_fin.indice;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1), (2, 'Filial', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1), (2, 1);
      INSERT INTO velor_fin.especie_titulo VALUES (1, 'DUP', 'DUPLICATA');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor Um', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade)
        VALUES (10, 'Aços Paulista Ltda', 'A', 1);
      INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada,
          valor_total) VALUES (900, 1, 10, 4512, 450);
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa,
          codigo_indice, codigo_empresa_local, usuario_criacao, origem, observacao, multa, nosso_numero, codigo_banco_fornecedor)
      VALUES (201, 10, DATE '2025-01-10', DATE '2025-01-31', DATE '2025-01-31', 300, '77-1/3', 1, 1, 1, 1, 'VELOR_APP',
              'D', 'aluguel', 4.5, 'NN-77', 237);
      INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, codigo_empenho,
          codigo_objeto_custo, valor, origem, id_historico) VALUES (1, 201, 7, 3, 200, 'M', 55), (2, 201, 8, 4, 100, 'M', 56);
      SELECT setval('velor_fin.sq_titulo_pagar', 500), setval('velor_fin.sq_custo_titulo_pagar', 100);
    )SQL");
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }

  // The instalments, in key order: key, number, due date, value, origin.
  std::string Criadas() {
    return OtherSessionScalar(
        "SELECT coalesce(string_agg(sequencial_titulo_pagar || ' ' || numero_titulo || ' ' || "
        "to_char(data_vencimento, 'DD/MM/YYYY') || ' ' || valor || ' ' || origem, '; ' ORDER BY sequencial_titulo_pagar), "
        "'') FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 500");
  }
  std::string Custos() {
    return OtherSessionScalar(
        "SELECT coalesce(string_agg(sequencial_titulo_pagar || ':' || valor || '/' || codigo_empenho || '/' || "
        "codigo_objeto_custo || '/' || origem || '/' || id_historico, ' ' ORDER BY sequencial_titulo_pagar, "
        "id_custo_titulo_pagar), '') FROM velor_fin.custo_titulo_pagar WHERE sequencial_titulo_pagar > 500");
  }

  // Opens the title in the edit window, clicks "G&erar Parcelas" and lets dialogo act in the
  // generator; then leaves the edit window.
  void Gera(const std::function<void(TF_GerarParcelasContasPagar&)>& dialogo) {
    titulos_teste::PosicionaLista(*f, 201);
    // Whether the edit window asks to save on leaving is its own affair, not the generator's.
    presenter.OnMessage = [](const ui::MessageRequest& m) -> std::optional<ui::ModalResult> {
      if (m.Text == "Dados alterados. Deseja gravar o registro?") return ui::mrNo;
      return std::nullopt;
    };
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      presenter.ExpectModal("F_GerarParcelasContasPagar", [&](ui::Form& w) {
        auto& g = static_cast<TF_GerarParcelasContasPagar&>(w);
        dialogo(g);
        user.Click(*g.B_Sair);
      });
      user.Click(*d->b_parcela);
      user.Click(*d->B_Sair);
    });
    f->B_AlteraClick(f->B_Altera);
  }
  // Count, mode and OK, confirmed.
  void Confirma(TF_GerarParcelasContasPagar& g, const char* parcelas, const char* modo) {
    user.Type(*g.Edit1, parcelas);
    user.Choose(*g.ZivudiRadioGroup1, modo);
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
  }

  TF_Titulo_Pagar* f = nullptr;
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

TEST_F(Parcelas, TheDialogOpensOnTheTitleAndEachModeShowsItsBox) {
  Gera([&](TF_GerarParcelasContasPagar& g) {
    EXPECT_EQ(g.Caption(), "Gerar Parcelas Contas Pagar");
    EXPECT_EQ(g.Edit1->Text(), "1");
    EXPECT_EQ(g.Label7->Caption(), "300,00");
    EXPECT_EQ(g.cxDateEdit1->Text(), "31/01/2025");
    EXPECT_EQ(g.ZivudiRadioGroup1->ItemIndex(), 2);
    EXPECT_EQ(g.cxRadioGroup1->ItemIndex(), 0);
    for (ui::Control* c : std::initializer_list<ui::Control*>{g.Label5, g.Label8, g.Label6, g.DBText1, g.Panel2})
      EXPECT_FALSE(c->Visible()) << c->Name();
    EXPECT_EQ(g.Edit2->Text(), "30");
    const struct {
      const char* modo;
      bool data, dia, intervalo;
    } modos[] = {{"Data Fixa", true, false, false}, {"Dia Fixo", false, true, false}, {"Projeção Dias", false, false, true}};
    for (const auto& m : modos) {
      user.Choose(*g.ZivudiRadioGroup1, m.modo);
      EXPECT_EQ(g.cxDateEdit1->Visible(), m.data) << m.modo;
      EXPECT_EQ(g.edtDiaFixo->Visible(), m.dia) << m.modo;
      EXPECT_EQ(g.Edit2->Visible(), m.intervalo) << m.modo;
    }
    // "Previsão" shows the local company and the issue date of the title.
    user.Choose(*g.cxRadioGroup1, "Previsão");
    EXPECT_TRUE(g.Panel2->Visible());
    EXPECT_EQ(g.EditEmpresaLocal->Text(), "1");
    EXPECT_EQ(g.cxDateEdit2->Text(), "10/01/2025");
    user.Choose(*g.cxRadioGroup1, "Manter  Origem");
    EXPECT_FALSE(g.Panel2->Visible());
  });
  EXPECT_EQ(Criadas(), "");
}

TEST_F(Parcelas, ThreeInstalmentsCopyTheTitleAndItsCostSplit) {
  const struct {
    const char* modo;
    const char* intervalo;
    const char* esperado;
  } casos[] = {
      {"Projeção Dias", "30",
       "501 77-2/3 02/03/2025 300.00 D; 502 77-3/3 01/04/2025 300.00 D; 503 77-4/3 01/05/2025 300.00 D"},
      // The database's month addition keeps the last day of a month on the last day.
      {"Dia Fixo", "30",
       "501 77-2/3 28/02/2025 300.00 D; 502 77-3/3 31/03/2025 300.00 D; 503 77-4/3 30/04/2025 300.00 D"},
      {"Data Fixa", "30",
       "501 77-2/3 31/01/2025 300.00 D; 502 77-3/3 31/01/2025 300.00 D; 503 77-4/3 31/01/2025 300.00 D"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.modo);
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 500; "
               "SELECT setval('velor_fin.sq_titulo_pagar', 500)");
    double chave = -1;
    Gera([&](TF_GerarParcelasContasPagar& g) {
      Confirma(g, "3", c.modo);
      g.Edit2->SetText(c.intervalo);
      presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
      user.Click(*g.B_OK);
      chave = g.v_new_sequencial;
    });
    EXPECT_EQ(Criadas(), c.esperado);
    EXPECT_EQ(chave, 503) << "the last instalment created";
  }
  // The copied row: the source's columns, the creating user, the source's issue date and local company.
  EXPECT_EQ(OtherSessionScalar("SELECT concat_ws('|', codigo_fornecedor, multa, observacao, nosso_numero, codigo_banco_fornecedor, "
                  "to_char(data_emissao, 'DD/MM/YYYY'), codigo_empresa_local, usuario_criacao, "
                  "codigo_usuario IS NOT NULL, to_char(data_vencimento_original, 'DD/MM/YYYY')) "
                  "FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 502"),
            "10|4.50|aluguel|NN-77|237|10/01/2025|1|VELOR_APP|t|31/01/2025");
  EXPECT_EQ(Custos(),
            "501:200.00/7/3/M/55 501:100.00/8/4/M/56 502:200.00/7/3/M/55 502:100.00/8/4/M/56 "
            "503:200.00/7/3/M/55 503:100.00/8/4/M/56");
  // The list comes back on the last instalment... and, once the edit window closes, on the open titles.
  EXPECT_EQ(d->gerou_parcela, 1);
}

TEST_F(Parcelas, DiaFixoFollowsOraclesMonthEndRule) {
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET data_vencimento_original = DATE '2025-04-30' "
             "WHERE sequencial_titulo_pagar = 201");
  Gera([&](TF_GerarParcelasContasPagar& g) {
    Confirma(g, "2", "Dia Fixo");
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
    user.Click(*g.B_OK);
  });
  EXPECT_EQ(Criadas(), "501 77-2/3 31/05/2025 300.00 D; 502 77-3/3 30/06/2025 300.00 D");
}

TEST_F(Parcelas, AForecastTakesTheDialogsCompanyAndIssueDate) {
  Gera([&](TF_GerarParcelasContasPagar& g) {
    user.Type(*g.Edit1, "1");
    user.Choose(*g.cxRadioGroup1, "Previsão");
    user.Type(*g.EditEmpresaLocal, "");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Error, "É necessário informar a Empresa Local!  ");
    user.Click(*g.B_OK);
    user.Type(*g.EditEmpresaLocal, "2");
    g.cxDateEdit2->SetDate(std::nullopt);
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Error, "É necessário informar data de Emissão!  ");
    user.Click(*g.B_OK);
    EXPECT_EQ(Criadas(), "");
    user.Type(*g.cxDateEdit2, "05/02/2025");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
    user.Click(*g.B_OK);
  });
  EXPECT_EQ(Criadas(), "501 77-2/3 02/03/2025 300.00 P");
  EXPECT_EQ(OtherSessionScalar("SELECT to_char(data_emissao, 'DD/MM/YYYY') || ' ' || codigo_empresa_local FROM velor_fin.titulo_pagar "
                  "WHERE sequencial_titulo_pagar = 501"),
            "05/02/2025 2");
}

// The forecast's "Local" box stands for the local company's code: a decimal part, a text or a code
// below 1 is refused naming the box, on leaving it and on OK, before anything is created; blanks
// around are dropped.
TEST_F(Parcelas, AForecastsLocalCompanyIsReadAsACompanyCode) {
  auto naoInteiro = [](const char* t) {
    return std::string("'") + t + "' não é um número inteiro válido: o campo \"Local\" aceita só números inteiros";
  };
  const std::pair<const char*, std::string> recusados[] = {
      {"1,5", naoInteiro("1,5")},
      {"abc", naoInteiro("abc")},
  };
  ErrosNoTF_Erro();
  Gera([&](TF_GerarParcelasContasPagar& g) {
    user.Type(*g.Edit1, "1");
    user.Choose(*g.cxRadioGroup1, "Previsão");
    for (const auto& [local, mensagem] : recusados) {
      SCOPED_TRACE(local);
      // Left with Tab: refused, the focus stays and no company is named.
      user.Type(*g.EditEmpresaLocal, local);
      presenter.ExpectMessage(ui::MsgDlgType::Error, mensagem);
      user.Key(*g.EditEmpresaLocal, "Tab");
      EXPECT_EQ(g.ActiveControl(), g.EditEmpresaLocal);
      EXPECT_EQ(g.Label10->Caption(), "");
      // OK without leaving it: refused after the question, nothing created.
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
      presenter.ExpectMessage(ui::MsgDlgType::Error, mensagem);
      user.Click(*g.B_OK);
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      EXPECT_EQ(g.v_new_sequencial, 0);
    }
    // 0 and below are company codes as any other, of no company: no name, and the database refuses the
    // instalment as one of a company not registered.
    for (const char* local : {"0", "-2"}) {
      SCOPED_TRACE(local);
      user.Type(*g.EditEmpresaLocal, local);
      user.Key(*g.EditEmpresaLocal, "Tab");
      EXPECT_EQ(g.Label10->Caption(), "");
      std::string erro;
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
      presenter.ExpectModal("F_Erro", [&](ui::Form& e) {
        erro = frame::F_Erro->Memo1->Text();
        e.SetModalResult(ui::mrOk);
      });
      user.Click(*g.B_OK);
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
      EXPECT_EQ(erro, std::string("Erro: O valor ") + local + " informado em \"Local\" não está cadastrado.");
      EXPECT_EQ(g.v_new_sequencial, 0);
    }
    user.Type(*g.EditEmpresaLocal, " 2 ");
    user.Key(*g.EditEmpresaLocal, "Tab");
    EXPECT_EQ(g.Label10->Caption(), "Filial");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
    user.Click(*g.B_OK);
  });
  // The two refused by the database drew their keys, 501 and 502, as a refused insert does.
  EXPECT_EQ(Criadas(), "503 77-2/3 02/03/2025 300.00 P");
  EXPECT_EQ(
      OtherSessionScalar("SELECT codigo_empresa_local FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 503"),
      "2");
}

// The last instalment of a title of an incoming invoice covers what the invoice's titles leave
// open; the copied cost rows add up to it, in proportion when the last row would not stay above zero.
TEST_F(Parcelas, TheLastInstalmentTakesTheInvoicesRemainder) {
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET sequencial_nota_entrada = 900 WHERE sequencial_titulo_pagar = 201");
  Gera([&](TF_GerarParcelasContasPagar& g) {
    Confirma(g, "1", "Projeção Dias");
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
    user.Click(*g.B_OK);
    EXPECT_EQ(g.Label7->Caption(), "150,00");
  });
  EXPECT_EQ(Criadas(), "501 77-2/3 02/03/2025 150.00 D");
  EXPECT_EQ(Custos(), "501:100.00/7/3/M/55 501:50.00/8/4/M/56");
}

TEST_F(Parcelas, RefusalsCreateNothingAndACollisionStopsTheRunBeforeItsFirstInstalment) {
  // "No" creates nothing; an empty count, one below one or one that is no whole number is refused
  // before the question is asked.
  Gera([&](TF_GerarParcelasContasPagar& g) {
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrNo);
    user.Click(*g.B_OK);
    const std::pair<const char*, std::string> contagens[] = {
        {"", "Digite a quantidade de parcelas !"},
        {"0", "Digite a quantidade de parcelas !"},
        {"-2", "Digite a quantidade de parcelas !"},
        {"1,5", "A quantidade de \"Parcelas\" deve ser um número inteiro (informado: \"1,5\")! Por favor, verifique!"},
        {"dez", "A quantidade de \"Parcelas\" deve ser um número inteiro (informado: \"dez\")! Por favor, verifique!"},
    };
    for (const auto& [contagem, mensagem] : contagens) {
      SCOPED_TRACE(contagem);
      g.Edit1->SetText(contagem);
      presenter.ExpectMessage(ui::MsgDlgType::Error, mensagem);
      user.Click(*g.B_OK);
      EXPECT_TRUE(presenter.Verify());
      EXPECT_EQ(g.ActiveControl(), g.Edit1);
      EXPECT_EQ(g.v_new_sequencial, 0);
    }
  });
  EXPECT_EQ(Criadas(), "");
  // A title numbered as the third instalment already exists: seen before anything is written, also when
  // it was stored with a mark no one sees, another blank or in full-width characters.
  for (const char* guardado : {"77-4/3", "77-4\u200B/3", "\u00A077-4/3\u00AD", "\uFF17\uFF17-\uFF14/\uFF13"}) {
    SCOPED_TRACE(guardado);
    Exec(conn, std::string("INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, "
                           "data_vencimento, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, "
                           "codigo_indice, codigo_empresa_local, origem) "
                           "VALUES (300, 10, DATE '2025-06-01', 1, '") + guardado + "', 1, 1, 1, 1, 'D')");
    double chave = -1;
    Gera([&](TF_GerarParcelasContasPagar& g) {
      Confirma(g, "3", "Data Fixa");
      presenter.ExpectMessage(ui::MsgDlgType::Warning,
                              "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, "
                              "espécie e empresa!");
      user.Click(*g.B_OK);
      chave = g.v_new_sequencial;
    });
    EXPECT_EQ(Criadas(), "");
    EXPECT_EQ(Custos(), "");
    EXPECT_EQ(chave, 0) << "no title was created";
    EXPECT_EQ(f->Q_TituloPagar->Active() ? 1 : 0, 1);
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 300");
  }
}

// "Projeção Dias" takes an interval of whole days, at least one, and no instalment may fall after
// the last date the date boxes take (31/12/9999, also by "Dia Fixo"'s months): each is refused before
// the question, naming the box and the value as typed. The box of another mode is not read.
TEST_F(Parcelas, AnIntervalBelowADayOrADatePastTheLastOneIsRefusedBeforeTheQuestion) {
  auto intervalo = [](const char* texto, const char* regra) {
    return std::string("O intervalo de \"Projeção Dias\" deve ") + regra + " (informado: \"" + texto +
           "\")! Por favor, verifique!";
  };
  const std::string ultima =
      "O vencimento da última parcela passaria de 31/12/9999, a última data aceita! Por favor, verifique a quantidade "
      "de parcelas e o intervalo!";
  const struct {
    const char* modo;
    const char* parcelas;
    const char* dias;
    std::string mensagem;  // empty: asked, then created
  } casos[] = {
      {"Projeção Dias", "2", "-30", intervalo("-30", "ser de pelo menos 1 dia")},
      {"Projeção Dias", "2", "0", intervalo("0", "ser de pelo menos 1 dia")},
      {"Projeção Dias", "2", "", intervalo("", "ser um número inteiro de dias")},
      {"Projeção Dias", "2", "1,5", intervalo("1,5", "ser um número inteiro de dias")},
      {"Projeção Dias", "30", "99999", ultima},
      {"Dia Fixo", "96000", "-30", ultima},
      {"Dia Fixo", "1", "-30", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.modo) + " " + c.parcelas + " x \"" + c.dias + "\"");
    Exec(conn, "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 500; "
               "SELECT setval('velor_fin.sq_titulo_pagar', 500)");
    Gera([&](TF_GerarParcelasContasPagar& g) {
      user.Type(*g.Edit1, c.parcelas);
      user.Choose(*g.ZivudiRadioGroup1, c.modo);
      g.Edit2->SetText(c.dias);
      if (c.mensagem.empty()) {
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
        presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
      } else {
        presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      }
      user.Click(*g.B_OK);
      EXPECT_TRUE(presenter.Verify());
    });
    if (!c.mensagem.empty()) {
      EXPECT_EQ(Criadas(), "");
    }
  }
  // The last two: a day apart from the title's 31/01/2025, and a month on.
  EXPECT_EQ(Criadas(), "501 77-2/3 28/02/2025 300.00 D");
  Exec(conn, "DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 500; "
             "SELECT setval('velor_fin.sq_titulo_pagar', 500)");
  Gera([&](TF_GerarParcelasContasPagar& g) {
    Confirma(g, "2", "Projeção Dias");
    g.Edit2->SetText(" 1 ");
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
    user.Click(*g.B_OK);
  });
  EXPECT_EQ(Criadas(), "501 77-2/3 01/02/2025 300.00 D; 502 77-3/3 02/02/2025 300.00 D");
}

// An instalment whose cost split cannot be written leaves neither the title nor part of its split.
TEST_F(Parcelas, AFailedCostCopyTakesItsInstalmentWithIt) {
  ErrosNoTF_Erro();
  // The second instalment's second cost row draws a key another title's row holds.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_vencimento, valor, numero_titulo,
        sequencial_especie_titulo, codigo_empresa, codigo_indice, codigo_empresa_local, origem)
    VALUES (300, 10, DATE '2025-06-01', 1, 'X-1', 1, 1, 1, 1, 'D');
    INSERT INTO velor_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar, valor) VALUES (6, 300, 1);
    SELECT setval('velor_fin.sq_custo_titulo_pagar', 2);
  )SQL");
  double chave = -1;
  Gera([&](TF_GerarParcelasContasPagar& g) {
    Confirma(g, "3", "Data Fixa");
    presenter.ExpectModal("F_Erro", [&](ui::Form& e) { e.SetModalResult(ui::mrOk); });
    user.Click(*g.B_OK);
    chave = g.v_new_sequencial;
  });
  EXPECT_EQ(Criadas(), "501 77-2/3 31/01/2025 300.00 D");
  EXPECT_EQ(Custos(), "501:200.00/7/3/M/55 501:100.00/8/4/M/56");
  EXPECT_EQ(chave, 0);
}

// "Dia Fixo" moves the title's first due date on by whole months: from December 9999 one instalment
// would fall in January of the year 10000, past the last date the date boxes take, and is refused
// before the question, as every date past 31/12/9999 is; from November 9999 it falls in December.
TEST_F(Parcelas, AFixedDayInstalmentInTheYear10000IsRefusedBeforeTheQuestion) {
  const std::string ultima =
      "O vencimento da última parcela passaria de 31/12/9999, a última data aceita! Por favor, verifique a quantidade "
      "de parcelas e o intervalo!";
  const struct {
    const char* vencimento;  // the title's first due date
    std::string mensagem;    // empty: asked, then created
    const char* criadas;
  } casos[] = {
      {"9999-12-01", ultima, ""},
      {"9999-12-31", ultima, ""},
      {"9999-11-30", "", "501 77-2/3 31/12/9999 300.00 D"},  // a month's last day goes to the last day
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.vencimento);
    Exec(conn, std::string("DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar > 500; "
                           "SELECT setval('velor_fin.sq_titulo_pagar', 500); "
                           "UPDATE velor_fin.titulo_pagar SET data_vencimento_original = DATE '") +
                   c.vencimento + "', data_vencimento = DATE '" + c.vencimento +
                   "' WHERE sequencial_titulo_pagar = 201");
    Gera([&](TF_GerarParcelasContasPagar& g) {
      user.Type(*g.Edit1, "1");
      user.Choose(*g.ZivudiRadioGroup1, "Dia Fixo");
      if (c.mensagem.empty()) {
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Confirma a criação das parcelas?", ui::mrYes);
        presenter.ExpectMessage(ui::MsgDlgType::Information, "Parcelas geradas com sucesso !");
      } else {
        presenter.ExpectMessage(ui::MsgDlgType::Error, c.mensagem);
      }
      user.Click(*g.B_OK);
      EXPECT_TRUE(presenter.Verify()) << ::testing::PrintToString(presenter.Failures());
    });
    EXPECT_EQ(Criadas(), c.criadas);
  }
}

}  // namespace
