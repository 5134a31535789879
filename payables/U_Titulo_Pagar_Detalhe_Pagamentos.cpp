// The title's payment-data rows: the page's buttons, the rows' balance after each reading, a new
// row's defaults and the rules a row passes before it is posted. What depends on a bank is that
// bank's record (modality/bancos); the steps every row takes stay in their order in code.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/Campos.h"
#include "frame/Rotinas.h"
#include "frame/U_VELOR.h"
#include "modality/bancos/Modalidade_rules.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/FieldCaption.h"
#include "platform/data/FieldEntry.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace payables {

// ---------------------------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------------------------

namespace {

// The digits of a document; false when it holds a character other than digits and separators.
bool Digitos(std::string_view doc, std::string& out) {
  out.clear();
  for (char c : doc) {
    if (c >= '0' && c <= '9') out += c;
    else if (c != '.' && c != '-' && c != '/' && c != ' ') return false;
  }
  return true;
}

// Modulo-11 digit of the first n digits with the weights given, rightmost weight last.
int DigitoMod11(const std::string& d, size_t n, const std::vector<int>& pesos) {
  int soma = 0;
  for (size_t i = 0; i < n; ++i) soma += (d[i] - '0') * pesos[pesos.size() - n + i];
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

}  // namespace

bool CNPJValido(std::string_view documento) {
  std::string d;
  if (!Digitos(documento, d) || d.size() != 14) return false;
  static const std::vector<int> kPesos = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  return DigitoMod11(d, 12, kPesos) == d[12] - '0' && DigitoMod11(d, 13, kPesos) == d[13] - '0';
}

bool CPFValido(std::string_view documento) {
  std::string d;
  if (!Digitos(documento, d) || d.size() != 11) return false;
  static const std::vector<int> kPesos = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
  return DigitoMod11(d, 9, kPesos) == d[9] - '0' && DigitoMod11(d, 10, kPesos) == d[10] - '0';
}

namespace {

using frame::Consulta;

using frame::Numero;

// A code read as a whole number; -1 when it is empty or no number.
int Codigo(const data::Field& f) {
  if (f.IsNull()) return -1;
  double v = 0;
  return rtl::TryStrToFloat(rtl::Trim(f.AsString()), v) && v == std::floor(v) ? static_cast<int>(v) : -1;
}

using frame::Vazio;

using frame::Recusa;

// A number read as a code is one of the list.
bool Entre(const std::vector<int>& codigos, int codigo) {
  return std::find(codigos.begin(), codigos.end(), codigo) != codigos.end();
}

// The kind and DOC purpose, read as numbers, are the ones the rule is for.
bool Vale(const modality::RegraGravacao& r, data::DataSet& linha) {
  const int modalidade = Codigo(linha.FieldByName("MODALIDADE_PAGAMENTO"));
  return (r.em.empty() || Entre(r.em, modalidade)) && !Entre(r.foraDe, modalidade) &&
         !Entre(r.finalidadeForaDe, Codigo(linha.FieldByName("FINALIDADE_DOC")));
}

// The favoured account's check digits, whose letter is its bank's: the favoured bank, else the
// paying bank the account is then at.
constexpr const char* kDigitosDaConta[] = {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"};

std::string RecusaDoDigito(const data::Field& digito) {
  const data::DataSet& l = *digito.DataSet();
  const int favorecido = Codigo(l.FieldByName("CODIGO_BANCO_FORNECEDOR"));
  const int banco = favorecido > 0 ? favorecido : std::max(0, Codigo(l.FieldByName("CODIGO_BANCO_MODALIDADE")));
  return modality::RecusaDoDigito(banco, digito.AsString(), data::CaptionOf(digito));
}

// A digit a person gives (a box, a paste, a cell) meets its bank's rule at once; one the program copies
// from a registry is kept, and the save judges it.
void ConfereDigitoPosto(data::Field& digito) {
  if (data::IsCopying()) return;
  const std::string recusa = RecusaDoDigito(digito);
  if (!recusa.empty()) throw rtl::EConvertError(recusa);
}

// The favoured account's data as its boxes take them: the bank, agency and account are codes from 1,
// the digits their bank's.
constexpr const char* kDadosDaConta[] = {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR",
                                         "CONTA_CORRENTE_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                         "DIGITO_CONTA_FORNECEDOR"};

// What the box over the datum would refuse of it ("" when nothing). A datum copied from a registry
// reaches the save as the registry holds it; one the box takes is stored as the box reads it.
std::string RecusaDoDado(data::Field& dado) {
  for (const char* c : kDigitosDaConta)
    if (rtl::SameText(dado.FieldName(), c)) return RecusaDoDigito(dado);
  std::string lido;
  try {
    lido = ui::ReadForField(dado, dado.AsString());
  } catch (const rtl::EConvertError& e) {
    const std::string recusa = e.Message();
    return recusa.ends_with('.') || recusa.ends_with('!') ? recusa : recusa + ".";
  }
  if (lido != dado.AsString()) data::CopyEntry(dado, rtl::Variant(lido));
  return {};
}

// Whether the save brings a datum of the row's account: a new row's, one this change touches, or a digit
// whose bank changed.
bool Trazido(const data::Field& dado) {
  using frame::Mudou;
  if (Mudou(dado)) return true;
  if (std::none_of(std::begin(kDigitosDaConta), std::end(kDigitosDaConta),
                   [&](const char* c) { return rtl::SameText(dado.FieldName(), c); }))
    return false;
  const data::DataSet& l = *dado.DataSet();
  const data::Field& favorecido = l.FieldByName("CODIGO_BANCO_FORNECEDOR");
  return Mudou(favorecido) || (Codigo(favorecido) <= 0 && Mudou(l.FieldByName("CODIGO_BANCO_MODALIDADE")));
}

// The save's refusal of an account's datum names the account it belongs to: the datum may have come
// from a registry without the clerk seeing it typed. Where no box of the window can mend it, the
// registry it came from is named.
std::string RecusaDaConta(const data::Field& dado, const std::string& recusa, const char* ondeCorrigir) {
  const data::DataSet& l = *dado.DataSet();
  std::string conta;
  for (const auto& [campo, nome] : {std::pair{"CODIGO_BANCO_FORNECEDOR", "banco "},
                                    std::pair{"CODIGO_AGENCIA_FORNECEDOR", "agência "},
                                    std::pair{"CONTA_CORRENTE_FORNECEDOR", "conta "}})
    if (const std::string v = l.FieldByName(campo).AsString(); !v.empty())
      conta += (conta.empty() ? "" : ", ") + std::string(nome) + v;
  return "Atenção! A conta do favorecido" + (conta.empty() ? "" : " (" + conta + ")") + ": " + recusa + " " +
         ondeCorrigir;
}

// A date field that holds no date ("null or zero").
bool SemData(const data::Field& f) { return f.IsNull() || Numero(f) == 0; }

// The bank-slip checks of a modality "11" row under CNAB 240.
void ExigeBoleto(data::DataSet& l) {
  if (Vazio(l.FieldByName("CODIGO_BARRA_BOLETO")))
    Recusa("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.", ui::MsgDlgType::Error);
  if (SemData(l.FieldByName("DATA_VENCIMENTO_BOLETO")))
    Recusa("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.", ui::MsgDlgType::Error);
  if (SemData(l.FieldByName("DATA_PAGAMENTO_BOLETO")))
    Recusa("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.", ui::MsgDlgType::Error);
}

// A warning, the focus on the modality window's control that holds the fault (when the window is
// there), and a silent abort.
[[noreturn]] void RecusaNaJanela(const char* texto, ModalidadeJanela* janela, void (ModalidadeJanela::*foca)()) {
  ui::MessageDlg(texto, ui::MsgDlgType::Warning, ui::mbOK);
  if (janela) (janela->*foca)();
  rtl::Abort();
}

// The modality window's box over the row's field in which the clerk can change it, nullptr when none.
ui::WinControl* CaixaNaJanela(ModalidadeJanela* janela, const char* campo) {
  auto* form = dynamic_cast<ui::Form*>(janela);
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* e = dynamic_cast<ui::DBEdit*>(form->Components(i)))
      if (rtl::SameText(e->DataField(), campo) && e->CanFocus() && !e->ReadOnly()) return e;
  return nullptr;
}

// A value at two decimals as the original obtains it: formatted with "0.00" and read back.
double DuasCasas(double v) { return rtl::StrToFloat(rtl::FormatFloat("0.00", v)); }

// One check of a bank's rule on the row.
void Confere(TF_Titulo_Pagar_Detalhe& w, const modality::Checagem& c, data::DataSet& l) {
  using modality::Checa;
  const std::string tipoChave = l.FieldByName("TIPO_CHAVE").AsString();
  const std::string chave = rtl::Trim(l.FieldByName("CHAVE_PIX").AsString());
  switch (c.checa) {
    case Checa::ChaveExigida:
      if (!l.FieldByName("TIPO_CHAVE").IsNull() && chave.empty())
        Recusa("O tipo de chave está marcado, necessário informar a chave pix.", ui::MsgDlgType::Warning);
      break;
    case Checa::EmailComArroba:
      if (tipoChave == "02" && chave.find('@') == std::string::npos)
        Recusa("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.", ui::MsgDlgType::Error);
      break;
    case Checa::CpfCnpjComTamanho:
      if (tipoChave == "03" && chave.size() != 14 && chave.size() != 11)
        Recusa("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.", ui::MsgDlgType::Error);
      break;
    case Checa::TipoContaDoisDigitos: {
      data::Field& tipo = l.FieldByName("TIPO_CONTA");
      const std::string t = rtl::Trim(tipo.AsString());
      if (t == "1" || t == "2") tipo.SetAsString("0" + t);
      break;
    }
    case Checa::CamposExigidos:
      for (const char* campo : c.campos)
        if (Vazio(l.FieldByName(campo))) Recusa(c.mensagem, ui::MsgDlgType::Warning);
      break;
    case Checa::DocumentoFavorecido:
      w.ValidaCNPJCPFFavorecido();
      break;
  }
}

// The paying bank's layout; without the modality window the row's own bank layout stands in.
std::string LeiauteDaLinha(const TF_Titulo_Pagar_Detalhe& w, data::DataSet& l) {
  ModalidadeJanela* janela = w.JanelaModalidade();
  if (janela) return janela->LeiautePagFor();
  const data::Field* f = l.FindField("LEIAUTE_PAGFOR");
  return f ? f->AsString() : std::string();
}

// Steps 6 to 9 of a row, by its paying bank.
void RegrasDoBanco(TF_Titulo_Pagar_Detalhe& w, const modality::Gravacao& g, int banco, int favorecido,
                   data::DataSet& l) {
  const std::string modalidade = l.FieldByName("MODALIDADE_PAGAMENTO").AsString();
  // 6. Modalities that pay within one bank, or between two.
  for (const modality::RegraContas& r : g.contas) {
    if (!modality::NaLista(r.codigos, modalidade)) continue;
    const bool mesmo = favorecido == banco;
    if (mesmo != (r.exige == modality::Contas::MesmoBanco)) Recusa(r.mensagem, ui::MsgDlgType::Warning);
  }
  // 7 to 9. The favoured party's document, the slip's bank and pieces, and what other kinds drop.
  if (g.documentoFavorecido) w.ValidaCNPJCPFFavorecido();
  if (g.bancoDoBoleto && l.FieldByName("CODIGO_BANCO").IsNull())
    data::CopyEntry(l.FieldByName("CODIGO_BANCO"), l.FieldByName("CODIGO_BANCO_MODALIDADE").Value());
  if (g.boletoExigido && modality::NaLista(g.boletoExigido, modalidade)) ExigeBoleto(l);
  for (const modality::Limpeza& x : g.limpezas)
    if (!modality::NaLista(x.mantemEm, modalidade))
      for (const char* c : x.campos) l.FieldByName(c).Clear();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The page's buttons
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ReabreModalidades() {
  ReabreComChave(*Q_Titulo_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
  ReabreComChave(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
}

void TF_Titulo_Pagar_Detalhe::SpeedButton1Click(rtl::Component*) {
  if (ModoVisualizacao() || !SpeedButton1->IsEffectivelyEnabled() || !Editando()) return;
  Grava();
  PoeEmEdicao();
  ModalidadeJanela* janela = JanelaModalidade();
  try {
    if (janela) janela->NovoRegistroModalidade(*Q_Titulo_Modalidade);
  } catch (...) {
    PoeEmEdicao();
    ReabreModalidades();
    throw;
  }
  PoeEmEdicao();
  ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton2Click(rtl::Component*) {
  if (ModoVisualizacao() || !SpeedButton2->IsEffectivelyEnabled() || Q_Titulo_Modalidade->IsEmpty()) return;
  if (MainTable->State() == data::DataSetState::Insert) {
    Grava();
    PoeEmEdicao();
  }
  ModalidadeJanela* janela = JanelaModalidade();
  try {
    if (janela) janela->AlteraRegistroModalidade(*Q_Titulo_Modalidade);
  } catch (...) {
    ReabreModalidades();
    throw;
  }
  ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton3Click(rtl::Component*) {
  if (ModoVisualizacao() || !SpeedButton3->IsEffectivelyEnabled() || Q_Titulo_Modalidade->IsEmpty()) return;
  ModalidadeJanela* janela = JanelaModalidade();
  try {
    if (janela) janela->ExcluiRegistroModalidade(*Q_Titulo_Modalidade);
  } catch (...) {
    ReabreModalidades();
    throw;
  }
  ReabreModalidades();
}

void TF_Titulo_Pagar_Detalhe::MenuItem1Click(rtl::Component*) {
  if (SpeedButton1->IsEffectivelyEnabled()) SpeedButton1->Click();
}
void TF_Titulo_Pagar_Detalhe::MenuItem2Click(rtl::Component*) {
  if (SpeedButton2->IsEffectivelyEnabled()) SpeedButton2->Click();
}
void TF_Titulo_Pagar_Detalhe::MenuItem3Click(rtl::Component*) {
  if (SpeedButton3->IsEffectivelyEnabled()) SpeedButton3->Click();
}
void TF_Titulo_Pagar_Detalhe::DBGrid3DblClick(rtl::Component*) {
  if (SpeedButton2->IsEffectivelyEnabled()) SpeedButton2->Click();
}

// ---------------------------------------------------------------------------------------------
// Reading the rows: what is left to cover
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(data::DataSet& linhas) {
  for (const char* c : kDigitosDaConta)
    if (data::Field* f = linhas.FindField(c)) f->OnValidate = ConfereDigitoPosto;
  for (const char* c : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO",
                        "VALOR_OUTRAS_ENTIDADES"})
    if (data::Field* f = linhas.FindField(c)) f->SetDisplayFormat("##,###,##0.00");
  if (!MainTable || !MainTable->Active() || MainTable->IsEmpty()) return;
  data::DataSet& m = *MainTable;
  if (sql_baixa.empty()) sql_baixa = Q_Baixa->SQL().Text();
  const double pagoSemLinha = RetornaValorPagoSemModalidade();
  const double saldo = RetornaValorLiquido() - pagoSemLinha;
  // The settlement list was left filtered: back to the whole history.
  Q_Baixa->Close();
  Q_Baixa->SQL().SetText(sql_baixa);
  Q_Baixa->ParamByName("sequencial").SetValue(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  Q_Baixa->ParamByName("HOJE").SetAsDateTime(rtl::TDateTime(std::floor(frame::RetornaDataHoraServidor())));
  Q_Baixa->Open();

  const bool semLinhas = linhas.IsEmpty();
  const double lancado =
      semLinhas ? 0 : Numero(linhas.FieldByName("VALOR_TOTAL_LANCADO")) - Numero(linhas.FieldByName("VALOR_TOTAL_REJEITADO"));
  const double restante = saldo - lancado;
  SpeedButton1->SetEnabled(restante > 0 && !aprovacao);

  // Any change takes the new balance, a locked one too; the DDA's view writes nothing, and an
  // unchanged balance is not saved again.
  if (!aprovacao && uso_ == Uso::Edicao && m.FieldByName("DATA_BAIXA").IsNull() && (semLinhas || saldo > 0)) {
    const double carteira = std::max(0.0, semLinhas ? saldo : restante);
    const data::Field& atual = m.FieldByName("VALOR_CARTEIRA");
    if (atual.IsNull() || Arredonda(2, atual.AsFloat()) != Arredonda(2, carteira)) {
      PoeEmEdicao();
      m.FieldByName("VALOR_CARTEIRA").SetAsFloat(carteira);
      Calcula_Valor_Liquido();
      if (m.State() == data::DataSetState::Edit) {
        Grava();
        PoeEmEdicao();
      }
    }
  }
  if (semLinhas && !aprovacao) {
    edtFavorecido->SetEnabled(true);
    btnFavorecido->SetEnabled(true);
  } else if (!semLinhas) {
    edtFavorecido->SetEnabled(false);
    btnFavorecido->SetEnabled(false);
  }
}

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(data::DataSet& l) {
  data::DataSet& m = *MainTable;
  l.FieldByName("ID_TITULO_PAGAR_MODALIDADE").SetAsFloat(frame::RetornaSequencial("VELOR_FIN.SQ_TITULO_PAGAR_MODALIDADE"));
  l.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(m.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
  l.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
  l.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito Conta Corrente");
  for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
    data::CopyEntry(l.FieldByName(c), rtl::Variant(0));
  data::CopyEntry(l.FieldByName("CODIGO_INDICE"), rtl::Variant(1));
  ReabreComChave(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
  const double emLinhas = Q_Total_Modalidade->IsEmpty() ? 0
                                                        : Numero(Q_Total_Modalidade->FieldByName("VALOR_TOTAL")) -
                                                              Numero(Q_Total_Modalidade->FieldByName("VALOR_MODALIDADE_BAIXADA"));
  data::CopyEntry(l.FieldByName("VALOR"), rtl::Variant(Numero(m.FieldByName("VALOR_ATUALIZADO")) - emLinhas));
  auto q = Consulta(
      "SELECT /*PRG #4044*/ TIPO_CONTA FROM VELOR_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR");
  q->ParamByName("CODIGO_FORNECEDOR").SetAsString(ui::ReadBox(*DBEdit2));
  q->Open();
  const bool poupanca = !q->IsEmpty() && rtl::Trim(q->Fields(0)->AsString()) == "2";
  l.FieldByName("TIPO_CONTA").SetAsString(poupanca ? "2" : "1");
}

// ---------------------------------------------------------------------------------------------
// Before a row is posted
// ---------------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::ValidaCNPJCPFFavorecido() {
  const rtl::Variant validar = frame::RetornaValorConfig("validar_cnpj_cpf");
  if (validar.IsNullOrEmpty() || rtl::Trim(validar.AsString()) != "1") return;
  data::DataSet& l = *Q_Titulo_Modalidade;
  // Judged as its box keeps it: a registry's document may carry any blank around it.
  const std::string documento = data::OneLine(l.FieldByName("CNPJ_CPF_FAVORECIDO").AsString());
  if (data::OneLine(l.FieldByName("RAZAO_SOCIAL_FAVORECIDO").AsString()).empty() && documento.empty()) return;
  if (l.FieldByName("TIPO_PESSOA_FAVORECIDO").AsString() == "J") {
    if (!CNPJValido(documento) || documento.empty())
      Recusa("CNPJ do Favorecido inválido !", ui::MsgDlgType::Error);
  } else if (!CPFValido(documento) || documento.empty()) {
    Recusa("CPF do Favorecido inválido !", ui::MsgDlgType::Error);
  }
}

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(data::DataSet& linha) {
  RegrasBancoModalidade(linha);
  RegrasTodaModalidade(linha);
}

void TF_Titulo_Pagar_Detalhe::RegrasBancoModalidade(data::DataSet& l) {
  const modality::Gravacao* g =
      modality::GravacaoDe(Codigo(l.FieldByName("CODIGO_BANCO_MODALIDADE")), LeiauteDaLinha(*this, l));
  if (!g) return;
  for (const modality::RegraGravacao& r : g->regras) {
    if (!Vale(r, l)) continue;
    for (const modality::Checagem& c : r.checagens) Confere(*this, c, l);
  }
}

void TF_Titulo_Pagar_Detalhe::RegrasTodaModalidade(data::DataSet& l) {
  data::DataSet& m = *MainTable;
  ModalidadeJanela* janela = JanelaModalidade();
  // 1. The barcode fields of the modality window's grid.
  if (janela) janela->SetaValorCampoBoleto(true);

  // A row of no amount (or a negative one) pays nothing and would still reach the bank's remittance.
  if (Numero(l.FieldByName("VALOR")) <= 0) RecusaNaJanela(kMsgValorModalidade, janela, &ModalidadeJanela::FocaValor);

  // 2. What the rows would pay must not pass the title's net value. The row's old value is taken
  // out only when it counts in the stored total (neither rejected nor settled).
  ReabreComChave(*Q_Total_Modalidade, "SEQUENCIAL_TITULO_PAGAR");
  double aPagar = Q_Total_Modalidade->IsEmpty() ? 0
                                                : Numero(Q_Total_Modalidade->FieldByName("VALOR_TOTAL")) -
                                                      Numero(Q_Total_Modalidade->FieldByName("VALOR_MODALIDADE_BAIXADA"));
  const double novo = Numero(l.FieldByName("VALOR"));
  if (l.State() == data::DataSetState::Edit) {
    auto q = Consulta(
        "SELECT /*PRG #4044*/ COUNT(*) FROM VELOR_FIN.TITULO_PAGAR_MODALIDADE M\n"
        " WHERE M.ID_TITULO_PAGAR_MODALIDADE = :ID\n"
        "   AND NOT EXISTS (SELECT 1 FROM VELOR_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "                    WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')\n"
        "   AND NOT EXISTS (SELECT 1 FROM VELOR_FIN.PAGAMENTO_TITULO P\n"
        "                    WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)");
    q->ParamByName("ID").SetValue(l.FieldByName("ID_TITULO_PAGAR_MODALIDADE").OldValue());
    q->Open();
    const rtl::Variant antigo = l.FieldByName("VALOR").OldValue();
    if (Numero(*q->Fields(0)) > 0 && !antigo.IsNullOrEmpty()) aPagar -= antigo.AsDouble();
    aPagar += novo;
  } else if (l.State() == data::DataSetState::Insert) {
    aPagar += novo;
  }
  if (Arredonda(2, Numero(m.FieldByName("VALOR_LIQUIDO"))) < Arredonda(2, aPagar))
    RecusaNaJanela("O valor a pagar não pode ser maior que o valor do título!", janela, &ModalidadeJanela::FocaValor);

  // 3. A bank slip's document value must be one of the title's values.
  const int favorecido = Codigo(l.FieldByName("CODIGO_BANCO_FORNECEDOR"));
  const std::string leiaute = LeiauteDaLinha(*this, l);
  const modality::Gravacao* doFavorecido = modality::GravacaoDe(favorecido, leiaute);
  const double documento = DuasCasas(Numero(l.FieldByName("VALOR_DOCUMENTO")));
  if (!(doFavorecido && doFavorecido->semConferirValorBoleto) && documento > 0) {
    bool confere = false;
    for (const char* c : {"VALOR", "VALOR_ABERTO", "VALOR_ATUALIZADO"})
      if (DuasCasas(Numero(m.FieldByName(c))) == documento) confere = true;
    if (!confere)
      RecusaNaJanela("Atenção! O valor aberto do título é diferente do valor contido na linha digitável do Boleto. "
                     "Verifique!",
                     janela, &ModalidadeJanela::FocaModalidade);
  }

  // 4. A salary credit to an account at a bank that computes the account's digits.
  const std::string modalidade = l.FieldByName("MODALIDADE_PAGAMENTO").AsString();
  if (doFavorecido && doFavorecido->digitosConta && modality::NaLista(doFavorecido->digitosConta, modalidade)) {
    const std::string conta = l.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString();
    if (conta.find_first_of(".-") != std::string::npos)
      Recusa("Atenção! A Conta Corrente informada(" + conta +
                 ") possui caracteres especiais. Verifique o cadastro de Entidades!",
             ui::MsgDlgType::Warning);
    const std::string agencia = l.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString();
    data::CopyEntry(l.FieldByName("DIGITO_AGENCIA_FORNECEDOR"), rtl::Variant(frame::CalculaDigitoAgenciaConta(agencia)));
    data::CopyEntry(l.FieldByName("DIGITO_CONTA_FORNECEDOR"), rtl::Variant(frame::CalculaDigitoAgenciaConta(conta)));
  }

  // The account as its boxes would take it: copied from a registry, or its digits typed before the
  // bank changed. A title paying a favoured party holds that party's account, mended in its registry.
  const bool pagaFavorecido = Numero(m.FieldByName("CODIGO_FAVORECIDO")) != 0;
  // A datum stored before (by an older entry, another program) that no box here can mend is not held
  // against a row saved for another change: the registry would not mend the stored row either.
  for (const char* c : kDadosDaConta) {
    ui::WinControl* caixa = CaixaNaJanela(janela, c);
    const bool julga = caixa || Trazido(l.FieldByName(c));
    const std::string recusa = julga ? RecusaDoDado(l.FieldByName(c)) : std::string();
    if (recusa.empty()) continue;
    const char* onde = caixa            ? "Verifique!"
                       : pagaFavorecido ? "Verifique o cadastro do favorecido!"
                                        : "Verifique o cadastro do fornecedor!";
    Recusa(RecusaDaConta(l.FieldByName(c), recusa, onde), ui::MsgDlgType::Error, caixa);
  }

  // 5. A row is paid through a bank.
  if (l.FieldByName("CODIGO_BANCO_MODALIDADE").IsNull())
    Recusa("É necessário informar o Banco! ", ui::MsgDlgType::Error);
  const int banco = Codigo(l.FieldByName("CODIGO_BANCO_MODALIDADE"));
  if (const modality::Gravacao* g = modality::GravacaoDe(banco, leiaute))
    RegrasDoBanco(*this, *g, banco, favorecido, l);
}

}  // namespace payables
