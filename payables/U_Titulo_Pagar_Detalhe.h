#pragma once
// The title's record window as the list and the title rules meet it: its editing flags, the
// controls the rules focus or lock, the cost split the save check reads, and the steps the rules
// call back. The window's pages, lookups and side datasets grow here.

#include <string>

#include "forms/C_DetailGrid2.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"

namespace payables {

class TF_Titulo_Pagar_Detalhe : public forms::TF_DetailGrid2 {
 public:
  // source: the list's DS_TituloPagar, which every data control binds to.
  TF_Titulo_Pagar_Detalhe(rtl::Component* owner, data::DataSource* source);
  std::string ClassName() const override { return "TF_Titulo_Pagar_Detalhe"; }

  bool AtivaOuDesativa = true;
  bool altera_distribuicao = true;
  bool aprovacao = false;

  ui::SpeedButton* b_parcela;
  ui::RadioGroup* RG_Origem;  // items by origin value, in this order: M, T, A, D, P, [C], O, L
  ui::DBEdit* DBEdit20;       // company
  ui::SpeedButton* b_Empresa;
  ui::DBEdit* DBEdit1;        // title number
  ui::DBEdit* DBEdit15;       // species code
  ui::DBEdit* DBEdit3;        // supplier
  ui::DBDateEdit* DBDateEdit1;  // issue date
  ui::DBDateEdit* DBDateEdit2;  // due date
  ui::DBDateEdit* DBDateEdit4;  // discount limit date
  ui::DBEdit* DBEdit5;          // value
  ui::DBEdit* ZivudiDBCalcEdit4;  // discount
  ui::DBMemo* edmObservacao;
  ui::DBMemo* edmObservacaoPagEletronico;
  data::Query* Q_Custo_Titulo_Pagar;
  data::DataSource* DS_Custo_Titulo_Pagar;
  data::Query* Q_Total;

  // The origin values of RG_Origem's items, in order.
  std::string ValorOrigem(int index) const;
  int IndiceOrigem(const std::string& valor) const;

  // Writes the cost split of the title after a post; the cost-split unit fills it.
  virtual void GeraCustoTituloPagar() {}
  // Locks the origin choices a loose title may not take.
  virtual void desabilita_origem_avulso() {}

 private:
  std::string origens_;
};

extern rtl::Guarded<TF_Titulo_Pagar_Detalhe> F_Titulo_Pagar_Detalhe;

}  // namespace payables
