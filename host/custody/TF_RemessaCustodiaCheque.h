#pragma once
// The host's window of custody batches (F_RemessaCustodiaCheque): the batches with their cheques,
// the remittance file's path, and "Enviar", which hands the window to finpayments' remittance export.

#include <functional>
#include <memory>
#include <string>

#include "host/custody/CustodyWindows.h"
#include "host/custody/HostDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/Grid.h"

namespace host::custody {

class TF_RemessaCustodiaCheque : public ui::Form, public ::custody::RemessaCustodiaCheque {
 public:
  explicit TF_RemessaCustodiaCheque(rtl::Component* owner);
  std::string ClassName() const override { return "TF_RemessaCustodiaCheque"; }

  data::Query* Q_Lotes;
  data::DataSource* DS_Lotes;
  data::Query* Q_Remessa;
  data::DataSource* DS_Remessa;
  ui::DBGrid* G_Lotes;
  ui::DBGrid* G_Cheques;
  ui::Label* L_Arquivo;
  ui::Edit* E_Arquivo;
  ui::Button* B_Enviar;

  // Opens the batches and moves to that one; false when it is not stored.
  bool AbreLote(const std::string& idCustodiaCheque);
  // The file name the host gives a batch's remittance, in that folder.
  static std::string CaminhoPadrao(const std::string& pasta, const std::string& idCustodiaCheque);
  // Records the current batch as sent (situation, user); outside a transaction it is stored at once.
  void RegistraEnvio();

  // "Enviar": the host's call of the export, with the address of its window variable.
  std::function<void(TF_RemessaCustodiaCheque&)> OnEnviar;

  ::custody::DataSetHost& Q_MainTable() override { return mainTable_; }
  ::custody::DataSetHost& Q_RemessaChequesCustodia() override { return remessa_; }
  std::string ArquivoRemessa() const override { return E_Arquivo->Text(); }

 private:
  void B_EnviarClick(rtl::Component* Sender);
  HostDataSet mainTable_;
  HostDataSet remessa_;
};

}  // namespace host::custody
