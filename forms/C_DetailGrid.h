#pragma once
// What both record windows share: the dialog that inserts, changes, shows or deletes one record of
// a dataset its caller holds, saving by posting and applying the cached updates inside a
// transaction. TF_DetailGrid2 and TF_DetailGrid5 differ in their questions, their virtual slots and
// a few steps of the entry operations.

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/rtl/Component.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Translation.h"
#include "forms/velor_forms.parts.h"
#include "frame/Colunas.h"

namespace forms {

inline constexpr const char* kSqlDireitos =
    "SELECT NVL(velor.pkg_velor.get_NO_INSERT,0) NO_INSERT, NVL(velor.pkg_velor.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(velor.pkg_velor.get_NO_DELETE,0) NO_DELETE from DUAL";

// The session user's rights for the program the host runs; true denies.
struct DireitosUsuario {
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
};
// Runs the rights query on a query owned by owner over "Data_Base", freed afterwards also on error.
DireitosUsuario LeDireitosUsuario(rtl::Component& owner);

// Binds a window's translator to the module's dispatcher (when the data module exists).
void LigaAoDespachante(ui::Translator& tradutor);

// One control state the view-only mode changed.
struct TSavedObject {
  rtl::Guarded<rtl::Component> SavedObject;
  std::string SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
  bool Enabled = false;    // buttons and menu items
  bool ReadOnly = false;   // grids
  ui::NotifyEvent OnShow;  // entry 0 only: the window's show handler while the snapshot is held
};
inline constexpr int kMaxSavedControls = 512;

// The buttons and menu items that act on the current row of a detail grid ("Modifica", "Exclui"):
// greyed while the grid's dataset is closed or has no row, given back when it has one. What else
// enables or disables them (rights, the window's mode, its rules) stays theirs: a state set by
// anyone else is the one given back, and the window's rules run inside a Regras, before which the
// buttons are given back and after which those of an empty grid are greyed again.
class BotoesDeLinha {
 public:
  BotoesDeLinha();
  ~BotoesDeLinha();
  BotoesDeLinha(const BotoesDeLinha&) = delete;
  BotoesDeLinha& operator=(const BotoesDeLinha&) = delete;
  void Liga(data::DataSource& fonte, std::initializer_list<rtl::Component*> botoes);

  class Regras {
   public:
    explicit Regras(BotoesDeLinha& b);
    ~Regras();
    Regras(const Regras&) = delete;
    Regras& operator=(const Regras&) = delete;

   private:
    BotoesDeLinha& b_;
  };

 private:
  struct Grade;
  void Aplica();
  std::vector<std::unique_ptr<Grade>> grades_;
  int regras_ = 0;
};

class DetailGridBase : public ui::Form, public stored_forms::DetailGridBase_Part {
 public:
  data::Query* MainTable = nullptr;
  ui::WinControl* FirstTabField = nullptr;
  bool NO_Insert = false;
  bool NO_Update = false;
  bool NO_Delete = false;
  // Runs inside the saving transaction after the updates are applied and before the commit; true
  // when a record is being deleted.
  std::function<void(bool)> OnCommit;
  // Entry 0 holds the show handler; entries 1 to 512 the controls.
  std::array<TSavedObject, kMaxSavedControls + 1> SavedObjects;
  int SavedObjectsCount = 0;
  bool SaveObjectsNow = false;
  BotoesDeLinha BotoesDaGrade;

  void Altera();   // MainTable into edit state
  void Cancela();  // every cached change of MainTable discarded, the record being edited included

  void B_SairClick(rtl::Component* Sender);
  void Novo1Click(rtl::Component* Sender);
  void Grava1Click(rtl::Component* Sender);
  void Sair1Click(rtl::Component* Sender);
  void FormActivate(rtl::Component* Sender);
  void FormClose(rtl::Component* Sender, ui::CloseAction& Action);
  void FormKeyPress(rtl::Component* Sender, ui::Char& Key);

 protected:
  // The family's file builds the window: the strip with B_Novo, B_Grava and B_Sair, PopupMenu1 and
  // PopupMenu2, the members of Parts = [DetailGridBase].
  explicit DetailGridBase(rtl::Component* owner) : ui::Form(owner) { frame::DeclaraColunas(); }

  enum class Uso { Edicao, SomenteLeitura, Consulta };
  Uso uso_ = Uso::Edicao;

  // The family's own steps, which the shared ones call.
  virtual void NovoDaFamilia() = 0;
  virtual void GravaDaFamilia() = 0;
  virtual std::string PerguntaGravar() const = 0;
  virtual void ExecutaOnExitAoFechar() {}

  void LeDireitos();
  // NovoRegistro and AlteraRegistro of both families; tabelaAntes: MainTable is set before the
  // rights are read (the "5" family) rather than after.
  void AbreNovoRegistro(data::Query& MTable, bool tabelaAntes);
  void AbreAlteraRegistro(data::Query& MTable);
  // ConsultaRegistro of both families: saving and inserting are off while the window shows;
  // afterwards they go back to what they were (devolveEstado) or all on.
  void AbreConsultaRegistro(data::Query& MTable, bool devolveEstado);
  void RestauraSnapshot();
  // New records follow the insert right in the record window too.
  void AplicaDireitoInsercao();
  // Shows modally; afterwards a record left in insert or edit is cancelled (posted changes stay).
  void MostraModal();
  // The saving steps: transaction, post, apply, OnCommit(false), commit; on failure rollback and
  // the record back in edit with the user's values.
  void GravaRegistro();
  // Deletes MTable's current record inside a transaction; a failure takes back only that delete.
  void ExcluiRegistroAtual(data::Query& MTable);
  // Moves the focus off every control so the focused data edit writes its text into its field, and
  // runs the edit's exit handler once; the focus goes back afterwards. sempreTiraFoco: also when the
  // focused control is no data edit.
  void ExecutaOnExitComum(bool sempreTiraFoco);
  void RunShowHandler(rtl::Component* sender) {
    if (OnShow) OnShow(sender);
  }

 private:
  void TiraSnapshot();
  bool podeSalvar() const { return uso_ == Uso::Edicao; }
};

}  // namespace forms
