// The bank look-ups of the payment-modality window: the favoured bank of the account pages (its
// name goes into the row), the issuing bank of the slip pages (its name beside it, and the slip's
// standard barcode type), the searches over the bank registry, the buttons that open the registry,
// and the copy of the row's account or PIX key into the supplier's registration. What differs from
// page to page is in each bank's record (its favoured-bank edits, its slip page); the steps are the
// same on every page.

#include <cmath>
#include <memory>
#include <string>

#include "bank/U_Banco.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace modality {

namespace {

constexpr const char* kFonteCredito = "FROM VELOR_FIN.BANCO WHERE \r\nNome Like :WordSearch";
constexpr const char* kFonteDoc = " FROM VELOR_FIN.BANCO \r\n WHERE NOME LIKE :WORDSEARCH";
constexpr const char* kFonteBoleto = "  FROM VELOR_FIN.Banco\r\n WHERE Nome like :wordsearch ";
constexpr const char* kFonteModalidade =
    "  FROM VELOR_FIN.Banco\r\n WHERE REMESSA_PAGAMENTO_ELETRONICO is not null and Nome like :wordsearch ";

constexpr const char* kColunasBanco = "SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\"\r\n";
constexpr const char* kNaoEncontrado = "Banco não encontrado. Verifique!";
constexpr const char* kFornecedorNaoLocalizado = "Banco do Fornecedor não Localizado! Por favor, verifique!";
constexpr const char* kConfirmaFornecedor =
    "Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?";
constexpr const char* kFornecedorAtualizado = "Dados atualizados!";
constexpr const char* kFornecedorFalhou = "Não foi possível atualizar os dados no cad. do forncedor!";

// The bank record's favoured-bank edit of an account page that is c or whose search button c is.
const BancoCredito* CreditoDe(const rtl::Component* c) {
  if (c)
    for (const RegistroBanco* b : Registros())
      for (const BancoCredito& e : b->bancosCredito)
        if (rtl::SameText(c->Name(), e.edit) || rtl::SameText(c->Name(), e.pesquisa)) return &e;
  return nullptr;
}

// ... and the slip page whose favoured-bank edit or search button c is.
const PaginaBoleto* BoletoDe(const rtl::Component* c) {
  if (c)
    for (const PaginaBoleto* p : PaginasBoleto())
      if (rtl::SameText(c->Name(), p->bancoFavorecido) ||
          (p->pesquisaBanco && rtl::SameText(c->Name(), p->pesquisaBanco)))
        return p;
  return nullptr;
}

// The focus back in the edit, after the step's work: a person leaving it stays in it (the move is
// refused), and a step run from elsewhere puts the focus there.
void VoltaFoco(const ui::Form& janela, rtl::Component* edit) {
  if (janela.ActiveControl() == edit) rtl::Abort();
  FocaSePuder(edit);
}

std::string TextoDe(rtl::Component* c) {
  auto* k = dynamic_cast<ui::Control*>(c);
  return k ? k->Text() : std::string();
}

// The name of the bank in the registry; Null when there is none.
rtl::Variant NomeDoBanco(const data::Field& codigo) {
  if (codigo.IsNull()) return rtl::Variant::Null();
  return frame::RetornaValorCampo("VELOR_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo.Value());
}

void PoeNome(data::Field& destino, const rtl::Variant& nome) {
  if (nome.IsNull()) destino.SetAsString("");
  else destino.SetAsString(nome.AsString());
}

using frame::Vazio;

// The banks of the registry in the shared search dialog; the chosen code, Null when cancelled.
rtl::Variant PesquisaBanco(const char* fonte) {
  forms::TF_PesquisaGlobal& pesquisa = *frame::F_PesquisaGlobal;
  pesquisa.Query->SetSQL(std::string(kColunasBanco) + fonte);
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  return pesquisa.Open();
}

}  // namespace

// ---------------------------------------------------------------- the account pages

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoExit(rtl::Component* Sender) {
  const BancoCredito* e = CreditoDe(Sender);
  if (!e) return;
  data::Query& r = Linha();
  data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  data::Field& nome = r.FieldByName("BANCO_CREDITO");
  switch (e->saida) {
    case SaidaCredito::NomeOuLimpa:
    case SaidaCredito::NomeOuAvisa:
      if (banco.AsString().empty()) {
        nome.Clear();
        return;
      }
      PoeNome(nome, NomeDoBanco(banco));
      if (e->saida == SaidaCredito::NomeOuAvisa && nome.AsString().empty()) {
        ui::MessageDlg(kNaoEncontrado, ui::MsgDlgType::Error, ui::mbOK);
        VoltaFoco(*this, Sender);
      }
      return;
    case SaidaCredito::NomeCompensacao:
      if (banco.IsNull()) return;
      PoeNome(nome, NomeDoBanco(banco));
      // A credit within the paying bank goes through no clearing chamber.
      if (banco.AsFloat() == BancoDaLinha()) r.FieldByName("CODIGO_COMPENSACAO").SetAsString("");
      return;
    case SaidaCredito::NomeSeBanco:
      if (banco.IsNull() || banco.AsFloat() == 0) return;
      [[fallthrough]];
    case SaidaCredito::NomeSempre:
    case SaidaCredito::NomeSempreDDA: {
      rtl::Variant n = rtl::Variant::Null();
      try {
        n = NomeDoBanco(banco);
      } catch (const rtl::Exception&) {
        // The name is only shown here: a look-up that fails leaves the row as it was.
        return;
      }
      PoeNome(nome, n);
      if (e->saida == SaidaCredito::NomeSempreDDA)
        Panel14->SetVisible(!banco.IsNull() && banco.AsFloat() != BancoDaLinha());
      return;
    }
    case SaidaCredito::NomeOuRecusa: {
      if (rtl::Trim(TextoDe(Sender)).empty()) return;
      const rtl::Variant n = NomeDoBanco(banco);
      if (n.IsNull()) {
        ui::MessageDlg(kFornecedorNaoLocalizado, ui::MsgDlgType::Error, ui::mbOK);
        nome.Clear();
        rtl::Abort();
      }
      PoeNome(nome, n);
      return;
    }
    case SaidaCredito::NenhumaSaida: return;
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoCreditoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState) {
  const BancoCredito* e = CreditoDe(Sender);
  if (!e || Key != ui::VK_F3) return;
  // F3 presses the search button, as a person would: not while the button is disabled.
  auto* botao = dynamic_cast<ui::Control*>(Componente(e->pesquisa));
  if (botao && botao->Enabled()) PsqBancoCreditoClick(botao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoCreditoClick(rtl::Component* Sender) {
  const BancoCredito* e = CreditoDe(Sender);
  if (!e) return;
  rtl::Component* edit = Componente(e->edit);
  FocaSePuder(edit);
  const rtl::Variant escolhido = PesquisaBanco(e->pesquisaDoc ? kFonteDoc : kFonteCredito);
  if (escolhido.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_BANCO_FORNECEDOR"), escolhido);
  if (e->saida != SaidaCredito::NenhumaSaida) {
    BancoCreditoExit(edit);
    return;
  }
  // An edit without an exit of its own leaves the naming to the one the record gives.
  rtl::Component* nomePor = e->nomePor ? Componente(e->nomePor) : nullptr;
  if (nomePor && !rtl::Trim(TextoDe(nomePor)).empty()) BancoCreditoExit(nomePor);
}

// ---------------------------------------------------------------- the slip pages

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoExit(rtl::Component* Sender) {
  const PaginaBoleto* e = BoletoDe(Sender);
  if (!e) return;
  data::Query& r = Linha();
  const data::Field& banco = r.FieldByName("CODIGO_BANCO_FORNECEDOR");
  auto* rotulo = dynamic_cast<ui::Control*>(Componente(e->rotuloBanco));
  try {
    const rtl::Variant n = NomeDoBanco(banco);
    rotulo->SetCaption(n.IsNull() ? std::string() : n.AsString());
  } catch (const rtl::Exception&) {
    if (e->erroDoNomeAparece) throw;
  }
  const bool naoEncontrado = e->avisaBancoNaoEncontrado && rotulo->Caption().empty() && !banco.IsNull();
  if (naoEncontrado) ui::MessageDlg(kNaoEncontrado, ui::MsgDlgType::Error, ui::mbOK);
  // The barcode type follows all the same; a bank typed again with its own code keeps the type
  // the person chose.
  rtl::Component* tipo = Componente(e->tipo);
  const bool outroBanco = !rtl::Trim(TextoDe(Sender)).empty() && banco.AsFloat() != NovoCodBanco;
  if (!outroBanco && !Vazio(r.FieldByName("ID_TIPO_CODBAR"))) {
    TipoCodBarBoletoExit(tipo);
  } else {
    const double padrao = RetornaTipoCodBarPadrao(banco.AsFloat());
    NovoCodBanco = banco.AsFloat();
    if (padrao > 0)
      data::CopyEntry(r.FieldByName("ID_TIPO_CODBAR"), rtl::Variant(static_cast<int64_t>(std::llround(padrao))));
    TipoCodBarBoletoExit(tipo);
  }
  if (naoEncontrado) VoltaFoco(*this, Sender);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::BancoBoletoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState) {
  const PaginaBoleto* e = BoletoDe(Sender);
  if (!e || Key != ui::VK_F3) return;
  auto* botao = dynamic_cast<ui::Control*>(Componente(e->pesquisaBanco));
  if (botao && botao->Enabled()) PsqBancoBoletoClick(botao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqBancoBoletoClick(rtl::Component* Sender) {
  const PaginaBoleto* e = BoletoDe(Sender);
  if (!e) return;
  rtl::Component* edit = Componente(e->bancoFavorecido);
  FocaSePuder(edit);
  const rtl::Variant escolhido = PesquisaBanco(kFonteBoleto);
  if (escolhido.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_BANCO_FORNECEDOR"), escolhido);
  BancoBoletoExit(edit);
}

// ---------------------------------------------------------------- the modality bank

void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3 && SpeedButton6->Enabled()) SpeedButton6Click(SpeedButton6);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(rtl::Component*) {
  FocaSePuder(DBEdit2);
  const rtl::Variant escolhido = PesquisaBanco(kFonteModalidade);
  if (escolhido.IsNull()) return;
  ui::WriteEntry(Linha().FieldByName("CODIGO_BANCO_MODALIDADE"), escolhido);
  DBEdit2Exit(DBEdit2);
}

// ---------------------------------------------------------------- the registry

// Nothing is read back: the look-ups above read what the registry stored.
void TF_Titulo_Pagar_Detalhe_Modalidade::cadBancoClick(rtl::Component*) { bank::AbreCadastroBancos(nullptr); }

// ---------------------------------------------------------------- the supplier's registration

namespace {

// A PIX kind of a bank that pays PIX.
bool ChavePix(const RegistroBanco* banco, const std::string& codigo) {
  return banco && banco->memoChavePix && (codigo == "45" || codigo == "47");
}

std::unique_ptr<data::Query> AtualizacaoFornecedor(const std::string& campos, const data::Query& titulo) {
  auto q = frame::Consulta("UPDATE /*PRG #6018 */ velor_mat.fornecedor \r\n   SET " + campos +
                           "\r\n WHERE codigo_fornecedor = :fornecedor ");
  q->ParamByName("fornecedor").SetValue(titulo.FieldByName("CODIGO_FORNECEDOR").Value());
  return q;
}

}  // namespace

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(rtl::Component*) {
  if (ui::MessageDlg(kConfirmaFornecedor, ui::MsgDlgType::Information, ui::mbYesNo) != ui::mrYes) return;
  data::Query& r = Linha();
  const bool pix = ChavePix(RegistroDaLinha(), CodigoDaLinha());
  // A QR-code row carries no key, and a key or an account that is not there is never written over
  // the supplier's.
  if (pix && CodigoDaLinha() == "47") {
    ui::MessageDlg(kFornecedorFalhou, ui::MsgDlgType::Warning, ui::mbOK);
    rtl::Abort();
  }
  if (pix) DBM_chave_pixExit(DBM_chave_pix);
  const bool falta = pix ? Vazio(r.FieldByName("CHAVE_PIX")) || Vazio(r.FieldByName("TIPO_CHAVE"))
                         : Vazio(r.FieldByName("CODIGO_BANCO_FORNECEDOR")) ||
                               Vazio(r.FieldByName("CODIGO_AGENCIA_FORNECEDOR")) ||
                               Vazio(r.FieldByName("CONTA_CORRENTE_FORNECEDOR"));
  try {
    if (falta) throw rtl::Exception(kFornecedorFalhou);
    std::unique_ptr<data::Query> q;
    if (pix) {
      q = AtualizacaoFornecedor("tipo_chave = :tipo_chave, chave_pix = :chave_pix", Titulo());
      q->ParamByName("tipo_chave").SetAsString(r.FieldByName("TIPO_CHAVE").AsString());
      q->ParamByName("chave_pix").SetAsString(r.FieldByName("CHAVE_PIX").AsString());
    } else {
      q = AtualizacaoFornecedor(
          "codigo_banco = :banco, codigo_agencia = :agencia, digito_agencia = :digito_agencia, "
          "conta_corrente_fornecedor = :conta, digito_conta_corrente = :digito_conta",
          Titulo());
      q->ParamByName("banco").SetAsFloat(r.FieldByName("CODIGO_BANCO_FORNECEDOR").AsFloat());
      q->ParamByName("agencia").SetAsFloat(rtl::StrToFloat(rtl::Trim(r.FieldByName("CODIGO_AGENCIA_FORNECEDOR").AsString())));
      q->ParamByName("digito_agencia").SetAsString(r.FieldByName("DIGITO_AGENCIA_FORNECEDOR").AsString());
      q->ParamByName("conta").SetAsFloat(rtl::StrToFloat(rtl::Trim(r.FieldByName("CONTA_CORRENTE_FORNECEDOR").AsString())));
      q->ParamByName("digito_conta").SetAsString(r.FieldByName("DIGITO_CONTA_FORNECEDOR").AsString());
    }
    q->ExecSQL();
    // A title without a registered supplier updates nothing: that is no success either.
    if (q->RowsAffected() != 1) throw rtl::Exception(kFornecedorFalhou);
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception&) {
    ui::MessageDlg(kFornecedorFalhou, ui::MsgDlgType::Warning, ui::mbOK);
    rtl::Abort();
  }
  if (!pix) ui::MessageDlg(kFornecedorAtualizado, ui::MsgDlgType::Warning, ui::mbOK);
}

}  // namespace modality
