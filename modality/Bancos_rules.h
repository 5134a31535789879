#pragma once
// The banks whose kinds of payment come from the database (Banrisul 41, Safra 422, Sofisa 637, Sicoob
// 756) as plain data: the kind groups their pages recognise, the controls that play each role on their
// tabs, and how each bank's page and clearing steps differ. The window's steps read them in order.

#include <vector>

namespace modality {

struct RegrasBaseDados {
  int banco;
  // The kind groups of the page routine, comma-separated; nullptr where the bank has none.
  const char* credito;
  const char* boleto;
  const char* contas;  // bills with barcode
  const char* tributo;
  const char* pix;

  // The controls of each role.
  const char* pageControl;
  const char* paginaCredito;
  const char* paginaBoleto;
  const char* paginaContas;
  const char* paginaTributo;
  const char* paginaPix;
  const char* favorecido;         // the favoured-party panel
  const char* camara;             // the clearing-chamber radio group
  const char* bancoFavorecido;    // the favoured-bank edit of the credit page
  const char* bancoFavorecidoTT;  // ... and of the slip page
  const char* layoutContas;       // the layout radio of the bills page
  const char* rotuloExercicio;
  const char* editExercicio;
  const char* referencia[6];      // the reference and INSS payment-code group of the tax page
  const char* codBarraTT;         // the slip page's barcode edit
  const char* rotuloBanco;        // the slip bank's name and the barcode type's labels
  const char* rotuloTipo;

  // The page routine.
  bool limpaNaInsercao;           // a new row loses CODIGO_COMPENSACAO and TIPO_CHAVE first
  const char* compensacaoPagina;  // credit kinds that lock the chamber and set it while edited

  // The clearing routine (a new row only).
  const char* creditoLimpa;
  const char* anteriorCredito;    // an earlier kind outside this list came from another group
  bool padroesSoSeVazios;         // the transfer defaults only fill empty fields
  const char* compensacaoLimpa;   // credit kinds whose chamber the clearing sets and locks
  const char* pixLimpa;           // the PIX group of its own (Sofisa)
  const char* boletoLimpa;
  const char* tributoLimpa;
};

// The rules of that bank, nullptr for a bank whose kinds are a fixed list.
const RegrasBaseDados* RegrasBaseDadosDe(int banco);

// The clearing chamber a transfer kind takes: DOC for "03" and "05", TED otherwise.
const char* CompensacaoDoCodigo(const char* codigo);

// The fields each group does not use, which the clearing routine empties on a new row.
const std::vector<const char*>& CamposCredito();  // list A
const std::vector<const char*>& CamposBoleto();   // list B
const std::vector<const char*>& CamposTributo();  // list C
// What a PIX payment does not carry: the favoured account, the other key kind's data, the slip.
const std::vector<const char*>& CamposPixSofisa();
const std::vector<const char*>& ContaFavorecido();
// The slip's pieces a PIX transfer drops.
const std::vector<const char*>& CamposBoletoPix();

}  // namespace modality
