#pragma once
// The user-interface routines of U_VELOR: controls of a container made editable or read-only, a tool
// bar laid out by its controls' tags, the workstation's name, and the export of a grid to a
// spreadsheet file. They touch no database and keep no state.

#include <string>

namespace ui {
class Control;
class WinControl;
class ToolBar;
class cxGrid;
}  // namespace ui

namespace frame {

// Enables or disables (plain and data edits: read-only or not) every supported control inside
// Container, at any depth. A compound editor's inner edit is reached too, so a disabled date or calc
// editor refuses typing whatever its own class.
void HabilitaControles(ui::WinControl* Container, bool Habilita);
// Modo 1: the supported controls inside Container editable; 0: read-only. A container with two or
// more children is entered; one with a single child is treated as a control itself. Radio groups
// are always switched themselves, never entered for their buttons.
void HabilitaEdicaoControles(ui::WinControl* Container, int Modo);
// One edit-like control editable (white, reachable by Tab) or read-only (menu colour).
void SetaControleEditavel(ui::Control* Controle, int Modo);
void SetaEditavel(ui::WinControl* Controle, bool Editavel);
// The visible controls left to right in the order of their tags 0..N-1.
void OrganizaToolBar(ui::ToolBar* ToolBar);
// "ClientName" of the process environment, else the computer's name; in upper case.
std::string RetornaNomeEstacao();
// Asks for a file and exports the grid to it (XLSX or XLS by the extension).
void ExportaGridExcel(ui::cxGrid* Grid);
// The chosen spreadsheet file name, or ''. A name typed without extension gets the chosen filter's.
std::string SelecionaArquivoExcel();

}  // namespace frame
