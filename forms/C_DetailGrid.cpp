/*
 * Shows a record of the caller's query in a modal window for editing, for viewing without update
 * right or for consultation, and deletes a record under a transaction guard. The Abre methods set
 * MainTable and uso_ and prepare the controls before MostraModal; without update right,
 * SaveObjectsNow makes FormActivate take a snapshot and lock the controls, and RestauraSnapshot
 * undoes that for a later use. FormClose offers to save, and MostraModal afterwards cancels what
 * is still in edit. Apart from that, BotoesDeLinha switches row buttons off while their dataset is
 * closed or empty, remembering the state others wished for.
 */
#include "forms/C_DetailGrid.h"

#include <memory>

#include "forms/C_Form.h"
#include "forms/C_Global_Form.h"
#include "frame/U_Datamodule_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/RecordSave.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace forms {

DireitosUsuario LeDireitosUsuario(rtl::Component& owner) {
  auto q = std::make_unique<data::Query>(&owner);
  q->SetDatabaseName("Data_Base");
  q->SQL().Add(kSqlDireitos);
  q->Open();
  DireitosUsuario d;
  // The flags are prohibitions: 1 takes the right away, another value leaves it.
  d.NO_Insert = q->FieldByName("NO_INSERT").AsInteger() == 1;
  d.NO_Update = q->FieldByName("NO_UPDATE").AsInteger() == 1;
  d.NO_Delete = q->FieldByName("NO_DELETE").AsInteger() == 1;
  return d;
}

void LigaAoDespachante(ui::Translator& tradutor) {
  if (frame::DataModule_Library) tradutor.SetDispatcher(frame::DataModule_Library->siLangDispatcher_Main);
}

namespace {

// A menu item is no ui::Control, hence the separate cast. The static_cast checks nothing, so Liga
// may be given only menu items and controls.
bool Habilitado(rtl::Component& c) {
  if (auto* m = dynamic_cast<ui::MenuItem*>(&c)) return m->Enabled();
  return static_cast<ui::Control&>(c).Enabled();
}

void Habilita(rtl::Component& c, bool sim) {
  if (auto* m = dynamic_cast<ui::MenuItem*>(&c)) m->SetEnabled(sim);
  else static_cast<ui::Control&>(c).SetEnabled(sim);
}

}  // namespace

struct BotoesDeLinha::Grade : data::DataLink {
  struct Botao {
    rtl::Guarded<rtl::Component> c;
    bool desejado = true;       // as whoever else set it last
    std::optional<bool> posto;  // as this set it last
  };
  BotoesDeLinha& dono;
  std::vector<Botao> botoes;
  explicit Grade(BotoesDeLinha& d) : dono(d) {}
  bool Vazia() const { return !Active() || DataSet()->IsEmpty(); }
  // A state other than the one put here was set by someone else: that one is the wish now.
  void Le() {
    // With an empty grid posto is false. If other code then enables the button, the states differ:
    // desejado becomes true, and the button comes on once there is a row.
    for (Botao& b : botoes)
      if (b.c && (!b.posto || Habilitado(*b.c) != *b.posto)) {
        b.desejado = Habilitado(*b.c);
        b.posto.reset();
      }
  }
  void Aplica() {
    // Read first, or a state set by other code since the last call would be overwritten and lost
    // as a wish.
    Le();
    const bool vazia = Vazia();
    for (Botao& b : botoes) {
      if (!b.c) continue;
      const bool habilita = b.desejado && !vazia;
      if (Habilitado(*b.c) != habilita) Habilita(*b.c, habilita);
      b.posto = habilita;
    }
  }
  void Devolve() {
    Le();
    for (Botao& b : botoes) {
      if (b.c && b.posto) Habilita(*b.c, b.desejado);
      b.posto.reset();
    }
  }

 protected:
  void ActiveChanged() override { Muda(); }
  void RecordChanged(data::Field*) override { Muda(); }

 private:
  void Muda() {
    if (dono.regras_ == 0) Aplica();
  }
};

BotoesDeLinha::BotoesDeLinha() = default;
BotoesDeLinha::~BotoesDeLinha() = default;

void BotoesDeLinha::Liga(data::DataSource& fonte, std::initializer_list<rtl::Component*> botoes) {
  auto g = std::make_unique<Grade>(*this);
  // A null component keeps an entry with an empty guard, which the loops pass over. The list is
  // filled before SetDataSource, since attaching may already report the dataset as active.
  for (rtl::Component* c : botoes) g->botoes.push_back({rtl::Guarded<rtl::Component>(c), c ? Habilitado(*c) : true, {}});
  g->SetDataSource(&fonte);
  grades_.push_back(std::move(g));
}

void BotoesDeLinha::Aplica() {
  for (auto& g : grades_) g->Aplica();
}

BotoesDeLinha::Regras::Regras(BotoesDeLinha& b) : b_(b) {
  // Only the outermost Regras hands the buttons back: nested ones count 0, 1, 2 and down again,
  // and Aplica runs at 0. Inside, other code sees and sets the wishes themselves, not the states
  // forced by an empty grid.
  if (b_.regras_++ == 0)
    for (auto& g : b_.grades_) g->Devolve();
}

BotoesDeLinha::Regras::~Regras() {
  if (--b_.regras_ == 0) b_.Aplica();
}

void DetailGridBase::Altera() { MainTable->Edit(); }

void DetailGridBase::Cancela() {
  if (MainTable && MainTable->Active()) {
    if (MainTable->CachedUpdates()) MainTable->CancelUpdates();
    else MainTable->Cancel();
  }
}

void DetailGridBase::B_SairClick(rtl::Component*) { Close(); }
void DetailGridBase::Novo1Click(rtl::Component*) { B_Novo->Click(); }
void DetailGridBase::Grava1Click(rtl::Component*) { B_Grava->Click(); }
void DetailGridBase::Sair1Click(rtl::Component*) { B_Sair->Click(); }
void DetailGridBase::FormKeyPress(rtl::Component*, ui::Char& Key) { TrataEnter(*this, Key, kEnterSingleForm5); }

void DetailGridBase::LeDireitos() {
  const DireitosUsuario d = LeDireitosUsuario(*this);
  NO_Insert = d.NO_Insert;
  NO_Update = d.NO_Update;
  NO_Delete = d.NO_Delete;
}

void DetailGridBase::AbreNovoRegistro(data::Query& MTable, bool tabelaAntes) {
  if (tabelaAntes) MainTable = &MTable;
  LeDireitos();
  // A view-only use may have left controls locked. This comes before AplicaDireitoInsercao,
  // because restoring would overwrite the state that gives B_Novo.
  RestauraSnapshot();
  SavedObjectsCount = 0;
  MainTable = &MTable;
  SaveObjectsNow = false;
  uso_ = Uso::Edicao;
  AplicaDireitoInsercao();
  NovoDaFamilia();
  MostraModal();
}

void DetailGridBase::AbreAlteraRegistro(data::Query& MTable) {
  MainTable = &MTable;
  LeDireitos();
  // TiraSnapshot moved OnShow into slot 0, so a window shown again with its snapshot still held
  // takes it from there.
  if (!OnShow && SavedObjectsCount > 0) OnShow = SavedObjects[0].OnShow;
  SaveObjectsNow = NO_Update;
  uso_ = NO_Update ? Uso::SomenteLeitura : Uso::Edicao;
  AplicaDireitoInsercao();
  Altera();
  MostraModal();
}

void DetailGridBase::AbreConsultaRegistro(data::Query& MTable, bool devolveEstado) {
  MainTable = &MTable;
  uso_ = Uso::Consulta;
  using Estado = std::array<bool, 4>;
  auto poe = [this](const Estado& e) {
    B_Grava->SetEnabled(e[0]);
    B_Novo->SetEnabled(e[1]);
    Grava1->SetEnabled(e[2]);
    Novo1->SetEnabled(e[3]);
  };
  // Read before poe switches the four off, or a return to the earlier state would bring back
  // false. Without devolveEstado all four end enabled, whatever they were.
  const Estado depois =
      devolveEstado ? Estado{B_Grava->Enabled(), B_Novo->Enabled(), Grava1->Enabled(), Novo1->Enabled()}
                    : Estado{true, true, true, true};
  poe({false, false, false, false});
  try {
    MostraModal();
  } catch (...) {
    poe(depois);
    throw;
  }
  poe(depois);
}

void DetailGridBase::AplicaDireitoInsercao() {
  B_Novo->SetEnabled(!NO_Insert);
  Novo1->SetEnabled(!NO_Insert);
}

void DetailGridBase::RestauraSnapshot() {
  if (SavedObjectsCount <= 0) return;
  OnShow = SavedObjects[0].OnShow;
  // Slot 0 holds only OnShow; controls start at 1. The class name saved with each one picks the
  // cast, and a component freed meanwhile is skipped.
  for (int i = 1; i < SavedObjectsCount; ++i) {
    TSavedObject& s = SavedObjects[static_cast<size_t>(i)];
    rtl::Component* c = s.SavedObject.get();
    if (!c) continue;
    if (s.SavedClass == "TSpeedButton") static_cast<ui::SpeedButton*>(c)->SetEnabled(s.Enabled);
    else if (s.SavedClass == "TMenuItem") static_cast<ui::MenuItem*>(c)->SetEnabled(s.Enabled);
    else if (s.SavedClass == "TDBGrid") static_cast<ui::DBGrid*>(c)->SetReadOnly(s.ReadOnly);
  }
  for (TSavedObject& s : SavedObjects) s = TSavedObject{};
  SavedObjectsCount = 0;
}

void DetailGridBase::TiraSnapshot() {
  SavedObjects[0].OnShow = std::move(OnShow);
  OnShow = nullptr;
  SavedObjectsCount = 1;
  for (int i = 0; i < ComponentCount() && SavedObjectsCount <= kMaxSavedControls; ++i) {
    rtl::Component* c = Components(i);
    const std::string classe = c->ClassName();
    TSavedObject& s = SavedObjects[static_cast<size_t>(SavedObjectsCount)];
    // The exit button and the exit menu item stay enabled, so the person can still leave the
    // window.
    if (classe == "TSpeedButton" && c != B_Sair) {
      auto* b = static_cast<ui::SpeedButton*>(c);
      s.Enabled = b->Enabled();
      b->SetEnabled(false);
    } else if (classe == "TMenuItem" && c != Sair1) {
      auto* m = static_cast<ui::MenuItem*>(c);
      s.Enabled = m->Enabled();
      m->SetEnabled(false);
    } else if (classe == "TDBGrid") {
      auto* g = static_cast<ui::DBGrid*>(c);
      s.ReadOnly = g->ReadOnly();
      g->SetReadOnly(true);
    } else {
      // The counter has not moved, so the next component reuses this slot.
      continue;
    }
    s.SavedObject = c;
    s.SavedClass = classe;
    ++SavedObjectsCount;
  }
}

void DetailGridBase::FormActivate(rtl::Component*) {
  if (!SaveObjectsNow) return;
  // A snapshot still held records the states it disabled itself; recording over it would keep
  // them disabled for good, so the held one goes back first.
  RestauraSnapshot();
  TiraSnapshot();
  SaveObjectsNow = false;
}

void DetailGridBase::FormClose(rtl::Component*, ui::CloseAction& Action) {
  // Only an editing use can save: the view-only and consultation uses close without a question (a
  // user without update right still gets it for a new record).
  if (!MainTable || !podeSalvar()) return;
  if (MainTable->State() == data::DataSetState::Edit || MainTable->State() == data::DataSetState::Insert) {
    ExecutaOnExitAoFechar();
    // A data edit that still has the focus holds its text: the change counts as typed.
    MainTable->UpdateRecord();
  }
  // No question without cached updates: MostraModal cancels the open record after the window
  // closes.
  if (!MainTable->CachedUpdates() || !MainTable->Active()) return;
  if (!MainTable->UpdatesPending() && !frame::DadosAlterados(MainTable)) return;
  switch (ui::MessageDlg(PerguntaGravar(), ui::MsgDlgType::Confirmation, ui::mbYesNoCancel)) {
    case ui::mrYes: GravaDaFamilia(); break;
    case ui::mrNo: Cancela(); break;
    default: Action = ui::CloseAction::None; break;
  }
}

void DetailGridBase::MostraModal() {
  try {
    ShowModal();
  } catch (...) {
    if (MainTable && MainTable->Active()) MainTable->Cancel();
    throw;
  }
  if (MainTable && MainTable->Active()) MainTable->Cancel();
}

void DetailGridBase::GravaRegistro() { data::SaveRecord(*MainTable, OnCommit); }

void DetailGridBase::ExcluiRegistroAtual(data::Query& MTable) {
  MainTable = &MTable;
  data::Database* db = MTable.UpdateDatabase();
  if (!db) throw rtl::EDatabaseError("The dataset has no database to save to");
  data::TransactionGuard tx(db);
  // Taken before Delete, while the record is still the current one; RevertDelete needs it to find
  // the row.
  const data::Bookmark excluido = MTable.GetBookmark();
  try {
    MTable.Delete();
    if (MTable.CachedUpdates()) MTable.ApplyUpdates();
    // Runs before Commit, so an error raised by the handler rolls the delete back too.
    if (OnCommit) OnCommit(true);
    tx.Commit();
  } catch (...) {
    tx.Rollback();
    // Only the delete is taken back: other changes waiting in the cache are the caller's.
    try {
      if (MTable.CachedUpdates() && MTable.Active()) MTable.RevertDelete(excluido);
    } catch (...) {
    }
    throw;
  }
  // Only after the commit: the cache must still hold the delete as long as a failure could call
  // for RevertDelete.
  if (MTable.CachedUpdates()) MTable.CommitUpdates();
}

void DetailGridBase::ExecutaOnExitComum(bool sempreTiraFoco) {
  ui::WinControl* focado = ActiveControl();
  auto* edit = dynamic_cast<ui::DBEdit*>(focado);
  if (!edit && !sempreTiraFoco) return;
  ui::NotifyEvent saida;
  if (edit) {
    // The handler is detached so that losing the focus does not run it; it is called once below,
    // where its error reaches the caller.
    saida = std::move(edit->OnExit);
    edit->OnExit = nullptr;
  }
  // The handler may free the control. The guard then turns null, and neither the event nor the
  // focus is given back.
  rtl::Guarded<ui::WinControl> volta(focado);
  auto devolve = [&] {
    if (edit && volta) edit->OnExit = saida;
    if (volta && volta->CanFocus()) volta->SetFocus();
  };
  try {
    SetActiveControl(nullptr);
    if (edit && saida) saida(edit);
  } catch (...) {
    devolve();
    throw;
  }
  devolve();
}

}  // namespace forms
