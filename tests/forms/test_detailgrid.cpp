// The record windows of both families through a person's hands against the real server: saving
// inside a transaction, the closing question, the view-only and consultation uses, deleting, and
// the rights the window reads on every entry.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/C_DetailGrid2.h"
#include "forms/C_DetailGrid5.h"
#include "frame/U_Erro.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "tests/forms/DireitosTest.h"

namespace {

using formstest::DireitosTest;
using testsupport::Exec;
using testsupport::Scalar;

constexpr const char* kPerguntaGravar = "Dados alterados. Deseja gravar o registro?";
constexpr const char* kPerguntaExcluir = "Deseja excluir registro?";

// A record window over the companies 900 to 999: two data edits, a grid and a button of the
// editor pack's kind (a subclass of the speed button, which the view-only mode leaves alone).
template <class Base>
class TF_Registro : public Base {
 public:
  TF_Registro(rtl::Component* owner, data::Query* tabela) : Base(owner) {
    this->SetName("F_Registro");
    // Edit() binds each box to DS, so the data source has to exist before the first call.
    DS = new data::DataSource(this);
    DS->SetDataSet(tabela);
    E_Codigo = Edit("E_Codigo", "CODIGO_EMPRESA");
    E_Razao = Edit("E_Razao", "RAZAO_SOCIAL");
    G_Dados = new ui::DBGrid(this);
    G_Dados->SetName("G_Dados");
    G_Dados->SetParent(this);
    G_Dados->SetDataSource(DS);
    B_Pacote = new BotaoDoPacote(this);
    B_Pacote->SetName("B_Pacote");
    B_Pacote->SetParent(this);
    // E_Razao is named as the first field though E_Codigo is made earlier, so a window that just
    // focused its first box would fail the focus checks.
    this->SetActiveControl(E_Razao);
    this->FirstTabField = E_Razao;
  }
  class BotaoDoPacote : public ui::SpeedButton {
   public:
    using SpeedButton::SpeedButton;
    std::string ClassName() const override { return "TcxButton"; }
  };
  data::DataSource* DS;
  ui::DBEdit* E_Codigo;
  ui::DBEdit* E_Razao;
  ui::DBGrid* G_Dados;
  BotaoDoPacote* B_Pacote;

 private:
  ui::DBEdit* Edit(const char* name, const char* field) {
    auto* e = new ui::DBEdit(this);
    e->SetName(name);
    e->SetParent(this);
    e->SetDataSource(DS);
    e->SetDataField(field);
    return e;
  }
};

// The two overloads give the typed tests one call for both families: a TF_Registro converts to
// whichever base it has. For TF_DetailGrid5 the true asks the question, so the 0 after it, the
// answer used when nothing is asked, does not decide.
void Exclui(forms::TF_DetailGrid2& f, data::Query& q) { f.ExcluiRegistro(q); }
void Exclui(forms::TF_DetailGrid5& f, data::Query& q) { f.ExcluiRegistro(q, true, 0); }

// Runs each test once per family on a fresh window over 901 'Um' and 902 'Dois'. A test registers
// with the presenter what is to open, then calls an entry such as AlteraRegistro, and the
// registered handler acts as the user while that call is still running. Campo then tells what the
// query's current row holds and Gravado what was committed.
template <class Base>
class DetailGrid : public DireitosTest {
 protected:
  using Janela = TF_Registro<Base>;
  void SetUp() override {
    DireitosTest::SetUp();
    Exec(conn, "DELETE FROM velor_fis.empresa WHERE codigo_empresa BETWEEN 900 AND 999");
    Exec(conn, "INSERT INTO velor_fis.empresa (codigo_empresa, razao_social) VALUES (901, 'Um'), (902, 'Dois')");
    // A 1 takes a right away: the first argument is for inserting, the second for updating. Tests
    // call it again before opening the window, which reads the rights at each entry.
    Direitos(0, 0, 0);
    upd = new data::UpdateSQL(&app);
    // OLD_ carries the code the row had before the edit. The statement also writes CODIGO_EMPRESA,
    // so a WHERE on the new code would miss the row: changing 901 to 950 has to look for 901.
    upd->ModifySQL().SetText(
        "UPDATE VELOR_FIS.EMPRESA SET CODIGO_EMPRESA = :CODIGO_EMPRESA, RAZAO_SOCIAL = :RAZAO_SOCIAL\n"
        "WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    upd->InsertSQL().SetText(
        "INSERT INTO VELOR_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:CODIGO_EMPRESA, :RAZAO_SOCIAL)");
    upd->DeleteSQL().SetText("DELETE FROM VELOR_FIS.EMPRESA WHERE CODIGO_EMPRESA = :OLD_CODIGO_EMPRESA");
    q = new data::Query(&app);
    q->SetDatabaseName("Data_Base");
    q->SetSQL(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM VELOR_FIS.EMPRESA\n"
        "WHERE CODIGO_EMPRESA BETWEEN 900 AND 999 ORDER BY CODIGO_EMPRESA");
    q->SetCachedUpdates(true);
    q->SetUpdateObject(upd);
    q->Open();
    f = ui::CreateForm<Janela>(&app, q);
  }
  // What another session sees: only committed rows.
  std::string Gravado(int codigo) {
    // A connection of its own, since the one inside the transaction would see its own uncommitted
    // write and the check in OnCommit could not tell it from a committed one.
    PGconn* outra = Db().Connect();
    // max() over no rows is null, so a missing company gives '<nada>' instead of an empty result;
    // a row whose name is null reads the same.
    const std::string r = Scalar(outra, "SELECT coalesce(max(razao_social), '<nada>') FROM velor_fis.empresa "
                                        "WHERE codigo_empresa = " + std::to_string(codigo));
    PQfinish(outra);
    return r;
  }
  std::string Campo() { return q->FieldByName("RAZAO_SOCIAL").AsString(); }
  // A failed ASSERT leaves only this helper: the test is marked failed but goes on with the cursor
  // where it was.
  void VaiPara(int codigo) { ASSERT_TRUE(q->Locate("CODIGO_EMPRESA", rtl::Variant(codigo))); }

  data::UpdateSQL* upd = nullptr;
  data::Query* q = nullptr;
  Janela* f = nullptr;
};

using Familias = ::testing::Types<forms::TF_DetailGrid2, forms::TF_DetailGrid5>;
TYPED_TEST_SUITE(DetailGrid, Familias);

TYPED_TEST(DetailGrid, SavesANewRecordInsideATransaction) {
  bool gancho = false;
  // Runs after the record is written and before the commit. gancho is checked at the end because
  // the expectations in here would count for nothing if the hook never ran.
  this->f->OnCommit = [&](bool excluindo) {
    gancho = true;
    EXPECT_FALSE(excluindo);
    EXPECT_TRUE(this->db_->InTransaction());
    EXPECT_EQ(this->Gravado(903), "<nada>") << "not committed yet";
  };
  this->presenter.ExpectModal("F_Registro", [&](ui::Form&) {
    EXPECT_EQ(this->f->ActiveControl(), this->f->E_Razao);
    this->user.Type(*this->f->E_Codigo, "903");
    this->user.Type(*this->f->E_Razao, "Três");
    this->user.Click(*this->f->B_Grava);
  });
  this->f->NovoRegistro(*this->q);
  EXPECT_TRUE(gancho);
  EXPECT_EQ(this->Gravado(903), "Três");
  EXPECT_FALSE(this->db_->InTransaction());
  EXPECT_EQ(this->q->State(), data::DataSetState::Browse);
  EXPECT_FALSE(this->q->UpdatesPending());
}

TYPED_TEST(DetailGrid, AFailedSaveIsRolledBackAndKeepsTheTypedValuesInEdit) {
  this->ErrosNoTF_Erro();
  // The hook fails on the database after the new record was written in the transaction.
  this->f->OnCommit = [&](bool) {
    // SetUp already stored 901, so this insert breaks the key and the write of 904 in the same
    // transaction has to go with it.
    auto dup = std::make_unique<data::Query>();
    dup->SetDatabaseName("Data_Base");
    dup->SetSQL("INSERT INTO VELOR_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (901)");
    dup->ExecSQL();
  };
  bool erroVisto = false;
  // The two windows nest: the click on B_Grava fails, F_Erro opens and is closed by its own
  // handler below, and only then does the click return. That is why F_Erro is registered before
  // NovoRegistro and erroVisto can be checked right after the click.
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    this->user.Type(*this->f->E_Codigo, "904");
    this->user.Type(*this->f->E_Razao, "Quatro");
    this->user.Click(*this->f->B_Grava);
    EXPECT_TRUE(erroVisto);
    EXPECT_TRUE(w.Visible()) << "the window stays open";
    // Edit is expected although the record is new and has no row in the table, so the second save
    // below still has to insert 904 rather than update it.
    EXPECT_EQ(this->q->State(), data::DataSetState::Edit);
    EXPECT_EQ(this->Campo(), "Quatro");
    EXPECT_EQ(this->f->E_Razao->Text(), "Quatro");
    EXPECT_FALSE(this->db_->InTransaction());
    EXPECT_EQ(this->Gravado(904), "<nada>");
    // Saving again without the failing hook writes the record.
    this->f->OnCommit = [](bool) {};
    this->user.Click(*this->f->B_Grava);
  });
  this->presenter.ExpectModal("F_Erro", [&](ui::Form&) {
    erroVisto = true;
    this->user.Click(*frame::F_Erro->SpeedButton1);
  });
  this->f->NovoRegistro(*this->q);
  EXPECT_EQ(this->Gravado(904), "Quatro");
}

TYPED_TEST(DetailGrid, ClosingAsksOnlyAfterAChange) {
  // Nothing typed: nothing asked.
  this->VaiPara(901);
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) { this->user.Key(w, "Esc"); });
  this->f->AlteraRegistro(*this->q);

  // Typed, Esc: the question; Cancel keeps the window and the text; No discards.
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    this->user.Type(*this->f->E_Razao, "Mudado");
    this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaGravar, ui::mrCancel);
    this->user.Key(w, "Esc");
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(this->f->E_Razao->Text(), "Mudado");
    this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaGravar, ui::mrNo);
    this->user.Key(w, "Esc");
  });
  this->f->AlteraRegistro(*this->q);
  EXPECT_EQ(this->Campo(), "Um");
  EXPECT_FALSE(this->q->UpdatesPending());
  EXPECT_EQ(this->Gravado(901), "Um");
}

// The update right is missing but the insert right is there, so the window must treat a new record
// as one that can be saved. Taking it for view-only, as AlteraRegistro does with these rights,
// would drop 905 'Cinco' at Esc without asking.
TYPED_TEST(DetailGrid, ANewRecordOfAUserWithoutUpdateRightIsNotLostWithoutAQuestion) {
  this->Direitos(0, 1, 0);
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    this->user.Type(*this->f->E_Codigo, "905");
    this->user.Type(*this->f->E_Razao, "Cinco");
    this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaGravar, ui::mrYes);
    this->user.Key(w, "Esc");
  });
  this->f->NovoRegistro(*this->q);
  EXPECT_EQ(this->Gravado(905), "Cinco");
}

TYPED_TEST(DetailGrid, ViewOnlyDisablesSavingAsksNothingAndCancels) {
  this->Direitos(0, 1, 0);
  this->VaiPara(901);
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    for (ui::SpeedButton* b : {this->f->B_Novo, this->f->B_Grava}) EXPECT_FALSE(b->Enabled()) << b->Name();
    for (ui::MenuItem* m : {this->f->Novo1, this->f->Grava1, this->f->Adiciona1}) EXPECT_FALSE(m->Enabled()) << m->Name();
    EXPECT_TRUE(this->f->B_Sair->Enabled());
    EXPECT_TRUE(this->f->Sair1->Enabled());
    EXPECT_TRUE(this->f->G_Dados->ReadOnly());
    EXPECT_TRUE(this->f->B_Pacote->Enabled()) << "a subclass is not touched";
    this->user.Type(*this->f->E_Razao, "Não gravar");
    this->user.Key(w, "Esc");  // no question
  });
  this->f->AlteraRegistro(*this->q);
  EXPECT_EQ(this->q->State(), data::DataSetState::Browse);
  EXPECT_EQ(this->Campo(), "Um");
  EXPECT_EQ(this->Gravado(901), "Um");
}

// The view-only mode has to put the states back when the window closes. Otherwise the second
// opening would record B_Grava as already disabled, and a later return to full rights would find
// it disabled for good.
TYPED_TEST(DetailGrid, ASecondViewOnlyOpeningDoesNotKeepTheSavingButtonsDisabled) {
  this->Direitos(0, 1, 0);
  for (int vez = 0; vez < 2; ++vez) {
    this->VaiPara(901);
    this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
      EXPECT_FALSE(this->f->B_Grava->Enabled());
      this->user.Key(w, "Esc");
    });
    this->f->AlteraRegistro(*this->q);
  }
  this->Direitos(0, 0, 0);
  this->presenter.ExpectModal("F_Registro", [&](ui::Form&) {
    for (ui::SpeedButton* b : {this->f->B_Novo, this->f->B_Grava}) EXPECT_TRUE(b->Enabled()) << b->Name();
    for (ui::MenuItem* m : {this->f->Novo1, this->f->Grava1, this->f->Adiciona1}) EXPECT_TRUE(m->Enabled()) << m->Name();
    EXPECT_FALSE(this->f->G_Dados->ReadOnly());
    this->user.Type(*this->f->E_Codigo, "906");
    this->user.Type(*this->f->E_Razao, "Seis");
    this->user.Click(*this->f->B_Grava);
  });
  this->f->NovoRegistro(*this->q);
  EXPECT_EQ(this->Gravado(906), "Seis");
}

TYPED_TEST(DetailGrid, ConsultationNeverSavesNorLeavesTheRecordInEdit) {
  // A user who may update must get the same locked window as one who may not, so the consultation
  // cannot rest on the rights alone.
  for (int noUpdate : {0, 1}) {
    SCOPED_TRACE(noUpdate);
    this->Direitos(0, noUpdate, 0);
    this->VaiPara(902);
    this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
      EXPECT_FALSE(this->f->B_Grava->Enabled());
      EXPECT_FALSE(this->f->Novo1->Enabled());
      this->user.Type(*this->f->E_Razao, "Digitado na consulta");
      this->user.Key(w, "Esc");  // no question
    });
    this->f->ConsultaRegistro(*this->q);
    EXPECT_EQ(this->q->State(), data::DataSetState::Browse);
    EXPECT_EQ(this->Campo(), "Dois");
    EXPECT_FALSE(this->q->UpdatesPending());
    EXPECT_EQ(this->Gravado(902), "Dois");
  }
}

TYPED_TEST(DetailGrid, NewRecordButtonsFollowTheInsertRight) {
  struct Caso {
    int noInsert;
    bool habilitado;
  };
  // Right, no right, right again on one window: the last case fails if B_Novo stays disabled from
  // the one before.
  for (const Caso c : {Caso{0, true}, Caso{1, false}, Caso{0, true}}) {
    SCOPED_TRACE(c.noInsert);
    this->Direitos(c.noInsert, 0, 0);
    this->VaiPara(901);
    this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
      EXPECT_EQ(this->f->B_Novo->Enabled(), c.habilitado);
      EXPECT_EQ(this->f->Novo1->Enabled(), c.habilitado);
      EXPECT_TRUE(this->f->B_Grava->Enabled());
      this->user.Key(w, "Ins");  // the menu shortcut inserts nothing without the right
      this->user.Key(w, "Esc");
    });
    this->f->AlteraRegistro(*this->q);
    EXPECT_EQ(this->q->RecordCount(), 2);
    EXPECT_FALSE(this->q->UpdatesPending());
  }
}

TYPED_TEST(DetailGrid, NewButtonSavesInsertsAndFocusesTheFirstFieldAgain) {
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    this->user.Type(*this->f->E_Codigo, "907");
    this->user.Type(*this->f->E_Razao, "Sete");
    this->user.Click(*this->f->B_Novo);
    EXPECT_EQ(this->Gravado(907), "Sete");
    EXPECT_EQ(this->q->State(), data::DataSetState::Insert);
    EXPECT_EQ(this->f->ActiveControl(), this->f->E_Razao);
    this->user.Key(w, "Esc");
  });
  this->f->NovoRegistro(*this->q);
  EXPECT_EQ(this->q->State(), data::DataSetState::Browse);
}

TYPED_TEST(DetailGrid, DeleteAnsweredNoChangesNothing) {
  this->VaiPara(902);
  this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaExcluir, ui::mrNo);
  Exclui(*this->f, *this->q);
  EXPECT_EQ(this->q->RecordCount(), 2);
  EXPECT_EQ(this->Campo(), "Dois");
  EXPECT_EQ(this->Gravado(902), "Dois");

  bool gancho = false;
  // Takes the hook's argument, so it turns true only if the hook ran and was told of a deletion.
  this->f->OnCommit = [&](bool excluindo) { gancho = excluindo; };
  this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaExcluir, ui::mrYes);
  Exclui(*this->f, *this->q);
  EXPECT_TRUE(gancho);
  EXPECT_EQ(this->Gravado(902), "<nada>");
  EXPECT_EQ(this->q->RecordCount(), 1);
}

TYPED_TEST(DetailGrid, ADeleteRefusedByTheDatabaseLeavesTheRowAndTheOtherPendingChanges) {
  // Another session holds the row; this one gives up waiting for it.
  PGconn* outra = this->Db().Connect();
  // Outside a transaction the FOR UPDATE lock would end with its own statement; the BEGIN keeps it
  // until the ROLLBACK below.
  Exec(outra, "BEGIN");
  Exec(outra, "SELECT * FROM velor_fis.empresa WHERE codigo_empresa = 902 FOR UPDATE");
  // The ROLLBACK comes later in this same thread, so without a limit the delete would wait for it
  // forever. After 200 ms the server refuses it instead.
  Exec(this->conn, "SET lock_timeout = '200ms'");
  this->VaiPara(901);
  this->q->Edit();
  // Posted but not applied. The failed delete must neither lose it nor write it: 901 stays
  // 'Pendente' in the query and 'Um' in the table.
  this->q->FieldByName("RAZAO_SOCIAL").SetAsString("Pendente");
  this->q->Post();
  this->VaiPara(902);
  this->presenter.ExpectMessage(ui::MsgDlgType::Confirmation, kPerguntaExcluir, ui::mrYes);
  EXPECT_THROW(Exclui(*this->f, *this->q), rtl::EDatabaseError);
  EXPECT_FALSE(this->db_->InTransaction());
  EXPECT_EQ(this->q->RecordCount(), 2);
  EXPECT_EQ(this->q->FieldByName("CODIGO_EMPRESA").AsInteger(), 902);
  // The deletion mark has to be taken off 902, or the next apply would try the delete again.
  EXPECT_EQ(this->q->UpdateStatus(), data::UpdateStatus::Unmodified);
  this->VaiPara(901);
  EXPECT_EQ(this->q->UpdateStatus(), data::UpdateStatus::Modified);
  EXPECT_EQ(this->Campo(), "Pendente");
  Exec(outra, "ROLLBACK");
  PQfinish(outra);
  EXPECT_EQ(this->Gravado(902), "Dois");
  EXPECT_EQ(this->Gravado(901), "Um");
}

TYPED_TEST(DetailGrid, ARightsQueryThatFailsShowsNoWindow) {
  this->db_->SetHandle(nullptr);  // no database to read the rights from
  // The rights are read before the window is shown, so the failure reaches the caller and no
  // half-prepared window is left on screen.
  EXPECT_ANY_THROW(this->f->NovoRegistro(*this->q));
  EXPECT_FALSE(this->f->Visible());
}

TYPED_TEST(DetailGrid, TheViewOnlySnapshotHoldsAtMost512Controls) {
  this->Direitos(0, 1, 0);
  std::vector<ui::SpeedButton*> botoes;
  for (int i = 0; i < 600; ++i) {
    auto* b = new ui::SpeedButton(this->f);
    b->SetParent(this->f);
    botoes.push_back(b);
  }
  this->VaiPara(901);
  this->presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    EXPECT_EQ(this->f->SavedObjectsCount, forms::kMaxSavedControls + 1);
    int desabilitados = 0;
    // Counts how many of the added buttons got a place. With 10 controls of the window's own and a
    // limit of 512, 502 would be disabled: proprios is 512 - 502 = 10, botoes[501] is the last one
    // disabled and botoes[502] the first left alone.
    for (ui::SpeedButton* b : botoes) desabilitados += b->Enabled() ? 0 : 1;
    // The window's own buttons, menu items and grid come first in creation order.
    const int proprios = forms::kMaxSavedControls - desabilitados;
    EXPECT_GT(proprios, 0);
    EXPECT_FALSE(botoes[static_cast<size_t>(desabilitados - 1)]->Enabled());
    EXPECT_TRUE(botoes[static_cast<size_t>(desabilitados)]->Enabled());
    EXPECT_TRUE(botoes.back()->Enabled());
    this->user.Key(w, "Esc");
  });
  this->f->AlteraRegistro(*this->q);
}

// ------------------------------------------------------------------------ one family each

class DetailGrid5 : public DetailGrid<forms::TF_DetailGrid5> {};

// B_Novo is disabled before the consultation, which disables the others too. Closing must put back
// each state as it was, so B_Novo stays disabled while B_Grava and Novo1 come back; enabling
// everything would fail.
TEST_F(DetailGrid5, ConsultationGivesTheButtonsTheStatesTheyHad) {
  f->B_Novo->SetEnabled(false);
  VaiPara(901);
  presenter.ExpectModal("F_Registro", [&](ui::Form& w) { user.Key(w, "Esc"); });
  f->ConsultaRegistro(*q);
  EXPECT_FALSE(f->B_Novo->Enabled());
  EXPECT_TRUE(f->B_Grava->Enabled());
  EXPECT_TRUE(f->Novo1->Enabled());
}

TEST_F(DetailGrid5, QuestionsAndCaptionsComeFromTheTranslator) {
  f->siLang_F_DetailGrid5->Apply(3);
  EXPECT_EQ(f->B_Novo->Caption(), "&New");
  EXPECT_EQ(f->Sair1->Caption(), "E&xit");
  EXPECT_EQ(f->Adiciona1->Caption(), "&Adds");
  EXPECT_EQ(f->Exclui1->Caption(), "&Delete");
  EXPECT_EQ(f->B_Grava->Caption(), "&Grava");
  VaiPara(901);
  presenter.ExpectModal("F_Registro", [&](ui::Form& w) {
    user.Type(*f->E_Razao, "Changed");
    presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Do you save record?", ui::mrNo);
    user.Key(w, "Esc");
  });
  f->AlteraRegistro(*q);
  presenter.ExpectMessage(ui::MsgDlgType::Confirmation, "Do you delete record?", ui::mrNo);
  f->ExcluiRegistro(*q, true, 0);
  // Without the question the given answer decides.
  f->ExcluiRegistro(*q, false, ui::mrNo);
  EXPECT_EQ(q->RecordCount(), 2);
  f->siLang_F_DetailGrid5->Apply(2);
  EXPECT_EQ(f->B_Sair->Caption(), "&Salir");
  EXPECT_EQ(f->siLang_F_DetailGrid5->GetString("IDS_1"), "Desea gravar el registro?");
}

// ExecutaOnExit runs the exit handler while the focus stays in the box. The typed text must reach
// the field before the handler, which reads it there, and the handler must still be set
// afterwards.
TEST_F(DetailGrid5, ExecutaOnExitRunsTheEditsExitHandlerOnceWithTheTypedText) {
  int saidas = 0;
  std::string visto;
  f->E_Razao->OnExit = [&](rtl::Component* s) {
    ++saidas;
    visto = q->FieldByName("RAZAO_SOCIAL").AsString();
    EXPECT_EQ(s, f->E_Razao);
  };
  VaiPara(901);
  presenter.ExpectModal("F_Registro", [&](ui::Form&) {
    user.Type(*f->E_Razao, "Saída");
    f->ExecutaOnExit();
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(visto, "Saída");
    EXPECT_EQ(f->ActiveControl(), f->E_Razao);
    EXPECT_TRUE(static_cast<bool>(f->E_Razao->OnExit));
    // Counting starts again so that the save is judged alone: the click has to run the handler
    // once, not skip it because ExecutaOnExit already did.
    saidas = 0;
    user.Click(*f->B_Grava);
  });
  f->AlteraRegistro(*q);
  EXPECT_EQ(saidas, 1);
  EXPECT_EQ(Gravado(901), "Saída");
}

}  // namespace
