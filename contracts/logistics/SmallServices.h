#pragma once
// The seven small service contracts, one unit each.

#include "platform/soap/Table.h"

namespace contracts::small {

extern const soap::table::UnitTable kPamCard;      // WS_PamCard: WSTransacional
extern const soap::table::UnitTable kCep;          // WS_CEP: IKVRCep
extern const soap::table::UnitTable kMde;          // WS_MDE: IKVR
extern const soap::table::UnitTable kInvoiceCare;  // InvoiceCareServices1: InvoiceCareServicesSoap
extern const soap::table::UnitTable kVisiLog;      // U_RoterizacaoVisilogWS: VisiLog_Rotas_PRO_WSSoap
extern const soap::table::UnitTable kSafeTrace;    // WSIntegracaoSafeTrace: LeitorCarnesWS
extern const soap::table::UnitTable kAverbacaoATM; // U_AverbacaoSeguroATM: ATMWebSvrPortType

}  // namespace contracts::small
