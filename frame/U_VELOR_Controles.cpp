/*
 * Walks the children of a window container to lock or unlock its fields, lays out a tool bar,
 * finds the workstation's name and takes a grid export from file dialog to spreadsheet. Locking
 * has two paths: one descends through every level and sets read-only or Enabled on the spot, the
 * other enters only children with two or more controls and hands edits to a routine that also sets
 * colour and tab stop. That routine goes by exact class name while the walks go by dynamic_cast,
 * so an edit must pass both tests to change on the second path. The export chooses its writer from
 * the extension of the selected name, and an empty name ends it.
 */
#include "frame/U_VELOR_Controles.h"

#include <unistd.h>

#include <filesystem>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComControls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ExtControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"
#include "platform/ui/data/GridExport.h"

namespace frame {

namespace {

// True for descendants of T as well, and false for a null pointer.
template <class T>
bool Is(const ui::Control* c) {
  return dynamic_cast<const T*>(c) != nullptr;
}

bool IsEditLike(const ui::Control* c) { return Is<ui::CustomEdit>(c); }

bool IsButtonLike(const ui::Control* c) {
  return Is<ui::Button>(c) || Is<ui::SpeedButton>(c) || Is<ui::CustomRadioGroup>(c) || Is<ui::CheckBox>(c);
}

bool IsDateEditor(const ui::Control* c) { return Is<ui::DateEdit>(c) || Is<ui::cxDBDateEdit>(c); }

// A control that is not windowed counts as having no children, so the caller's cast to WinControl
// is valid whenever this returns more than 0.
int ChildCount(const ui::Control* c) {
  auto* w = dynamic_cast<const ui::WinControl*>(c);
  return w ? w->ControlCount() : 0;
}

}  // namespace

void HabilitaControles(ui::WinControl* Container, bool Habilita) {
  if (!Container) return;
  for (int i = 0; i < Container->ControlCount(); ++i) {
    ui::Control* child = Container->Controls(i);
    // Entering a child does not end its own handling: the tests below still run on it, so a
    // compound editor changes both inside and as a whole.
    if (auto* w = dynamic_cast<ui::WinControl*>(child); w && w->ControlCount() > 0) HabilitaControles(w, Habilita);
    // Edit and DBEdit are tested before the general edit test, which would disable them instead of
    // making them read-only.
    if (auto* e = dynamic_cast<ui::Edit*>(child)) {
      e->SetReadOnly(!Habilita);
    } else if (auto* de = dynamic_cast<ui::DBEdit*>(child)) {
      de->SetReadOnly(!Habilita);
    } else if (IsEditLike(child) || IsButtonLike(child) || Is<ui::cxRadioGroup>(child) ||
               Is<ui::cxDBRadioGroup>(child) || IsDateEditor(child) || Is<ui::DBLookupComboBox>(child) ||
               Is<ui::cxGrid>(child) || Is<ui::cxDBCheckBox>(child)) {
      child->SetEnabled(Habilita);
    }
  }
}

// Modo must be 0 or 1: buttons are enabled only at 1, while edits become editable at any non-zero
// value.
void HabilitaEdicaoControles(ui::WinControl* Container, int Modo) {
  if (!Container) return;
  for (int i = 0; i < Container->ControlCount(); ++i) {
    ui::Control* child = Container->Controls(i);
    // A radio group's buttons are its children and match nothing, so entering it would leave the
    // group itself editable.
    const bool radio = Is<ui::CustomRadioGroup>(child) || Is<ui::cxCustomRadioGroup>(child);
    if (!radio && ChildCount(child) >= 2) {
      HabilitaEdicaoControles(static_cast<ui::WinControl*>(child), Modo);
    } else if (IsEditLike(child)) {
      SetaControleEditavel(child, Modo);
    } else if (IsButtonLike(child) || Is<ui::cxRadioGroup>(child)) {
      child->SetEnabled(Modo == 1);
    } else if (auto* rg = dynamic_cast<ui::cxDBRadioGroup*>(child)) {
      rg->Properties().SetReadOnly(Modo == 0);
    } else if (IsDateEditor(child) || Is<ui::DBLookupComboBox>(child) || Is<ui::cxDBCalcEdit>(child) ||
               Is<ui::DBComboBox>(child)) {
      SetaControleEditavel(child, Modo);
    }
  }
}

void SetaControleEditavel(ui::Control* Controle, int Modo) {
  if (!Controle) return;
  const std::string cls = Controle->ClassName();
  // The names must match exactly, so a descendant registered under another class name is left
  // untouched.
  static const char* const kClasses[] = {"TEdit",         "TDBEdit",          "TMemo",         "TDBMemo",
                                         "TcxDateEdit",   "TcxDBDateEdit",    "TDBLookupComboBox",
                                         "TDBDateEdit",   "TcxDBCalcEdit",    "TDBComboBox",   "TcxDBMemo"};
  bool listed = false;
  for (const char* k : kClasses) listed = listed || cls == k;
  if (!listed) return;

  const bool editavel = Modo != 0;
  const bool cxMemo = cls == "TcxDBMemo";
  const bool memo = cls == "TMemo" || cls == "TDBMemo";
  auto* w = static_cast<ui::WinControl*>(Controle);  // every listed class is windowed
  const ui::Color cor = editavel ? ui::clWhite : ui::clMenu;

  // Enabled is only ever switched on here; locking relies on read-only, colour and tab stop.
  if (editavel && !cxMemo) Controle->SetEnabled(true);
  if (auto* editor = dynamic_cast<ui::CustomEditor*>(Controle)) {
    editor->Properties().SetReadOnly(!editavel);
    editor->Style().SetColor(cor);
  } else {
    if (auto* e = dynamic_cast<ui::CustomEdit*>(Controle)) e->SetReadOnly(!editavel);
    if (auto* l = dynamic_cast<ui::DBLookupComboBox*>(Controle)) l->SetReadOnly(!editavel);
    if (auto* c = dynamic_cast<ui::DBComboBox*>(Controle)) c->SetReadOnly(!editavel);
    Controle->SetColor(cor);
  }
  // Plain memos stay reachable by Tab while read-only, and TcxDBMemo keeps whatever tab stop it
  // had.
  if (!cxMemo) w->SetTabStop(editavel || memo);
}

void SetaEditavel(ui::WinControl* Controle, bool Editavel) { SetaControleEditavel(Controle, Editavel ? 1 : 0); }

void OrganizaToolBar(ui::ToolBar* ToolBar) {
  if (!ToolBar) return;
  const int n = ToolBar->ControlCount();
  if (n == 0) return;
  // The list is copied first, so the walk does not depend on the tool bar's own order while
  // positions change.
  std::vector<ui::Control*> controls;
  for (int i = 0; i < n; ++i) controls.push_back(ToolBar->Controls(i));
  int x = 0;
  // For each tag the first control that carries it is placed; a hidden one takes no width. With
  // tags 0, 1, 2, widths 20, 30, 40 and the second hidden, the visible ones land at 0 and 20. A
  // repeated tag or one outside 0..n-1 leaves its control where it was.
  for (int t = 0; t < n; ++t) {
    for (ui::Control* c : controls) {
      if (c->Tag() != t) continue;
      if (c->Visible()) {
        c->SetLeft(x);
        x += c->Width();
      }
      break;
    }
  }
}

std::string RetornaNomeEstacao() {
  const char* env = std::getenv("ClientName");
  const std::string valor = env ? env : "";
  const std::string aparado = rtl::Trim(valor);
  // These values do not count as a station name; "PC1", with three characters, also falls back to
  // the computer's name. The last two tests look for ÿ as written here and as the single byte
  // 0xFF.
  const bool usaComputador = aparado.empty() || aparado == "Console" || aparado == "MS Sans Serif" ||
                             aparado.size() < 4 || valor.find('?') != std::string::npos ||
                             valor.find("ÿ") != std::string::npos || valor.find('\xFF') != std::string::npos;
  if (!usaComputador) return rtl::AnsiUpperCase(valor);
  char host[256] = {};
  // The zeroed buffer and the size less one keep the name terminated; if the call fails, the
  // result is an empty string.
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  std::string nome(host);
  if (size_t dot = nome.find('.'); dot != std::string::npos) nome.resize(dot);
  if (nome.size() > 15) nome.resize(15);  // a computer name is at most 15 characters
  return rtl::AnsiUpperCase(nome);
}

std::string SelecionaArquivoExcel() {
  ui::SaveDialog dialogo(nullptr);
  dialogo.Title = "Exportar dados do grid";
  dialogo.Filter = "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS";
  // This extension serves as a marker: a name typed as "vendas" comes back as "vendas.Null", which
  // tells the code below that none was given.
  dialogo.DefaultExt = "Null";
  if (!dialogo.Execute()) return "";
  std::filesystem::path arquivo(dialogo.FileName);
  if (arquivo.extension() == ".Null") {
    // The name was typed without extension: it takes the chosen filter's.
    const std::vector<ui::FileFilter> filtros = ui::ParseFilter(dialogo.Filter);
    // FilterIndex counts from 1, so 2 gives i = 1 and ".xls"; an index out of range falls back to
    // the first filter and ".xlsx".
    const size_t i = dialogo.FilterIndex >= 1 && static_cast<size_t>(dialogo.FilterIndex) <= filtros.size()
                         ? static_cast<size_t>(dialogo.FilterIndex - 1)
                         : 0;
    arquivo.replace_extension(i == 1 ? ".xls" : ".xlsx");
  }
  const std::string nome = arquivo.string();
  std::error_code ec;
  // Tested after the extension is settled, so the question concerns the file that will be written.
  // With ec, a failed lookup counts as not existing instead of throwing.
  if (std::filesystem::exists(arquivo, ec)) {
    if (ui::MessageDlg("Arquivo já existe. Deseja substituí-lo?", ui::MsgDlgType::Confirmation, ui::mbYesNo) ==
        ui::mrNo)
      return "";
  }
  return nome;
}

void ExportaGridExcel(ui::cxGrid* Grid) {
  const std::string arquivo = SelecionaArquivoExcel();
  if (arquivo.empty()) return;
  // Upper-casing lets ".xls" and ".XLS" choose the same writer; a name such as "dados.csv" reaches
  // the exception, and no completion message is shown.
  const std::string ext = rtl::UpperCase(std::filesystem::path(arquivo).extension().string());
  if (ext == ".XLS")
    ui::ExportGridToExcel(arquivo, *Grid, true, true, true);
  else if (ext == ".XLSX")
    ui::ExportGridToXLSX(arquivo, *Grid, true, true, true);
  else
    throw rtl::Exception("Extensão de arquivo não suportada!");
  ui::MessageDlg("Exportação do grid concluída.", ui::MsgDlgType::Information, ui::mbOK);
}

}  // namespace frame
