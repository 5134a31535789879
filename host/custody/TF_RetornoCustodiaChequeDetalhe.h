#pragma once
// The host's record window of a processed custody return file (F_RetornoCustodiaChequeDetalhe): the
// return header (account, file name) and its items; "Processar" hands the window to finpayments'
// return export, "Grava" saves the header and commits the items the export applied.

#include <functional>
#include <string>

#include "forms/C_DetailGrid2.h"
#include "host/custody/CustodyWindows.h"
#include "host/custody/HostDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/data/UpdateSQL.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/Grid.h"

namespace host::custody {

class TF_RetornoCustodiaChequeDetalhe : public forms::TF_DetailGrid2, public ::custody::RetornoCustodiaChequeDetalhe {
 public:
  explicit TF_RetornoCustodiaChequeDetalhe(rtl::Component* owner);
  std::string ClassName() const override { return "TF_RetornoCustodiaChequeDetalhe"; }

  data::Query* Q_Retorno;  // the record the window edits (its MainTable)
  data::UpdateSQL* UPD_Retorno;
  data::DataSource* DS_Retorno;
  data::Query* Q_Itens;
  data::UpdateSQL* UPD_Itens;
  data::DataSource* DS_Itens;
  ui::Label* L_Conta;
  ui::DBText* T_Conta;
  ui::Label* L_NomeArquivo;
  ui::DBEdit* E_NomeArquivo;
  ui::Button* B_Processar;
  ui::DBGrid* G_Itens;

  // Opens that stored return header and its items, the header in edit; false when it is not stored.
  bool AbreRetorno(const std::string& idCustodiaChequeRetorno);
  // Saves the header in the open transaction (or one of its own), commits it, and clears the items'
  // change log: what the export applied becomes the items as stored.
  void Grava() override;

  // "Processar": the host's call of the export, with the address of its window variable.
  std::function<void(TF_RetornoCustodiaChequeDetalhe&)> OnProcessar;

  ::custody::DataSetHost& MainTable() override { return mainTable_; }
  ::custody::DataSetHost& Q_RetornoCustodia() override { return itens_; }

 private:
  void B_ProcessarClick(rtl::Component* Sender);
  HostDataSet mainTable_;
  HostDataSet itens_;
};

}  // namespace host::custody
