#pragma once
// The listings a list window prints: one header label and one data text per grid column, laid out at
// run time on the page templates. A column that no longer fits turns the page to landscape (the
// footer's right-hand items follow); one that does not fit even then is left out and the next column
// is tried in the space it left.

#include <string>

#include "forms/C_EntryGrid.h"
#include "forms/C_Relatorio_Default.h"
#include "platform/ui/data/Grid.h"

namespace forms {

// What a listing needs of one grid column.
struct ColunaListagem {
  std::string titulo, campo;
  int largura = 0;  // in the grid, in points
  report::HAlign alinhamentoTitulo = report::HAlign::Left;
  report::HAlign alinhamentoDados = report::HAlign::Left;
};

// The layout both listings share.
class ListagemBase {
 public:
  report::Band* ColumnHeaderBand1 = nullptr;
  report::Band* DetailBand1 = nullptr;

 protected:
  ListagemBase() = default;
  ~ListagemBase() = default;
  void Monta(TF_Relatorio_Default& relatorio, data::DataSource* origem, const std::vector<ColunaListagem>& colunas);
  void IniciaBandas(TF_Relatorio_Default& relatorio, double alturaCabecalho, double alturaDetalhe);
};

class TF_Listagem : public TF_Relatorio_Default, public ListagemBase {
 public:
  TF_Listagem();
  // The grid's visible columns, aligned as the grid aligns them.
  void CriaRelatorio(ui::DBGrid& Grid);
};

class TF_Listagem5 : public TF_Relatorio_Default5, public ListagemBase {
 public:
  TF_Listagem5();
  // Every column of a grid or of a table view, only the visible ones of a banded view; numbers to the
  // right, and in a view also texts and dates.
  void CriaRelatorio(ui::DBGrid& Grid);
  void CriaRelatorio(ui::cxGridDBTableView& cxGridTV);
  void CriaRelatorio(ui::cxGridDBBandedTableView& cxGridBDTV);
};

// The listing's pages in the preview (the default of the list windows' print hook).
void MostraListagem(const PedidoListagem& pedido);

}  // namespace forms
