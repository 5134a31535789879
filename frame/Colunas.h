#pragma once
// What each column of the modules takes in a box, declared once: every box over the column, in any
// window, reads what reaches it under this kind (data::ReadEntry).

#include <span>

#include "platform/data/FieldEntry.h"

namespace ui {
class CustomEdit;
}

namespace frame {

// The modules' columns and their kinds.
std::span<const data::ColumnKind> Colunas();

// Declares them to the boxes; the windows' common bases do it as they are built, so no window adds a line.
void DeclaraColunas();

// A box no field backs reads its text as a box over the column would (ui::ReadBox).
void NomeiaCaixa(ui::CustomEdit& caixa, const char* coluna);

}  // namespace frame
