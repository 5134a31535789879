#include "host/custody/CustodyRun.h"

#include <memory>

#include "host/HostSession.h"
#include "host/custody/TF_RemessaCustodiaCheque.h"
#include "host/custody/TF_RetornoCustodiaChequeDetalhe.h"
#include "platform/data/Database.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

namespace host::custody {

namespace {

// The host's own application object and "Data_Base" over the handle it gave the module; the
// windows go with the application object, before the database.
struct Ambiente {
  explicit Ambiente(VelorHostDb* handle) {
    db = std::make_unique<data::Database>();
    db->SetDatabaseName("Data_Base");
    db->SetHandle(handle);
    app = std::make_unique<ui::Application>();
  }
  ~Ambiente() {
    app.reset();
    db.reset();
  }
  std::unique_ptr<data::Database> db;
  std::unique_ptr<ui::Application> app;
};

}  // namespace

Desfecho EnviaRemessa(VelorHostDb* handle, RemessaFn exporta, const std::string& idCustodiaCheque,
                      const std::string& pasta, std::string* caminho) {
  Ambiente amb(handle);
  auto* janela = new TF_RemessaCustodiaCheque(amb.app.get());
  if (!janela->AbreLote(idCustodiaCheque)) throw EHostFailure("Lote de custódia " + idCustodiaCheque + " não encontrado.");
  janela->E_Arquivo->SetText(TF_RemessaCustodiaCheque::CaminhoPadrao(pasta, idCustodiaCheque));
  if (caminho) *caminho = janela->E_Arquivo->Text();
  ::custody::RemessaCustodiaCheque* F_RemessaCustodiaCheque = janela;
  try {
    exporta(&F_RemessaCustodiaCheque);
  } catch (const rtl::EAbort&) {
    return Desfecho::Recusado;
  }
  janela->RegistraEnvio();
  return Desfecho::Concluido;
}

Desfecho ProcessaRetorno(VelorHostDb* handle, RetornoFn exporta, const std::string& idCustodiaChequeRetorno,
                         const std::string& arquivo) {
  Ambiente amb(handle);
  auto* janela = new TF_RetornoCustodiaChequeDetalhe(amb.app.get());
  if (!janela->AbreRetorno(idCustodiaChequeRetorno))
    throw EHostFailure("Retorno de custódia " + idCustodiaChequeRetorno + " não encontrado.");
  janela->Q_Retorno->FieldByName("NOME_ARQUIVO").SetAsString(arquivo);
  ::custody::RetornoCustodiaChequeDetalhe* F_RetornoCustodiaChequeDetalhe = janela;
  // A refused or failed export is undone; the window's save ends the transaction otherwise, the
  // header and the export's items together.
  data::TransactionGuard tx(amb.db.get());
  try {
    exporta(&F_RetornoCustodiaChequeDetalhe);
  } catch (const rtl::EAbort&) {
    return Desfecho::Recusado;
  }
  janela->Grava();
  return Desfecho::Concluido;
}

}  // namespace host::custody
