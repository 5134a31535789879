/*
 * Translates the class names used in forms to C++ types and their headers, through one constant
 * table searched from top to bottom. The form generator takes the type to declare a member and the
 * header to include it. All results point into static storage, so callers may keep them for the
 * whole run.
 */
#include "platform/ui/forms/tool/CppTypes.h"

#include <cctype>

namespace formc {

namespace {

// Headers that several rows share. The generator prints these strings into #include lines as they
// stand and does not check them, so a wrong path shows only when the generated code is compiled.
constexpr const char* kStd = "platform/ui/StdControls.h";
constexpr const char* kExt = "platform/ui/ExtControls.h";
constexpr const char* kCom = "platform/ui/ComControls.h";
constexpr const char* kEd = "platform/ui/Editors.h";
constexpr const char* kMenus = "platform/ui/Menus.h";
constexpr const char* kDb = "platform/ui/data/DBControls.h";
constexpr const char* kGrid = "platform/ui/data/Grid.h";

// One row per class a form may name; a new control kind adds its row here.
constexpr CppClass kClasses[] = {
    {"TLabel", "ui::Label", kStd},
    {"TEdit", "ui::Edit", kStd},
    {"TNumEdit", "ui::NumEdit", "platform/ui/NumEdit.h"},
    {"TMaskEdit", "ui::MaskEdit", kStd},
    {"TMemo", "ui::Memo", kStd},
    {"TButton", "ui::Button", kStd},
    {"TBitBtn", "ui::BitBtn", kStd},
    {"TCheckBox", "ui::CheckBox", kStd},
    {"TRadioButton", "ui::RadioButton", kStd},
    {"TRadioGroup", "ui::RadioGroup", kStd},
    {"TGroupBox", "ui::GroupBox", kStd},
    {"TComboBox", "ui::ComboBox", kStd},
    {"TListBox", "ui::ListBox", kStd},
    {"TScrollBar", "ui::ScrollBar", kStd},
    {"TSpeedButton", "ui::SpeedButton", kExt},
    {"TPanel", "ui::Panel", kExt},
    {"TBevel", "ui::Bevel", kExt},
    {"TImage", "ui::Image", kExt},
    {"TSplitter", "ui::Splitter", kExt},
    {"TScrollBox", "ui::ScrollBox", kExt},
    {"TTimer", "ui::Timer", kExt},
    {"TPageControl", "ui::PageControl", kCom},
    {"TTabSheet", "ui::TabSheet", kCom},
    {"TToolBar", "ui::ToolBar", kCom},
    {"TToolButton", "ui::ToolButton", kCom},
    {"TStatusBar", "ui::StatusBar", kCom},
    {"TDateEdit", "ui::DateEdit", kEd},
    {"TCalcEdit", "ui::CalcEdit", kEd},
    {"TMainMenu", "ui::MainMenu", kMenus},
    {"TPopupMenu", "ui::PopupMenu", kMenus},
    {"TMenuItem", "ui::MenuItem", kMenus},
    {"TOpenDialog", "ui::OpenDialog", "platform/ui/Dialogs.h"},
    {"TSaveDialog", "ui::SaveDialog", "platform/ui/Dialogs.h"},
    {"TLangDispatcher", "ui::LangDispatcher", "platform/ui/Translation.h"},
    {"TTranslator", "ui::Translator", "platform/ui/Translation.h"},
    {"TDBEdit", "ui::DBEdit", kDb},
    {"TDBSpinEdit", "ui::DBSpinEdit", "platform/ui/data/DBSpinEdit.h"},
    {"TDBMemo", "ui::DBMemo", kDb},
    {"TDBDateEdit", "ui::DBDateEdit", kDb},
    {"TDBText", "ui::DBText", kDb},
    {"TDBCheckBox", "ui::DBCheckBox", kDb},
    {"TDBRadioGroup", "ui::DBRadioGroup", kDb},
    {"TDBComboBox", "ui::DBComboBox", kDb},
    {"TDBLookupComboBox", "ui::DBLookupComboBox", kDb},
    {"TcxDBTextEdit", "ui::cxDBTextEdit", kDb},
    {"TcxDBMemo", "ui::cxDBMemo", kDb},
    {"TcxDBDateEdit", "ui::cxDBDateEdit", kDb},
    {"TcxDBCalcEdit", "ui::cxDBCalcEdit", kDb},
    {"TcxDBCheckBox", "ui::cxDBCheckBox", kDb},
    {"TcxRadioGroup", "ui::cxRadioGroup", kDb},
    {"TcxDBRadioGroup", "ui::cxDBRadioGroup", kDb},
    {"TcxDBLookupComboBox", "ui::cxDBLookupComboBox", kDb},
    {"TDBGrid", "ui::DBGrid", kGrid},
    {"TDBCtrlGrid", "ui::DBCtrlGrid", "platform/ui/data/CtrlGrid.h"},
    {"TcxGrid", "ui::cxGrid", kGrid},
    {"TcxGridDBTableView", "ui::cxGridDBTableView", kGrid},
    {"TcxGridDBBandedTableView", "ui::cxGridDBBandedTableView", kGrid},
    {"TcxGridDBColumn", "ui::cxGridDBColumn", kGrid},
    {"TQuery", "data::Query", "platform/data/Query.h"},
    {"TMemDataSet", "data::MemDataSet", "platform/data/MemDataSet.h"},
    {"TDataSource", "data::DataSource", "platform/data/DataSource.h"},
    {"TDatabase", "data::Database", "platform/data/Database.h"},
    {"TUpdateSQL", "data::UpdateSQL", "platform/data/UpdateSQL.h"},
    {"TPrintDialog", "ui::PrintDialog", "platform/ui/Dialogs.h"},
    {"TComPort", "serial::ComPort", "platform/serial/ComPort.h"},
    {"TComDataPacket", "serial::ComDataPacket", "platform/serial/ComPort.h"},
    {"TComLed", "serial::ComLed", "platform/serial/ComPort.h"},
};

// Compares letter by letter without case, so "TLABEL" equals "TLabel", while "TDBEdit" and "TEdit"
// already differ in length. The casts are needed because toupper is undefined for a negative char
// other than EOF.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// The span covers the static table itself and not a copy, so it stays valid.
std::span<const CppClass> CppClasses() { return kClasses; }

// The first matching row wins, so a second row for the same class would never be reached.
// "tdbgrid" finds the TDBGrid row and with it ui::DBGrid. An empty name matches nothing, as no row
// has one. The generator stores the pointer in its member records and turns a null into a fault
// with the file and line.
const CppClass* FindCppClass(std::string_view formName) {
  for (const CppClass& c : kClasses)
    if (SameText(c.formName, formName)) return &c;
  return nullptr;
}

}  // namespace formc
