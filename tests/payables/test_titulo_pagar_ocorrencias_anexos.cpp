// The title's occurrences and attachments through the title window and their dialogs against the
// server: what a type asks of its complement, the refusals before posting and deleting, files
// stored with their bytes and opened from a folder of the module's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/payables/ListaTitulo.h"
#include "forms/C_PesquisaGlobal.h"
#include "frame/U_Library.h"
#include "payables/AbreAnexo.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "payables/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "tests/forms/DireitosTest.h"
#include "tests/support/TestFiles.h"

namespace {

using payables::F_Titulo_Pagar_Detalhe_Anexos;
using payables::F_Titulo_Pagar_Detalhe_Ocorrencia;
using payables::TF_Titulo_Pagar;
using payables::TF_Titulo_Pagar_Detalhe;
using testsupport::Exec;
using testsupport::Scalar;

// Seeds one payable title (501) with its supplier, company and occurrence types, opens the title
// list on it and drives the detail window and its dialogs with simulated clicks and keys. A test
// puts its expected windows and messages into the presenter before the action that raises them,
// because the dialogs run inside that action. Stored results are read back mostly through
// OtherSessionScalar instead of the connection that wrote them. SetUp must run before Altera,
// which needs both the seeded title and the forms created there.
class Lados : public formstest::DireitosTest {
 protected:
  void SetUp() override {
    DireitosTest::SetUp();
    Direitos(0, 0, 0);
    // The deletes start at the rows that refer to others and end at those referred to, and the
    // inserts go the other way round; a new table has to keep that order. Among the types, 4 is
    // the one the user may not use, because of its row with 0 in ocorrencia_pagar_usuario; 5 is
    // the one that updates the title; 1 and 4 to 7 leave the kind of complement or the field
    // copied from the title unset or general in different ways.
    Exec(conn, R"SQL(
      DELETE FROM velor_mat.vencimentos_nota; DELETE FROM velor_fin.titulo_pagar; DELETE FROM velor_mat.nota_entrada;
      DELETE FROM velor_mat.fornecedor; DELETE FROM velor_ven.entidade; DELETE FROM velor_fin.especie_titulo;
      DELETE FROM velor_fin.parametros; DELETE FROM velor_rh.funcionario; DELETE FROM velor_fin.parametro_local_cobranca;
      DELETE FROM velor_fis.empresa; DELETE FROM velor_fin.indice; DELETE FROM velor_fin.ocorrencia_pagar;
      INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$');
      UPDATE velor.config_velor SET moeda_nacional = '1';
      INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'Matriz', 1);
      INSERT INTO velor_fin.parametros (codigo_empresa, codigo_empresa_local_tit_pagar) VALUES (1, 1);
      INSERT INTO velor_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'DUP', 'DUP');
      INSERT INTO velor_fin.especie_titulo_usuario VALUES (1, 'VELOR_APP');
      INSERT INTO velor_ven.entidade VALUES (1, 'Fornecedor', 1);
      INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, situacao, id_entidade) VALUES (10, 'Aços', 'A', 1);
      INSERT INTO velor_rh.funcionario (id_funcionario, username) VALUES (1, 'VELOR_APP');
      INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao,
          data_vencimento_original, data_vencimento, valor, numero_titulo, numero_titulo_banco, sequencial_especie_titulo,
          codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao, origem)
      VALUES (501, 10, current_date - 5, current_date + 25, current_date + 25, 100, 'NT-501', 'BCO-9', 1, 1, 1, 1,
              'VELOR_APP', 'D');
      INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,
          campo_modificacao, atualiza_titulo)
      VALUES (1, 'Prorrogação', 0, NULL, NULL, 0), (2, 'Número', 1, 'C', 'U', 0), (3, 'Banco', 1, 'C', 'R', 0),
             (4, 'Negada', 0, NULL, NULL, 0), (5, 'Atualiza', 0, NULL, NULL, 1), (6, 'Livre', 1, 'X', NULL, 0),
             (7, 'Geral', 1, 'C', 'G', 0);
      INSERT INTO velor_fin.ocorrencia_pagar_usuario VALUES (4, 'VELOR_APP', 0);
    )SQL");
    app.CreateForm(frame::F_PesquisaGlobal);
    // The detail window is read from its global after the list form is created, so this order
    // matters; the assertion stops SetUp here if the global is still empty, before a test could
    // dereference d.
    f = ui::CreateForm<TF_Titulo_Pagar>(&app);
    payables::F_Titulo_Pagar = f;
    d = payables::F_Titulo_Pagar_Detalhe.get();
    ASSERT_NE(d, nullptr);
  }
  void TearDown() override {
    // The opener set by the attachment test is a lambda holding references to that test's local
    // variables. They are gone once its body ends, so the hook is dropped here, before anything
    // later could call it.
    payables::DefineAbridorArquivo(nullptr);
    DireitosTest::TearDown();
  }

  // Runs a script inside the detail window of title 501. The modal expectation is set before the
  // click because the click shows the window and the script runs during that call. An ASSERT that
  // fails in the script leaves just the script: control comes back here, the window is still
  // closed with mrCancel, and the lines after Altera still run.
  void Altera(const std::function<void()>& script) {
    titulos_teste::PosicionaLista(*f, 501, 1);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe", [&](ui::Form&) {
      script();
      d->SetModalResult(ui::mrCancel);
    });
    f->B_AlteraClick(f->B_Altera);
  }

  // Writes the bytes untranslated, with the string's own length, so zero bytes are kept. The
  // stream is a temporary that closes at the end of its statement, so the file is complete when
  // the path is returned.
  std::string Arquivo(const std::string& nome, const std::string& bytes) {
    const std::string p = testsupport::TestFile(nome);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  TF_Titulo_Pagar* f = nullptr;
  // Borrowed from the global that owns the detail window; the fixture must not delete it.
  TF_Titulo_Pagar_Detalhe* d = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Occurrences
// ---------------------------------------------------------------------------------------------

TEST_F(Lados, AnOccurrenceTypeDecidesItsComplement) {
  // One row for each way a type fills the complement. Types 1 and 7 put a single point and lock
  // the edit; 2 and 3 copy the title's own numbers, NT-501 and BCO-9, and leave them open to
  // change; 6 leaves the edit blank and open, so saving at once is refused.
  struct Caso {
    const char* nome;
    const char* tipo;
    const char* mensagem;  // on leaving the type, empty: none
    const char* complemento;
    bool editavel;
    const char* gravado;  // the complement stored by "&Grava", empty: not saved
  } casos[] = {
      {"a type without complement", "1", "", ".", false, "."},
      {"the title's number", "2", "", "NT-501", true, "NT-501"},
      {"the bank's number", "3", "", "BCO-9", true, "BCO-9"},
      {"a general field", "7", "", ".", false, "."},
      {"a free complement", "6", "", "", true, ""},
  };
  Altera([&] {
    user.Click(*d->TabSheet5);
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::Form&) {
        auto& o = *F_Titulo_Pagar_Detalhe_Ocorrencia;
        EXPECT_FALSE(o.ZivudiDBDateTimeEdit1->Enabled()) << "the server's date";
        user.Type(*o.DBEdit1, c.tipo);
        user.Key(*o.DBEdit1, "Tab");
        EXPECT_EQ(o.ZivudiMaskEdit1->Text(), c.complemento);
        EXPECT_EQ(o.ZivudiMaskEdit1->Enabled(), c.editavel);
        // Tests the first character: an empty string starts with its terminator, so type 6 takes
        // the refusal branch and the others save.
        if (*c.gravado) {
          user.Click(*o.B_Grava);
        } else {
          presenter.ExpectMessage(ui::MsgDlgType::Warning, "Por Favor informe o Complemento!");
          user.Click(*o.B_Grava);
          EXPECT_TRUE(o.IsShowing()) << "the dialog stays open";
          // The refused entry is still pending, so closing the dialog asks whether to save it. The
          // answer No is what keeps type 6 out of the history; the expectation has to be in place
          // before mrCancel is set.
          presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
          o.SetModalResult(ui::mrCancel);
        }
      });
      user.Click(*d->b_add_ocorrencia);
      // Checked inside the loop, while the trace still holds the case's name, so an expected
      // message that did not appear is reported against the type that missed it.
      EXPECT_TRUE(presenter.Verify());
    }
  });
  // Each row reads id=complement/user/is-today, in the order of the clicks. Type 6 is missing
  // because its dialog was refused and then closed without saving. The date is compared with the
  // server's own current_date, not with the clock of the machine running the test.
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(id_ocorrencia_pagar || '=' || complemento || '/' || usuario || '/' || "
                  "(trunc(data) = current_date), ' ' ORDER BY id_historico_ocorrencia) FROM velor_fin.historico_ocorrencia"),
            "1=./VELOR_APP/true 2=NT-501/VELOR_APP/true 3=BCO-9/VELOR_APP/true 7=./VELOR_APP/true");
}

// Two refusals that come at different moments: a type forbidden to the user is refused on leaving
// the edit, while an unknown code passes the Tab and is refused on saving.
TEST_F(Lados, AnOccurrenceTheUserMayNotUseOrThatDoesNotExistIsRefused) {
  // The literal fixes the whole text with both arguments in their places; the same string is then
  // the message expected from the dialog, so the helper and the window are held to one wording.
  const std::string negada = payables::MensagemOcorrenciaNaoPermitida("VELOR_APP", "Negada");
  EXPECT_EQ(negada,
            "Operação não permitida! Usuário: \"VELOR_APP\", não tem permissão na oocorrencia a pagar: \"Negada\".  Por "
            "favor, verifique!");
  Altera([&] {
    user.Click(*d->TabSheet5);
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::Form&) {
      auto& o = *F_Titulo_Pagar_Detalhe_Ocorrencia;
      user.Type(*o.DBEdit1, "4");
      presenter.ExpectMessage(ui::MsgDlgType::Error, negada);
      user.Key(*o.DBEdit1, "Tab");
      EXPECT_EQ(o.ActiveControl(), o.DBEdit1);
      // A code with no type: refused on saving, the focus on the type.
      user.Type(*o.DBEdit1, "99");
      user.Key(*o.DBEdit1, "Tab");
      // With a complement filled in, the refusal that follows cannot be the one for an empty
      // complement; the missing type is the reason left.
      user.Type(*o.ZivudiMaskEdit1, "x");
      presenter.ExpectMessage(ui::MsgDlgType::Warning, "Ocorrência inexistente! Por favor, verifique!");
      user.Click(*o.B_Grava);
      EXPECT_EQ(o.ActiveControl(), o.DBEdit1);
      presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
      o.SetModalResult(ui::mrCancel);
    });
    user.Click(*d->b_add_ocorrencia);
  });
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.historico_ocorrencia"), "0");
}

TEST_F(Lados, DeletingOccurrencesFollowsTheRightsAndTheOrderOfCreation) {
  Altera([&] {
    user.Click(*d->TabSheet5);
    user.Click(*d->b_del_ocorrencia);  // an empty list: nothing happens, nothing is asked
  });
  // Inserted between two openings of the window, so the first sees an empty list and the second
  // these rows. Rows 11 and 12 share type 5, which updates the title, and are two days and one day
  // old; 13 has the type denied to the user; 14 is tied to logistics occurrence 77.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, sequencial_titulo_pagar,
        usuario, complemento, data_criacao, observacao)
    VALUES (11, 5, 501, 'VELOR_APP', '.', now() - interval '2 day', 'Nota longa do primeiro'), (12, 5, 501, 'VELOR_APP', '.', now() - interval '1 day', NULL),
           (13, 4, 501, 'VELOR_APP', '.', now(), NULL), (14, 1, 501, 'VELOR_APP', '.', now(), NULL);
    INSERT INTO velor_fin.ocorrencia_logistica VALUES (77, 14);
  )SQL");
  struct Caso {
    const char* nome;
    int linha;
    std::vector<std::pair<ui::MsgDlgType, std::string>> mensagens;
    bool exclui;
  };
  // The order of the cases matters. Row 11 is refused while the newer row 12 of a title-updating
  // type exists, so 12 has to be deleted last. Rows 13 and 14 are newer still but do not hold 12
  // back, their types having atualiza_titulo 0. The refusal of 11 comes after the question has
  // been answered Yes; those of 13 and 14 come without a question.
  const std::vector<Caso> casos = {
      {"an older title-updating occurrence", 11,
       {{ui::MsgDlgType::Confirmation, "Deseja excluir registro?"},
        {ui::MsgDlgType::Error,
         "Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser "
         "excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída."}},
       false},
      {"a type the user may not use", 13,
       {{ui::MsgDlgType::Error,
         "Operação não permitida! Usuário: \"VELOR_APP\", não tem permissão na Ocorrência à pagar.  Por favor, "
         "verifique!"}},
       false},
      {"a logistics occurrence", 14,
       {{ui::MsgDlgType::Information,
         "Operação não permitida! A Ocorrência pertence a Ocorrência de Logística (77). Por favor, efetue a exclusão "
         "pela tela de Ocorrência de Logística."}},
       false},
      {"the newest title-updating occurrence", 12, {{ui::MsgDlgType::Confirmation, "Deseja excluir registro?"}}, true},
  };
  Altera([&] {
    user.Click(*d->TabSheet5);
    // The note's column opens the whole note.
    ASSERT_TRUE(d->Q_HistoricoOcorrencia->Locate("ID_HISTORICO_OCORRENCIA", rtl::Variant(11)));
    presenter.ExpectModal("F_Titulo_Pagar_Ocorrencia", [&](ui::Form& v) { v.Close(); });
    // The handler is called directly with the note's column, and works on the row located just
    // above: 11, the one seeded with a note.
    d->DBGrid4CellClick(d->DBGrid4->Columns(4));
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.nome);
      ASSERT_TRUE(d->Q_HistoricoOcorrencia->Locate("ID_HISTORICO_OCORRENCIA", rtl::Variant(c.linha)));
      // Queues the case's messages before the click, answering Yes to a question and OK to the
      // rest, so a row that survives does so because it was refused and not because the user
      // declined.
      for (const auto& [tipo, texto] : c.mensagens)
        presenter.ExpectMessage(tipo, texto, tipo == ui::MsgDlgType::Confirmation ? ui::mrYes : ui::mrOk);
      user.Click(*d->b_del_ocorrencia);
      EXPECT_TRUE(presenter.Verify());
    }
  });
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(id_historico_ocorrencia::text, ' ' ORDER BY 1) FROM velor_fin.historico_ocorrencia"),
            "11 13 14");
  // Row 12 was deleted above with this column left as seeded. Set to 0, it stops the click before
  // the confirmation, whichever row is current.
  Exec(conn, "UPDATE velor_rh.funcionario SET permite_excluir_ocorrencia = 0");
  Altera([&] {
    user.Click(*d->TabSheet5);
    presenter.ExpectMessage(ui::MsgDlgType::Information, "Usuário não possui permissão para excluir a Ocorrência !");
    user.Click(*d->b_del_ocorrencia);
  });
}

// A complement is checked by its type's kind when the occurrence is saved: a number as the amount
// edits read it, with the session's separators, and a real date. What is refused stays in the dialog
// and stores nothing; what is saved is stored as typed (a number without its blanks around) and
// summed into the title's rebate at its next save. One stored earlier that the reader cannot read neither locks the title's saves nor its
// own deletion, nor counts as another number: each save names it.
TEST_F(Lados, AComplementIsCheckedByItsKindAndAStoredBadOneNeverLocksTheTitle) {
  // Type 8 is a number that adds to the rebate and type 9 a date. Type 9 has atualiza_titulo 0, so
  // its row is checked by kind without entering the sum expected below.
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,
        campo_modificacao, tipo_modificacao, atualiza_titulo)
    VALUES (8, 'ABATIMENTO CONCEDIDO', 1, 'N', 'A', 'A', 1), (9, 'ALTERAÇÃO DE VENCIMENTO', 1, 'D', 'V', 'A', 0);
  )SQL");
  // A title large enough for every rebate below.
  Exec(conn, "UPDATE velor_fin.titulo_pagar SET valor = 3000000 WHERE sequencial_titulo_pagar = 501");
  const std::string numero = "O Complemento da ocorrência \"ABATIMENTO CONCEDIDO\" deve ser um número! Por favor, verifique!";
  const std::string data =
      "O Complemento da ocorrência \"ALTERAÇÃO DE VENCIMENTO\" deve ser uma data válida (dd/mm/aaaa)! Por favor, verifique!";
  // A separate text for an entry that does read as a number but is not above zero, such as -3,25;
  // the "must be a number" message would be wrong for it.
  const std::string positivo =
      "O Complemento da ocorrência \"ABATIMENTO CONCEDIDO\" deve ser maior que zero! Por favor, verifique!";
  // The point is accepted as a separator of thousands, with three digits after it: "1.500" is
  // 1500, while "1.5" and "10.50" are refused instead of being taken as decimals. Decimals follow
  // the comma, four at most, so "1,23456" is refused. A date needs its year and must exist in the
  // calendar: "31/12" and "31/02/2027" fail, "28/02/2027" passes. The strings that recusa points
  // to are locals declared above and outlive the table.
  const struct {
    const char* tipo;
    const char* complemento;
    bool aceito;
    const std::string* recusa = nullptr;  // the kind's message when not given
  } casos[] = {
      {"8", "1.500", true},       // one thousand five hundred, as a clerk writes it
      {"8", "1.500,00", true},    {"8", "1,5", true},         {"8", " 12,50 ", true},     {"8", "-3,25", false, &positivo},
      {"8", "2.000.000,5", true}, {"8", ",25", true},
      {"8", "dez", false},        {"8", "10.50", false},      {"8", "1.5", false},        {"8", "1,500.00", false},
      {"8", "1.500.", false},     {"8", "1..500", false},     {"8", "1,2,3", false},      {"8", "1 500", false},
      {"8", ",", false},          {"8", "1,23456", false},    {"8", "R$ 10", false},      {"8", "1e3", false},
      {"9", "31/02/2027", false}, {"9", "31/12", false},      {"9", "28/02/2027", true},
  };
  Altera([&] {
    user.Click(*d->TabSheet5);
    for (const auto& c : casos) {
      SCOPED_TRACE(c.complemento);
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::Form&) {
        auto& o = *F_Titulo_Pagar_Detalhe_Ocorrencia;
        user.Type(*o.DBEdit1, c.tipo);
        user.Key(*o.DBEdit1, "Tab");
        user.Type(*o.ZivudiMaskEdit1, c.complemento);
        if (c.aceito) {
          // An accepted entry closes the dialog through its own save, so the callback returns
          // without queuing a message or setting a modal result.
          user.Click(*o.B_Grava);
          return;
        }
        presenter.ExpectMessage(ui::MsgDlgType::Warning,
                                c.recusa ? *c.recusa : std::string(c.tipo) == "8" ? numero : data);
        user.Click(*o.B_Grava);
        EXPECT_TRUE(o.IsShowing()) << "the dialog stays open with the entry";
        EXPECT_EQ(o.ActiveControl(), o.ZivudiMaskEdit1);
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        o.SetModalResult(ui::mrCancel);
      });
      user.Click(*d->b_add_ocorrencia);
      EXPECT_TRUE(presenter.Verify());
    }
    user.Click(*d->B_Grava);
  });
  // The seven accepted entries in the order typed, with their separators kept: "1.500" and
  // "1.500,00" are the same amount but stay different texts, so whoever reads the column has to
  // parse it.
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(id_ocorrencia_pagar || '=' || complemento, ' ' ORDER BY "
                               "id_historico_ocorrencia) FROM velor_fin.historico_ocorrencia"),
            "8=1.500 8=1.500,00 8=1,5 8=12,50 8=2.000.000,5 8=,25 9=28/02/2027");
  // 1500 + 1500 + 1,5 + 12,5 + 2000000,5 + 0,25
  EXPECT_EQ(OtherSessionScalar("SELECT abatimento FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501"),
            "2003014.75");
  // Rebates stored before the check: a word, and a point where the session writes a comma. The
  // title still saves, the rebate counts only what the reader reads, and each save names the others.
  Exec(conn, "DELETE FROM velor_fin.historico_ocorrencia;"
             "INSERT INTO velor_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar, "
             "sequencial_titulo_pagar, usuario, complemento, data_criacao) VALUES (89, 8, 501, 'VELOR_APP', '7,00', now()),"
             " (90, 8, 501, 'VELOR_APP', 'dez', now() + interval '1 hour'), (91, 8, 501, 'VELOR_APP', '10.50', now() - interval '1 hour')");
  const std::string aviso =
      "O Abatimento do título não soma os Complementos abaixo, que não são números! Por favor, verifique:"
      "\r\nOcorrência \"ABATIMENTO CONCEDIDO\" (Id: 91): \"10.50\"";
  // Row 91 is named before 90, against the order of the ids but in line with data_criacao, which
  // is an hour ago for 91 and an hour ahead for 90.
  const std::string ambos = aviso + "\r\nOcorrência \"ABATIMENTO CONCEDIDO\" (Id: 90): \"dez\"";
  // Shown, the title takes its new balance and is saved: the first time it says so.
  presenter.ExpectMessage(ui::MsgDlgType::Warning, ambos);
  // One warning is queued before this call because the save made on showing the title can come
  // before the script starts; the one inside the script belongs to the click on the save button.
  Altera([&] {
    presenter.ExpectMessage(ui::MsgDlgType::Warning, ambos);
    user.Click(*d->B_Grava);
    EXPECT_TRUE(presenter.Verify());
  });
  EXPECT_EQ(OtherSessionScalar("SELECT abatimento FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501"),
            "7.00");
  // The bad row can be deleted (the title takes its balance again when shown, and is saved before
  // the deletion: each save says so).
  presenter.ExpectMessage(ui::MsgDlgType::Warning, ambos);
  Altera([&] {
    user.Click(*d->TabSheet5);
    ASSERT_TRUE(d->Q_HistoricoOcorrencia->Locate("ID_HISTORICO_OCORRENCIA", rtl::Variant(90)));
    presenter.ExpectMessage(ui::MsgDlgType::Warning, ambos);
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Deseja excluir registro?", ui::mrYes);
    user.Click(*d->b_del_ocorrencia);
    EXPECT_TRUE(presenter.Verify());
  });
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(id_historico_ocorrencia::text, ' ' ORDER BY 1) FROM velor_fin.historico_ocorrencia"),
            "89 91");
  // Still 7.00: row 90 held "dez" and had added nothing, so removing it takes nothing away. Row 89
  // alone makes the sum, as 91 is still unreadable.
  EXPECT_EQ(OtherSessionScalar("SELECT abatimento FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501"),
            "7.00");
}

// A number complement that adds to the title's rebate is more than nothing, keeps to cents and
// leaves the rebate within the title's value (1.234,56 here); one of a type that does not touch the
// rebate keeps its sign. Too many digits are too large, not "not a number". Each refusal keeps the
// dialog open and stores nothing; the title's rebate is what was saved.
TEST_F(Lados, ARebateComplementIsAboveZeroInCentsAndWithinTheTitlesValue) {
  // Type 10 is a number like type 8 but names no field to modify, so the sign, the cents and the
  // title's value do not limit it; the limit on digits does.
  Exec(conn, R"SQL(
    UPDATE velor_fin.titulo_pagar SET valor = 1234.56 WHERE sequencial_titulo_pagar = 501;
    INSERT INTO velor_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, complemento, tipo_complemento,
        campo_modificacao, tipo_modificacao, atualiza_titulo)
    VALUES (8, 'ABATIMENTO CONCEDIDO', 1, 'N', 'A', 'A', 1), (10, 'QUANTIDADE', 1, 'N', NULL, NULL, 0);
  )SQL");
  const std::string inicio = "O Complemento da ocorrência \"ABATIMENTO CONCEDIDO\" ";
  const std::string positivo = inicio + "deve ser maior que zero! Por favor, verifique!";
  const std::string centavos = inicio + "deve ter no máximo 2 casas decimais! Por favor, verifique!";
  // Takes the total the rebate would reach, not the entry typed. The two are equal while nothing
  // has been accepted, as with "1.500"; later "0,01" is refused with 1.234,57.
  auto passa = [](const char* abatimento) {
    return std::string("O Abatimento do título ficaria em ") + abatimento +
           ", maior que o Valor do título (1.234,56)! Por favor, verifique!";
  };
  // Quotes the entry exactly as typed, dots included. The limit is on whole digits and not on
  // length: "1.234.567.890.123" has thirteen of them and is refused under the same rule as the
  // ungrouped fourteen.
  auto grande = [](const char* tipo, const char* texto) {
    return std::string("O Complemento \"") + texto + "\" da ocorrência \"" + tipo +
           "\" é grande demais: ele aceita até 12 dígitos inteiros! Por favor, verifique!";
  };
  // The rows share one title and the accepted ones add up, so their order is part of the test.
  // After " 12 " and "1.222,56" the rebate is exactly 1.234,56, which is allowed; one cent more is
  // not. "0,001" and "1,5001" are above zero and readable, so they are refused for their decimals
  // and not for being something other than numbers.
  const struct {
    const char* tipo;
    const char* complemento;
    std::string recusa;  // empty: saved
  } casos[] = {
      {"8", "0", positivo},
      {"8", "0,00", positivo},
      {"8", "-5,00", positivo},
      {"8", "0,001", centavos},
      {"8", "1,5001", centavos},
      {"8", "1.500", passa("1.500,00")},
      {"8", "1.234.567,89", passa("1.234.567,89")},  // three groups of digits, read as one number
      {"8", "12345678901234", grande("ABATIMENTO CONCEDIDO", "12345678901234")},
      {"8", "1.234.567.890.123", grande("ABATIMENTO CONCEDIDO", "1.234.567.890.123")},
      {"10", "12345678901234", grande("QUANTIDADE", "12345678901234")},
      {"8", " 12 ", ""},
      {"8", "1.222,56", ""},  // the rebate reaches the value: allowed
      {"8", "0,01", passa("1.234,57")},
      {"10", "-5,00", ""},
      {"10", " 7 ", ""},
  };
  Altera([&] {
    user.Click(*d->TabSheet5);
    for (const auto& c : casos) {
      // The type is part of the trace because "12345678901234" and "-5,00" are each tried under
      // both types, in the second case with opposite results.
      SCOPED_TRACE(std::string(c.tipo) + ": \"" + c.complemento + "\"");
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Ocorrencia", [&](ui::Form&) {
        auto& o = *F_Titulo_Pagar_Detalhe_Ocorrencia;
        user.Type(*o.DBEdit1, c.tipo);
        user.Key(*o.DBEdit1, "Tab");
        user.Type(*o.ZivudiMaskEdit1, c.complemento);
        if (c.recusa.empty()) {
          user.Click(*o.B_Grava);
          return;
        }
        presenter.ExpectMessage(ui::MsgDlgType::Warning, c.recusa);
        user.Click(*o.B_Grava);
        EXPECT_TRUE(o.IsShowing()) << "the dialog stays open with the entry";
        EXPECT_EQ(o.ActiveControl(), o.ZivudiMaskEdit1);
        presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Dados alterados. Deseja gravar o registro?", ui::mrNo);
        o.SetModalResult(ui::mrCancel);
      });
      user.Click(*d->b_add_ocorrencia);
      EXPECT_TRUE(presenter.Verify());
    }
    user.Click(*d->B_Grava);
  });
  // The brackets make blanks visible: " 12 " and " 7 " were stored without theirs, and -5,00 kept
  // its sign under type 10.
  EXPECT_EQ(OtherSessionScalar("SELECT string_agg(id_ocorrencia_pagar || '=[' || complemento || ']', ' ' ORDER BY "
                               "id_historico_ocorrencia) FROM velor_fin.historico_ocorrencia"),
            "8=[12] 8=[1.222,56] 10=[-5,00] 10=[7]");
  // 12 + 1.222,56 from type 8. Had the type 10 rows counted, -5 and 7 would have made it 1236.56.
  EXPECT_EQ(OtherSessionScalar("SELECT abatimento FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar = 501"),
            "1234.56");
}

// The one reader, on its own: what each form of a complement is, under the session's separators
// and under a session that writes numbers the other way; the receipts' statements get its pattern.
TEST(ComplementoNumerico, TheSessionsSeparatorsAsTheAmountEditsReadThem) {
  // Expects the session to start with a comma for decimals and a point for thousands; valor is in
  // canonical form, with a point. Twelve whole digits pass and thirteen do not, grouped or not.
  // "5," and ",25" pass, but ".5" does not, since a point cannot open a number. Blanks around are
  // dropped but a tab is not, and "1234.567" fails because its first group has more than three
  // digits.
  const struct {
    const char* texto;
    const char* valor;  // nullptr: refused
  } casos[] = {
      {"1.500", "1500"},   {"1.500,00", "1500"}, {"1,5", "1.5"},       {" -3,25 ", "-3.25"}, {"+7", "7"},
      {",25", "0.25"},     {"5,", "5"},          {"123.456.789,1234", "123456789.1234"},  {"000012", "12"},
      {"1.234.567,89", "1234567.89"},  {"1.234.567.890,12", "1234567890.12"}, {"-1.234.567,89", "-1234567.89"},
      {"123456789012", "123456789012"}, {"1.234.567.890.123", nullptr}, {"1234567890123", nullptr},
      {"10.50", nullptr},  {"1.5", nullptr},     {"1,500.00", nullptr}, {"1.500.", nullptr}, {".5", nullptr},
      {"", nullptr},       {" ", nullptr},       {"-", nullptr},        {"1e3", nullptr},    {"1,23456", nullptr},
      {"1\t", nullptr},    {"1.0000", nullptr},  {"1234.567", nullptr}, {"dez", nullptr},
  };
  for (const auto& c : casos) {
    const std::optional<rtl::Currency> v = payables::ComplementoNumerico(c.texto);
    if (!c.valor) {
      EXPECT_FALSE(v) << '"' << c.texto << "\" read as " << (v ? v->ToDouble() : 0);
      continue;
    }
    ASSERT_TRUE(v) << '"' << c.texto << '"';
    EXPECT_EQ(*v, *rtl::Currency::ParseCanonical(c.valor)) << c.texto;
  }
  // A reference to the settings the whole process shares, so the changes below reach the reader at
  // once. The copy in antes has to be a value for the restore to work, and the checks in between
  // are EXPECT, not ASSERT, so that a failure does not skip the restore and upset later tests.
  rtl::FormatSettings& f = rtl::Formats();
  const rtl::FormatSettings antes = f;
  f.DecimalSeparator = '.';
  f.ThousandSeparator = ',';
  EXPECT_EQ(payables::ComplementoNumerico("1,500.5"), rtl::Currency::ParseCanonical("1500.5"));
  EXPECT_FALSE(payables::ComplementoNumerico("1.500,5"));
  f = antes;
  // Checked after the restore because the pattern carries the session's separators. Its two ways
  // of writing whole digits both stop at twelve: {1,12} ungrouped, or up to three digits and three
  // groups of three. The last alternative needs a digit after the comma, so ",25" matches and a
  // lone "," does not.
  EXPECT_EQ(payables::PadraoComplementoNumerico(),
            "^ *[+-]?(([0-9]{1,12}|[0-9]{1,3}([.][0-9]{3}){1,3})([,][0-9]{0,4})?|[,][0-9]{1,4}) *$");
}

// ---------------------------------------------------------------------------------------------
// Attachments
// ---------------------------------------------------------------------------------------------

TEST_F(Lados, AnAttachmentIsStoredWithItsBytesAndItsDescriptionAlone) {
  // The length is given because the content has a zero byte after "%PDF-1.4"; built from the
  // literal alone, the string would end there with 8 bytes instead of 15.
  const std::string bytes("%PDF-1.4\0\x01\xff fim", 15);
  const std::string arquivo = Arquivo("nota fiscal.pdf", bytes);
  Altera([&] {
    user.Click(*d->tabAnexos);
    EXPECT_TRUE(d->B_AdicionaAnexos->Enabled());
    EXPECT_FALSE(d->B_ModificaAnexos->Enabled()) << "no attachment yet";
    EXPECT_FALSE(d->B_ExcluiAnexos->Enabled());
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Anexos", [&](ui::Form&) {
      auto& a = *F_Titulo_Pagar_Detalhe_Anexos;
      // The three saves fix the order of the checks: the file is asked for first, then the
      // description, and the third save goes through. Each refusal leaves the dialog open, so one
      // callback covers them all.
      presenter.ExpectMessage(ui::MsgDlgType::Error,
                              "OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.");
      user.Click(*a.B_Grava);
      presenter.ExpectFile(arquivo);
      user.Click(*a.B_Anexo);
      EXPECT_EQ(a.edtArquivo->Text(), "nota fiscal.pdf");
      presenter.ExpectMessage(ui::MsgDlgType::Error,
                              "OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.");
      user.Click(*a.B_Grava);
      user.Type(*a.edtDescricao, "Nota do fornecedor");
      user.Click(*a.B_Grava);
    });
    user.Click(*d->B_AdicionaAnexos);
    EXPECT_TRUE(d->B_ModificaAnexos->Enabled());
    // Only the description changes: the stored bytes stay.
    presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Anexos", [&](ui::Form&) {
      auto& a = *F_Titulo_Pagar_Detalhe_Anexos;
      user.Type(*a.edtDescricao, "Nota corrigida");
      user.Click(*a.B_Grava);
    });
    user.Click(*d->B_ModificaAnexos);
  });
  // Compared in hexadecimal so that the zero byte and 0xff survive as text. The dialog's second
  // save picked no file, so a change that rewrote the content from an empty selection would show
  // here.
  EXPECT_EQ(OtherSessionScalar("SELECT descricao || '/' || nome_arquivo || '/' || encode(arquivo, 'hex') FROM "
                  "velor_fin.titulo_pagar_anexos"),
            "Nota corrigida/nota fiscal.pdf/" + OtherSessionScalar("SELECT encode('\\x255044462d312e340001ff2066696d'::bytea, 'hex')"));
}

// A double click on the title's attachment grid, or on either grid of the invoice tab, opens the
// current attachment as "Modifica" does.
TEST_F(Lados, ADoubleClickOnTheThreeGridsChangesTheCurrentAttachment) {
  // The fixture's title has no entry note. It is tied to note 900 before the window opens, so the
  // grids of the invoice tab are used on a title that has one. There is a single attachment, 71,
  // so it is the current one whichever grid is clicked.
  Exec(conn, R"SQL(
    INSERT INTO velor_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, codigo_fornecedor, nota_entrada, valor_total)
      VALUES (900, 1, 10, 4512, 100);
    UPDATE velor_fin.titulo_pagar SET origem = 'A', sequencial_nota_entrada = 900 WHERE sequencial_titulo_pagar = 501;
    INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo,
        arquivo) VALUES (71, 501, 'Contrato assinado', 'contrato.pdf', '\x25504446'::bytea);
  )SQL");
  Altera([&] {
    user.Click(*d->tabAnexos);
    ASSERT_TRUE(d->B_ModificaAnexos->Enabled());
    // Each grid writes a description of its own, so a save that did not happen cannot pass on the
    // text left by the grid before it.
    const struct {
      ui::TabSheet* aba;
      ui::Control* grade;
      const char* descricao;
    } grades[] = {{d->tabAnexos, d->cxGridAnexos, "Pelo anexo"},
                  {d->TabSheet6, d->cxGrid2, "Pela nota"},
                  {d->TabSheet6, d->DBGrid5, "Pela baixa"}};
    for (const auto& g : grades) {
      SCOPED_TRACE(g.grade->Name());
      user.Click(*g.aba);
      // Set inside the callback: if the double click opened nothing, the checks in there would not
      // run, and this flag is what reports it.
      bool aberto = false;
      presenter.ExpectModal("F_Titulo_Pagar_Detalhe_Anexos", [&](ui::Form&) {
        auto& a = *F_Titulo_Pagar_Detalhe_Anexos;
        aberto = true;
        // The row must already be in edit state, not insert, when the dialog shows; otherwise the
        // save would add a second attachment instead of changing number 71.
        EXPECT_EQ(d->Q_TituloPagarAnexos->State(), data::DataSetState::Edit);
        EXPECT_EQ(a.edtArquivo->Text(), "contrato.pdf");
        user.Type(*a.edtDescricao, g.descricao);
        user.Click(*a.B_Grava);
      });
      user.DoubleClick(*g.grade);
      EXPECT_TRUE(aberto);
      EXPECT_EQ(OtherSessionScalar("SELECT descricao || '/' || nome_arquivo || '/' || encode(arquivo, 'hex') FROM "
                                   "velor_fin.titulo_pagar_anexos WHERE id_titulo_pagar_anexos = 71"),
                std::string(g.descricao) + "/contrato.pdf/25504446");
    }
  });
  EXPECT_EQ(presenter.PendingExpectations(), 0u);
}

TEST_F(Lados, AStoredFileOpensFromTheModulesOwnFolderUnderItsBaseName) {
  // Names as they may be stored: a Windows path, a Unix path, a bare "..", and a row without
  // content. The first two both reduce to a.pdf, while ".." leaves no usable name and becomes
  // "anexo".
  Exec(conn, R"SQL(
    INSERT INTO velor_fin.titulo_pagar_anexos (id_titulo_pagar_anexos, sequencial_titulo_pagar, descricao, nome_arquivo, arquivo)
    VALUES (21, 501, 'um', 'C:\docs\a.pdf', 'primeiro'::bytea), (22, 501, 'dois', '/etc/a.pdf', 'segundo'::bytea),
           (23, 501, 'tres', '..', 'terceiro'::bytea), (24, 501, 'vazio', 'x.txt', NULL);
  )SQL");
  std::vector<std::string> abertos;
  bool temPrograma = true;
  // Stands in for the system's opener, recording the path and answering whether a program was
  // found. temPrograma is captured by reference, so changing the variable later changes the answer
  // without setting the hook again.
  payables::DefineAbridorArquivo([&](const std::string& caminho) {
    abertos.push_back(caminho);
    return temPrograma;
  });
  auto conteudo = [](const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  Altera([&] {
    user.Click(*d->tabAnexos);
    data::Query& l = *d->Q_TituloPagarAnexos;
    const struct {
      int id;
      const char* nome;
      const char* bytes;
    } casos[] = {{21, "a.pdf", "primeiro"}, {22, "a.pdf", "segundo"}, {23, "anexo", "terceiro"}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.id);
      ASSERT_TRUE(l.Locate("ID_TITULO_PAGAR_ANEXOS", rtl::Variant(c.id)));
      // Called with no sender: the file to open comes from the query's current row, which is why
      // each call follows a Locate.
      d->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
      ASSERT_FALSE(abertos.empty());
      EXPECT_EQ(abertos.back(), payables::PastaAnexos() + "/" + c.nome);
      EXPECT_EQ(conteudo(abertos.back()), c.bytes) << "the same name is replaced";
      // The mode holds the file's type as well, so it is masked to the permission bits. 0600 gives
      // read and write to the owner alone; the folder's 0700, checked after the loop, adds the
      // search permission a folder needs.
      struct stat st {};
      ASSERT_EQ(stat(abertos.back().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    struct stat pasta {};
    ASSERT_EQ(stat(payables::PastaAnexos().c_str(), &pasta), 0);
    EXPECT_EQ(pasta.st_mode & 0777, 0700u);
    // No content, no program: a warning, nothing else.
    ASSERT_TRUE(l.Locate("ID_TITULO_PAGAR_ANEXOS", rtl::Variant(24)));
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "O anexo x.txt não possui conteúdo.");
    d->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
    // Row 21 has content and opened before, so the warning that follows comes from the opener's
    // answer and not from the attachment.
    temPrograma = false;
    ASSERT_TRUE(l.Locate("ID_TITULO_PAGAR_ANEXOS", rtl::Variant(21)));
    presenter.ExpectMessage(ui::MsgDlgType::Warning, "Não há programa associado para abrir o arquivo a.pdf.");
    d->cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(nullptr);
  });
  // A link planted under an attachment's name is not followed.
  const std::string alvo = testsupport::TestFile("alvo-anexo.txt");
  std::ofstream(alvo) << "intacto";
  const std::string elo = payables::PastaAnexos() + "/elo.txt";
  // A link left by an interrupted run would make create_symlink throw; remove does nothing if the
  // name is not there.
  std::filesystem::remove(elo);
  std::filesystem::create_symlink(alvo, elo);
  // The write has to fail instead of going through the link, and the target is read afterwards
  // because an exception alone would not show that its content was left as it was.
  EXPECT_THROW(payables::GravaAnexo("elo.txt", "mal"), rtl::Exception);
  EXPECT_EQ(conteudo(alvo), "intacto");
  std::filesystem::remove(elo);
  // Both slashes count as separators on any platform. A name that ends in one has nothing after
  // it, and "." names a folder, so both take the default name; "rel\nota.xml" with a single
  // backslash keeps its last part.
  EXPECT_EQ(payables::NomeArquivoAnexo("dir\\sub/"), "anexo");
  EXPECT_EQ(payables::NomeArquivoAnexo("."), "anexo");
  EXPECT_EQ(payables::NomeArquivoAnexo("rel\\nota.xml"), "nota.xml");
}

}  // namespace
