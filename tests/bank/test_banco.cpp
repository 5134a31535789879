// The bank list and the bank dialog: the list's rows and columns, new banks with their layout
// defaults, changes found by the old number, the default account among the bank's own accounts,
// the account search, the save before a sub-window, the view-only mode and the listing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/U_BancoNomeProcedureBoleto.h"
#include "forms/C_EntryGrid.h"
#include "tests/bank/BancoTest.h"

namespace {

using banktest::BancoTest;
using bank::TF_Banco;
using bank::TF_BancoDetalhe;

// The columns a new bank must hold as 0. quantidade_cheques is left out because it starts at 1.
// The names are pasted into a SELECT, so each must be spelled as the column is.
const char* const kColunasLeiaute[] = {
    "quantidade_linhas", "largura", "impressao_oitavos", "linha_valor", "coluna_valor", "linha_extenso1",
    "coluna_extenso1", "linha_extenso2", "coluna_extenso2", "linha_nominal", "coluna_nominal", "linha_data",
    "coluna_data", "linha_ano", "coluna_ano", "coluna_valor_cheque2", "coluna_extenso1_cheque2",
    "coluna_extenso2_cheque2", "coluna_nominal_cheque2", "coluna_data_cheque2", "coluna_ano_cheque2",
    "coluna_valor_cheque3", "coluna_extenso1_cheque3", "coluna_extenso2_cheque3", "coluna_nominal_cheque3",
    "coluna_data_cheque3", "coluna_ano_cheque3"};

// The fixture inserts 237 before 1, so the expected order cannot come from the order of insertion.
TEST_F(BancoTest, TheListShowsTheBanksByNumberWithTheirDefaultAccount) {
  TF_Banco& f = Abre();
  EXPECT_EQ(f.Caption(), "Banco");
  EXPECT_FALSE(f.B_Filtro->Visible());
  ASSERT_EQ(f.DBGrid1->ColumnCount(), 3);
  const char* titulos[] = {"Código", "Nome", "Home Page"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.DBGrid1->Columns(i).TitleCaption(), titulos[i]);
  std::vector<int> codigos;
  // The walk ends past the last row, so the test has to locate bank 237 again before it reads
  // fields.
  for (f.MainTable->First(); !f.MainTable->Eof(); f.MainTable->Next())
    codigos.push_back(f.MainTable->FieldByName("CODIGO_BANCO").Value().AsInteger());
  EXPECT_EQ(codigos, (std::vector<int>{1, 237, 341, 748}));
  VaiPara(f, 237);
  EXPECT_EQ(f.MainTable->FieldByName("NUMERO_CONTA").AsString(), "2222");
  EXPECT_EQ(f.MainTable->FieldByName("NOME_CONTA_CORRENTE").AsString(), "Bradesco Cobrança");
  // "Localiza" reads the list again: a bank stored elsewhere meanwhile shows.
  testsupport::Exec(conn, "INSERT INTO velor_fin.banco (codigo_banco, nome) VALUES (104, 'CAIXA')");
  // The four banks of the fixture and the new 104 make 5. The next SetUp deletes 104, as it is not
  // among the numbers the fixture keeps.
  user.Click(*f.B_Localiza);
  EXPECT_EQ(f.DBGrid1->RowCount(), 5);
}

// The handler is registered before the click because the click returns only after the modal dialog
// has closed; the handler acts as the person meanwhile. The other tests that open the dialog
// follow the same order.
TEST_F(BancoTest, ANewBankTakesTheLayoutDefaultsAndTheDialogSavesAndCloses) {
  TF_Banco& f = Abre();
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    EXPECT_EQ(d.Caption(), "Banco Detalhe");
    EXPECT_TRUE(d.DBEdit1->Focused());
    EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1);
    EXPECT_EQ(d.TabSheet1->Caption(), "Pagamento Eletrônico");
    EXPECT_EQ(d.TabSheet2->Caption(), "Modelos");
    EXPECT_EQ(d.Q_Config_Boleto->RecordCount(), 0);  // the rows of bank 0
    user.Type(*d.DBEdit1, "422");
    user.Type(*d.DBEdit2, "banco safra");
    user.Type(*d.DBEdit3, "www.safra.com.br");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  EXPECT_FALSE(Detalhe().Visible());
  // The name typed in lower case is stored in capitals, while the home page keeps its case. A NULL
  // in any of the three columns would make the whole joined text NULL and fail the check.
  EXPECT_EQ(Sql("SELECT nome || '|' || home_page || '|' || quantidade_cheques FROM velor_fin.banco WHERE codigo_banco = 422"),
            "BANCO SAFRA|www.safra.com.br|1");
  for (const char* c : kColunasLeiaute)
    EXPECT_EQ(Sql(std::string("SELECT ") + c + " FROM velor_fin.banco WHERE codigo_banco = 422"), "0") << c;
  EXPECT_EQ(Sql("SELECT coalesce(sequencial_conta_corrente::text, 'null') FROM velor_fin.banco WHERE codigo_banco = 422"),
            "null");
}

// The default account is taken among the bank's own agencies' accounts (bank 341 has an account
// 1111 too); an emptied number clears it, an unknown one leaves it.
TEST_F(BancoTest, TheDefaultAccountIsResolvedAmongTheBanksOwnAccounts) {
  // One number typed into the account box, with what must be stored and shown after it. "9999"
  // separates the two: the shown name goes empty while the stored 9003 stays.
  struct Caso {
    const char* numero;
    const char* conta;  // SEQUENCIAL_CONTA_CORRENTE afterwards
    const char* nome;   // the name the dialog shows
  } casos[] = {
      {"1111", "9001", "Bradesco Movimento"},
      {" 2222 ", "9003", "Bradesco Cobrança"},
      {"9999", "9003", ""},
      {"", "null", ""},
  };
  TF_Banco& f = Abre();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.numero);
    // Each case starts again from 9003, so none depends on the one before. The list must then be
    // read again and moved back to 237, or the dialog would open on the values of the previous
    // case.
    testsupport::Exec(conn, "UPDATE velor_fin.banco SET sequencial_conta_corrente = 9003 WHERE codigo_banco = 237");
    user.Click(*f.B_Localiza);
    VaiPara(f, 237);
    presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
      TF_BancoDetalhe& d = Detalhe();
      user.Type(*d.DBEdit4, c.numero);
      // Leaving the box is what looks the number up, so the name is checked before anything is
      // saved.
      user.Key(*d.DBEdit4, "Tab");
      EXPECT_EQ(d.DBText3->Caption(), c.nome);
      user.Click(*d.B_Grava);
    });
    user.Click(*f.B_Altera);
    EXPECT_EQ(Sql("SELECT coalesce(sequencial_conta_corrente::text, 'null') FROM velor_fin.banco WHERE codigo_banco = 237"),
              c.conta);
  }
}

// Opens the search twice, by F3 and by the button. Each inner expectation is registered inside the
// outer handler, just before the action that opens the search.
TEST_F(BancoTest, TheAccountSearchListsOnlyTheBanksAccountsAndFillsTheNumberAndName) {
  TF_Banco& f = Abre();
  VaiPara(f, 237);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
      EXPECT_EQ(Busca().DBGrid1->RowCount(), 2);  // not bank 341's account
      EXPECT_EQ(Busca().DBGrid1->Columns(0).TitleCaption(), "Conta Corrente");
      EXPECT_EQ(Busca().DBGrid1->Columns(1).TitleCaption(), "Número Conta");
      user.Key(*Busca().DBGrid1, "Esc");
    });
    user.Key(*d.DBEdit4, "F3");
    EXPECT_EQ(d.DBEdit4->Text(), "2222");  // a cancel changes nothing
    presenter.ExpectModal("F_PesquisaGlobal5", [&](ui::Form&) {
      // The lower-case text has to find "Bradesco Movimento", and its final "m" rules out
      // "Bradesco Cobrança".
      user.Type(*Busca().Word_Search, "bradesco m");
      user.Key(*Busca().Word_Search, "Enter");
    });
    user.Click(*d.b_conta);
    EXPECT_EQ(d.DBEdit4->Text(), "1111");
    EXPECT_EQ(d.DBText3->Caption(), "Bradesco Movimento");
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Altera);
  // What the bank row stores is the account's key, 9001, not the number 1111 that the box shows.
  EXPECT_EQ(Sql("SELECT sequencial_conta_corrente FROM velor_fin.banco WHERE codigo_banco = 237"), "9001");
}

TEST_F(BancoTest, AChangedNumberUpdatesAndADeleteRemovesTheRowOfTheOldNumber) {
  TF_Banco& f = Abre();
  VaiPara(f, 748);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    user.Type(*Detalhe().DBEdit1, "756");
    user.Type(*Detalhe().DBEdit2, "Sicoob");
    user.Click(*Detalhe().B_Grava);
  });
  user.Click(*f.B_Altera);
  // Asks for both numbers, so that a save which inserted a second row would show as
  // "748=SICREDI,756=SICOOB".
  EXPECT_EQ(Sql("SELECT string_agg(codigo_banco || '=' || nome, ',' ORDER BY codigo_banco) FROM velor_fin.banco "
                "WHERE codigo_banco IN (748, 756)"),
            "756=SICOOB");
  // The cheque columns nobody edits here come back as they were.
  VaiPara(f, 237);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    user.Type(*Detalhe().DBEdit3, "bradesco.com.br");
    user.Click(*Detalhe().B_Grava);
  });
  user.Click(*f.B_Altera);
  // The fixture's 41, 77 and 3 differ from a new bank's 0, 0 and 1, so a save that put the
  // defaults back would be seen.
  EXPECT_EQ(Sql("SELECT coluna_valor_cheque2 || '|' || coluna_ano_cheque3 || '|' || quantidade_cheques "
                "FROM velor_fin.banco WHERE codigo_banco = 237"),
            "41|77|3");
  VaiPara(f, 756);
  // The same click is answered No and then Yes; the row must survive the first and be gone after
  // the second.
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrNo);
  user.Click(*f.B_Exclui);
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.banco WHERE codigo_banco = 756"), "1");
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
  user.Click(*f.B_Exclui);
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.banco WHERE codigo_banco = 756"), "0");
  // Bank 756 took the place of 748, so deleting it leaves 1, 237 and 341.
  EXPECT_EQ(f.DBGrid1->RowCount(), 3);
}

// Before the procedure dialog (and the layout and cheque windows) a bank being inserted is stored
// and stays in edit; the procedure's "&Ok" only posts into the list's cache.
TEST_F(BancoTest, ABankBeingInsertedIsStoredBeforeASubWindowOpens) {
  // Three levels are at work: the list's table, the dialog that edits its current row, and the
  // procedure dialog on top. The checks compare the table's cached value with the server's row at
  // each stage.
  TF_Banco& f = Abre();
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    user.Type(*d.DBEdit1, "422");
    user.Type(*d.DBEdit2, "Safra");
    presenter.ExpectModal("F_BancoNomeProcedureBoleto", [&](ui::Form& p) {
      EXPECT_EQ(p.Caption(), "Impressão de Boletos");
      // Runs while the procedure dialog is up and before B_Grava has been clicked, so only the
      // opening of that dialog can have stored the row.
      EXPECT_EQ(Sql("SELECT nome FROM velor_fin.banco WHERE codigo_banco = 422"), "SAFRA");
      user.Type(*bank::F_BancoNomeProcedureBoleto->DBEdit1, "VELOR_FIN.IMPRIME_BOLETO_SAFRA");
      user.Click(*bank::F_BancoNomeProcedureBoleto->B_Ok);
    });
    // B_Boleto is used from the second page, and the dialog opens on the first.
    d.PageControl1->SetActivePage(d.TabSheet2);
    user.Click(*d.B_Boleto);
    // Edit rather than Insert is what makes the later save update the stored row instead of adding
    // another.
    EXPECT_EQ(f.MainTable->State(), data::DataSetState::Edit);
    EXPECT_EQ(f.MainTable->FieldByName("PROCEDURE_IMPRIME_BOLETO").AsString(), "VELOR_FIN.IMPRIME_BOLETO_SAFRA");
    EXPECT_EQ(Sql("SELECT coalesce(procedure_imprime_boleto, 'null') FROM velor_fin.banco WHERE codigo_banco = 422"),
              "null");
    // "&Cancela" only closes: what was typed and not posted goes with the dialog.
    presenter.ExpectModal("F_BancoNomeProcedureBoleto", [&](ui::Form&) {
      user.Type(*bank::F_BancoNomeProcedureBoleto->DBEdit1, "OUTRA");
      user.Click(*bank::F_BancoNomeProcedureBoleto->B_Cancela);
    });
    user.Click(*d.B_Boleto);
    // This save carries the cached procedure name to the server.
    user.Click(*d.B_Grava);
  });
  user.Click(*f.B_Novo);
  // The value posted by B_Ok must be there, not the "OUTRA" typed before the cancel.
  EXPECT_EQ(Sql("SELECT procedure_imprime_boleto FROM velor_fin.banco WHERE codigo_banco = 422"),
            "VELOR_FIN.IMPRIME_BOLETO_SAFRA");
  // A single row shows that the early insert and the final save worked on the same bank.
  EXPECT_EQ(Sql("SELECT count(*) FROM velor_fin.banco WHERE codigo_banco = 422"), "1");
}

// SetUp passes three zeros; the 1 in the middle withdraws the update right, and it is set before
// the list is created. B_Altera still opens the dialog, but only B_Sair is expected to be enabled
// among the buttons checked.
TEST_F(BancoTest, WithoutTheUpdateRightTheDialogIsViewOnlyLayoutAndModelButtonsToo) {
  Direitos(0, 1, 0);
  TF_Banco& f = Abre();
  VaiPara(f, 237);
  presenter.ExpectModal("F_BancoDetalhe", [&](ui::Form&) {
    TF_BancoDetalhe& d = Detalhe();
    for (ui::SpeedButton* b : {d.B_Grava, d.B_Novo, d.B_Adiciona, d.B_Modifica, d.B_Exclui, d.B_Copia, d.B_Cheque,
                               d.B_Boleto, d.b_conta})
      EXPECT_FALSE(b->Enabled()) << b->Name();
    EXPECT_TRUE(d.B_Sair->Enabled());
    EXPECT_TRUE(d.DBGrid1->ReadOnly());
    user.Click(*d.B_Sair);
  });
  user.Click(*f.B_Altera);
}

// Replaces the listing hook with one that only keeps the request, so the test sees what the button
// asks for without running a listing.
TEST_F(BancoTest, PrintListsTheGridFromTheFirstPress) {
  TF_Banco& f = Abre();
  forms::PedidoListagem pedido;
  forms::ListagemHook antes = forms::ExecutaListagem();
  forms::ExecutaListagem() = [&](const forms::PedidoListagem& p) { pedido = p; };
  user.Click(*f.B_Print);
  // The replacement refers to a local variable, so it must not outlive this test; the former hook
  // goes back before the checks.
  forms::ExecutaListagem() = antes;
  // Compares pointers: the request must name the list's own grid, not another with the same
  // columns.
  EXPECT_EQ(pedido.grid, f.DBGrid1);
  EXPECT_EQ(pedido.titulo, "Listagem Banco");
}

}  // namespace
