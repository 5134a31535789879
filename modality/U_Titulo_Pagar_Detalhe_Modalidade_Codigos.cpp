// The codes of the payment-modality window: the bank-slip pages (barcode or typed line, its check
// digits, its barcode type and the cut of the code into the row by the type's layout rows, with the
// grid of the fields it gives) and the serial barcode reader. The per-page differences are the table
// below; the steps are the same on every page.

#include <algorithm>
#include <memory>
#include <string_view>

#include "bank/LeiauteBoleto.h"
#include "frame/Campos.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "frame/U_VELOR_Controles.h"
#include "modality/CorteBoleto.h"
#include "modality/LeitorCodBar.h"
#include "modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
#include "platform/serial/PacketSplitter.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdControls.h"
#include "platform/ui/data/DBControls.h"
#include "platform/ui/data/EntryMarks.h"

namespace modality {

namespace {

// The lamps and the label beside each.
constexpr std::pair<const char*, const char*> kLampadas[] = {
    {"ComLed1", "lblCodBarBrd"},          {"ComLed2", "lblCodBarHSBC"},
    {"ComLed3", "lblCodBarBrasil"},       {"ComLed4", "lblCodBarraReal"},
    {"ComLed5", "lblCodBarraUnb"},        {"ComLed6", "lblCodBarraCtb"},
    {"ComLed7", "lblCodBarraItau"},       {"ComLed8", "lblCodBarraSantander"},
    {"ComLed9", "Label235"},              {"ComLed10", "Label263"},
    {"ComLed11", "Label269"},             {"ComLed12", "lblSofisaLeitorCodBarraDesativado"},
    {"ComLed13", "lblBanrisulLeitorCodBarraDesativado"}, {"ComLed14", "lblSafraLeitorCodBarraDesativado"},
    {"ComLedSicoob", "LblCodBarSicoob"},  {"ComLedCtoSicoob", "LblCodBarCtoSicoob"},
};

constexpr const char* kAdvertencia = ".:: Advertência ::.";
constexpr const char* kMsgBancoFavorecido = "Informe o banco do fornecedor/pagamento para continuar!";

bool ValidadaNaPagina(std::string_view lista, std::string_view codigo) {
  if (codigo.empty()) return false;
  for (const std::string& c : rtl::Split(std::string(lista), ','))
    if (c == codigo) return true;
  return false;
}

const PaginaBoleto* PaginaDoComponente(const rtl::Component* c) {
  if (!c) return nullptr;
  for (const PaginaBoleto* p : PaginasBoleto())
    for (const char* n : {p->edit, p->radio, p->tipo, p->pesquisa})
      if (rtl::SameText(c->Name(), n)) return p;
  return nullptr;
}

bool Numerico(const data::Field& f) {
  switch (f.DataType()) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Float:
    case data::FieldType::Currency:
    case data::FieldType::BCD:
      return true;
    default:
      return false;
  }
}

// The row's fields, as the cut and the grid name them.
std::vector<CampoDaLinha> CamposDe(const data::DataSet& linha) {
  std::vector<CampoDaLinha> campos;
  for (int i = 0; i < linha.FieldCount(); ++i) {
    const data::Field& f = *linha.Fields(i);
    campos.push_back({f.FieldName(), Numerico(f)});
  }
  return campos;
}

// The layout rows of a barcode type and kind, in ORDEM order, with their captions.
bank::LeiauteBoleto LeiauteDoTipo(const rtl::Variant& idTipoCodbar, int tipo) {
  auto q = frame::Consulta(
      "SELECT /*PRG #6018 */ V.*, MAX(V.POSICAO + V.TAMANHO - 1) OVER () POSICAO_MAXIMA\n"
      "  FROM VELOR_FIN.V_CONFIG_BOLETO V\n"
      " WHERE NVL(V.ID_TIPO_CODBAR, 0) = :ID_TIPO_CODBAR AND V.TIPO = :TIPO\n"
      " ORDER BY V.ORDEM");
  q->ParamByName("ID_TIPO_CODBAR").SetValue(idTipoCodbar);
  q->ParamByName("TIPO").SetAsInteger(tipo);
  q->Open();
  return bank::LeiauteBoleto(bank::LeLinhasConfigBoleto(*q));
}

std::string ChaveDaGrade(const data::DataSet& linha) {
  return linha.FieldByName("CODIGO_BANCO_MODALIDADE").AsString() + "/" +
         linha.FieldByName("MODALIDADE_PAGAMENTO").AsString();
}

}  // namespace

// ---------------------------------------------------------------- the current slip page

namespace {

// What a cut was made of: the code, the barcode type, the layout kind and the row.
std::string ChaveDoCorte(const std::string& texto, const data::DataSet& linha, int tipo) {
  return texto + "|" + linha.FieldByName("ID_TIPO_CODBAR").AsString() + "|" + std::to_string(tipo) + "|" +
         linha.FieldByName("ID_TITULO_PAGAR_MODALIDADE").AsString();
}

const PaginaBoleto* PaginaDoBanco(int banco, const std::string& leiautePagfor) {
  const RegistroBanco* b = RegistroDe(banco, leiautePagfor);
  return b && b->boleto.edit ? &b->boleto : nullptr;
}

}  // namespace

// The text of a page's barcode edit as the box reads it (a control character a blank, blanks around
// dropped: a reader wedged in the keyboard may send either around the code), and its layout radio's index.
static std::string TextoDe(rtl::Component* c) {
  auto* e = dynamic_cast<ui::CustomEdit*>(c);
  return e ? ui::ReadBox(*e) : std::string();
}

// A code pasted or typed in one go, read by its digits once its control characters are blanks.
static std::string CodigoColado(const std::string& texto) { return DigitosDoCodigo(data::OneLine(texto)); }

static int IndiceDe(rtl::Component* c) {
  auto* r = dynamic_cast<ui::CustomRadioGroup*>(c);
  return r ? r->ItemIndex() : 0;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::CaixaDoTipo(const PaginaBoleto& p) const {
  const RegistroBanco* banco = RegistroDaLinha();
  const char* pagina = banco ? PaginaDoCodigo(*banco, CodigoDaLinha()) : nullptr;
  if (!pagina) return false;
  for (const ui::Control* c = dynamic_cast<ui::Control*>(Componente(p.edit)); c; c = c->Parent())
    if (rtl::SameText(c->Name(), pagina)) return true;
  return false;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetarCodBarraBoleto() {
  const PaginaBoleto* p = PaginaDoBanco(BancoDaLinha(), leiaute_pagfor);
  if (!p) return;
  const std::string texto = TextoDe(Componente(p->edit));
  if (texto.empty() || texto == "!") return;
  struct Regrade {
    TF_Titulo_Pagar_Detalhe_Modalidade& w;
    ~Regrade() {
      try {
        w.MontaGradeCamposBoleto();
      } catch (...) {
        // The cut's own failure is the one to report.
      }
    }
  } regrade{*this};
  data::Query& linha = Linha();
  const TipoLeiaute tipo = IndiceDe(Componente(p->radio)) == 1 ? TipoLeiaute::LinhaDigitavel : TipoLeiaute::CodigoBarra;
  const bank::LeiauteBoleto leiaute = LeiauteDoTipo(linha.FieldByName("ID_TIPO_CODBAR").Value(), static_cast<int>(tipo));
  // A code with no layout to cut it by would be saved with every slip field empty.
  if (leiaute.Linhas().empty())
    frame::Recusa(MensagemSemLeiaute(linha.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString()));
  const std::vector<CampoDaLinha> campos = CamposDe(linha);
  const Corte corte = CortaCodigo(texto, tipo, leiaute, campos);
  if (corte.mensagem) frame::Recusa(*corte.mensagem);
  // Everything is known before the first write: a refusal leaves the row as it was.
  for (const ValorCortado& v : corte.valores) {
    data::Field& f = linha.FieldByName(v.campo);
    if (v.valor.empty()) f.Clear();
    else if (v.numerico) data::CopyEntry(f, rtl::Variant::FromDecimal(v.valor));
    else data::CopyEntry(f, rtl::Variant(v.valor));
  }
  cortado_[p->edit] = ChaveDoCorte(texto, linha, static_cast<int>(tipo));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CortaCodigoPendente() {
  const PaginaBoleto* p = PaginaDoBanco(BancoDaLinha(), leiaute_pagfor);
  if (!p || !EmEdicaoOuInsercao() || !CaixaDoTipo(*p)) return;
  auto* edit = dynamic_cast<ui::CustomEdit*>(Componente(p->edit));
  const std::string lido = edit ? ui::ReadBox(*edit) : std::string();
  if (lido.empty() || lido == "!") return;
  const std::string texto = DigitosDoCodigo(lido);
  if (cortado_[p->edit] != ChaveDoCorte(texto, Linha(), IndiceDe(Componente(p->radio)))) RodaSaida(*edit);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::LeCodigosColados() {
  auto le = [&](const char* nome) {
    if (auto* e = dynamic_cast<ui::CustomEdit*>(FindComponent(nome))) e->OnPasteText = CodigoColado;
  };
  for (const PaginaBoleto* p : PaginasBoleto()) {
    le(p->edit);
    // A slip page's code box stands for no field: it reads what reaches it as a one-line text.
    if (auto* e = dynamic_cast<ui::CustomEdit*>(FindComponent(p->edit)); e && !dynamic_cast<ui::DataBound*>(e))
      ui::NameEntry(*e, data::EntryMark::Text);
  }
  for (const PaginaTributos* p : PaginasTributos()) {
    le(p->edit);
    for (const char* b : p->blocos) le(b);
  }
  LeChavesColadas();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MontaGradeCamposBoleto() {
  const PaginaBoleto* p = PaginaDoBanco(BancoDaLinha(), leiaute_pagfor);
  data::Query& linha = Linha();
  if (!p || !linha.Active() || linha.FieldByName("ID_TIPO_CODBAR").IsNull()) return;
  const int tipo = IndiceDe(Componente(p->radio));
  const bank::LeiauteBoleto leiaute = LeiauteDoTipo(linha.FieldByName("ID_TIPO_CODBAR").Value(), tipo);
  data::MemDataSet& grade = *Q_Grid;
  grade.Close();
  grade.SetCachedUpdates(false);
  grade.ClearRecords();
  if (!gradeComColunas_) {
    for (const char* c : {"DESCRICAO_CAMPO", "VALOR_CAMPO", "NOME_CAMPO"}) grade.AddColumn(c, data::FieldType::String, 250);
    gradeComColunas_ = true;
  }
  const std::vector<CampoDaLinha> campos = CamposDe(linha);
  for (const LinhaGrade& l : LinhasDaGrade(leiaute)) {
    const CampoDaLinha* campo = CampoDoNome(l.nomeCampo, campos);
    if (!campo) continue;  // a name that is no field of the row has nothing to show or take
    const data::Field& f = linha.FieldByName(campo->nome);
    std::string valor;
    if (campo->numerico) valor = rtl::FormatFloat("0.##", f.IsNull() ? 0.0 : f.AsFloat());
    else valor = f.AsString().empty() ? " " : f.AsString();
    grade.AddRecord({rtl::Variant(l.descricao), rtl::Variant(valor), rtl::Variant(campo->nome)});
  }
  gradeMontadaPara_ = ChaveDaGrade(linha);
  if (grade.RecordsGiven() == 0) return;
  grade.SetCachedUpdates(true);
  grade.Open();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::SetaValorCampoBoleto(bool todosCampos) {
  data::Query& linha = Linha();
  data::MemDataSet& grade = *Q_Grid;
  if (linha.State() != data::DataSetState::Edit && linha.State() != data::DataSetState::Insert) return;
  if (!grade.Active() || grade.RecordCount() == 0) return;
  // Lines built for another bank or kind are not this row's any more.
  if (gradeMontadaPara_ != ChaveDaGrade(linha)) {
    grade.Close();
    return;
  }
  if (grade.State() == data::DataSetState::Edit) grade.Post();
  auto copia = [&] {
    const std::string nome = grade.FieldByName("NOME_CAMPO").AsString();
    // Only a line the person changed: another line of the same field must not undo it.
    if (nome.empty() || grade.UpdateStatus() != data::UpdateStatus::Modified) return;
    // The line is the person's entry into the row's field: read under that field's kind and bound,
    // named by the line's caption. A refusal leaves the field as it was and the line as typed.
    if (data::Field* f = linha.FindField(nome))
      ui::WriteEntry(*f, grade.FieldByName("VALOR_CAMPO").Value(), grade.FieldByName("DESCRICAO_CAMPO").AsString());
  };
  if (!todosCampos) {
    copia();
    return;
  }
  for (grade.First(); !grade.Eof(); grade.Next()) copia();
  grade.Last();
}

double TF_Titulo_Pagar_Detalhe_Modalidade::RetornaTipoCodBarPadrao(double codigoBanco) {
  auto q = frame::Consulta(
      "SELECT /*PRG #6018 */ ID_TIPO_CODBAR FROM VELOR_FIN.TIPO_CODBAR\n"
      " WHERE CODIGO_BANCO = :CODIGO_BANCO AND CODIGO_BARRA_PADRAO = 1\n"
      " ORDER BY ID_TIPO_CODBAR");
  q->ParamByName("CODIGO_BANCO").SetValue(rtl::Variant(codigoBanco));
  q->Open();
  return q->Eof() ? 0.0 : q->Fields(0)->AsFloat();
}

// ---------------------------------------------------------------- the slip pages' handlers

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarBoletoExit(rtl::Component* Sender) {
  const PaginaBoleto* p = PaginaDoComponente(Sender);
  if (!p) return;
  rtl::Component* edit = Componente(p->edit);
  // Read as printed on the slip: by its digits, before any count.
  const std::string texto = DigitosDoCodigo(TextoDe(edit));
  if (auto* e = dynamic_cast<ui::CustomEdit*>(edit); e && e->Text() != texto) e->SetText(texto);
  if (p->exigeBancoFavorecido && rtl::Trim(TextoDe(Componente(p->bancoFavorecido))).empty() &&
      !rtl::Trim(texto).empty()) {
    ui::MessageBox(kMsgBancoFavorecido, kAdvertencia, ui::MsgDlgType::Warning, ui::mbOK);
    FocaSePuder(Componente(p->bancoFavorecido));
    rtl::Abort();
  }
  const bool linhaDigitavel = IndiceDe(Componente(p->radio)) == 1;
  if (p->contas && ValidadaNaPagina(p->contas, CodigoDaLinha())) {
    if (!rtl::Trim(texto).empty()) CodigoDeContasNaPaginaBoleto(dynamic_cast<ui::CustomEdit&>(*edit), linhaDigitavel);
    return;
  }
  if (ValidadaNaPagina(p->validadas, CodigoDaLinha()) && !texto.empty()) {
    const TipoLeiaute tipo = linhaDigitavel ? TipoLeiaute::LinhaDigitavel : TipoLeiaute::CodigoBarra;
    if (const char* erro = VerificaCodigoBoleto(texto, tipo))
      frame::Recusa(erro, ui::MsgDlgType::Error, dynamic_cast<ui::WinControl*>(edit));
    if (p->codigoNoBoleto)
      ui::WriteEntry(Linha().FieldByName("CODIGO_BARRA_BOLETO"),
                     rtl::Variant(linhaDigitavel ? LinhaDigitavelParaCodigoBarras(texto) : texto));
  }
  // The cut runs on leaving as on Enter: a code left with Tab is never saved without its fields. A
  // code already cut into this row is not cut again.
  if (cortado_[p->edit] != ChaveDoCorte(texto, Linha(), linhaDigitavel ? 1 : 0)) SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CodBarBoletoKeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == 13) SetarCodBarraBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoLayoutBoletoClick(rtl::Component* Sender) {
  const PaginaBoleto* p = PaginaDoComponente(Sender);
  if (!p) return;
  auto* radio = dynamic_cast<ui::CustomRadioGroup*>(Componente(p->radio));
  auto* rotulo = dynamic_cast<ui::Control*>(Componente(p->rotulo));
  if (radio && rotulo && radio->ItemIndex() >= 0 && radio->ItemIndex() < radio->Items().Count())
    rotulo->SetCaption(radio->Items()[radio->ItemIndex()]);
  if (p->radioPeloBanco && !Linha().FieldByName("CODIGO_BANCO_FORNECEDOR").IsNull()) {
    if (auto* edBanco = dynamic_cast<ui::WinControl*>(Componente(p->bancoFavorecido)); edBanco && edBanco->OnExit) {
      edBanco->OnExit(edBanco);
      return;
    }
  }
  MontaGradeCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarBoletoExit(rtl::Component* Sender) {
  const PaginaBoleto* p = PaginaDoComponente(Sender);
  if (!p) return;
  data::Query& linha = Linha();
  const data::Field& favorecido = linha.FieldByName("CODIGO_BANCO_FORNECEDOR");
  if (favorecido.IsNull()) {
    ui::MessageBox(kMsgBancoFavorecido, kAdvertencia, ui::MsgDlgType::Warning, ui::mbOK);
    FocaSePuder(Componente(p->bancoFavorecido));
    rtl::Abort();
  }
  auto* descricao = dynamic_cast<ui::Control*>(Componente(p->descricao));
  auto consulta = [&] {
    // The favoured bank is a number of the row: written as an integer, it cannot change the statement.
    const std::string condicao = "Codigo_Banco = " + std::to_string(favorecido.AsLargeInt());
    const rtl::Variant v = frame::RetornaValorCampo("VELOR_FIN.Tipo_CodBar", "descricao", "Id_Tipo_CodBar", condicao,
                                                    linha.FieldByName("ID_TIPO_CODBAR").Value());
    if (descricao) descricao->SetCaption(v.IsNull() ? std::string() : v.AsString());
  };
  if (p->erroDoTipoAparece) {
    consulta();
  } else {
    try {
      consulta();
    } catch (const rtl::EAbort&) {
      throw;
    } catch (const rtl::Exception&) {
      // This page's lookup is only the caption's: the label keeps what it showed.
    }
  }
  MontaGradeCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TipoCodBarBoletoKeyDown(rtl::Component* Sender, ui::Word& Key, ui::ShiftState) {
  const PaginaBoleto* p = PaginaDoComponente(Sender);
  if (!p || Key != 114) return;
  auto* botao = dynamic_cast<ui::Control*>(Componente(p->pesquisa));
  auto* tipo = dynamic_cast<ui::Control*>(Componente(p->tipo));
  if (!botao) return;
  bool pode = false;
  switch (p->f3) {
    case F3::BotaoHabilitado: pode = botao->Enabled(); break;
    case F3::EditHabilitado: pode = tipo && tipo->Enabled(); break;
    case F3::BotaoVisivel: pode = botao->Visible(); break;
    case F3::Nunca: pode = false; break;
  }
  if (pode) PsqTipoCodBarBoletoClick(botao);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PsqTipoCodBarBoletoClick(rtl::Component* Sender) {
  const PaginaBoleto* p = PaginaDoComponente(Sender);
  if (!p) return;
  data::Query& linha = Linha();
  FocaSePuder(Componente(p->tipo));
  const data::Field& favorecido = linha.FieldByName("CODIGO_BANCO_FORNECEDOR");
  if (p->pesquisaPedeBanco && favorecido.IsNull()) {
    FocaSePuder(Componente(p->bancoFavorecido));
    rtl::Abort();
  }
  forms::TF_PesquisaGlobal& pesquisa = *frame::F_PesquisaGlobal;
  pesquisa.Query->SetSQL(
      "SELECT /*PRG #6018 */ descricao \"Descrição\", id_tipo_codbar \"Código\"\n"
      "  FROM VELOR_FIN.tipo_codbar\n"
      " WHERE Codigo_Banco = " + std::to_string(favorecido.IsNull() ? 0 : favorecido.AsLargeInt()) +
      " AND descricao like :wordsearch");
  pesquisa.ResultField = 2;
  pesquisa.WordSearch = true;
  const rtl::Variant escolhido = pesquisa.Open();
  if (escolhido.IsNull()) return;
  ui::WriteEntry(linha.FieldByName("ID_TIPO_CODBAR"), escolhido);
  TipoCodBarBoletoExit(Componente(p->tipo));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ApagaCodBarBoletoClick(rtl::Component* Sender) {
  for (const PaginaBoleto* p : PaginasBoleto()) {
    auto* c = dynamic_cast<ui::Control*>(Sender);
    if (!c || !c->Parent()) continue;
    // The clear button sits beside its page's edit.
    auto* edit = dynamic_cast<ui::CustomEdit*>(Componente(p->edit));
    if (!edit || edit->Parent() != c->Parent()) continue;
    edit->SetText("");
    FocaSePuder(edit);
    return;
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::CampoBoletoExit(rtl::Component*) { SetaValorCampoBoleto(false); }

void TF_Titulo_Pagar_Detalhe_Modalidade::Q_GridBeforeInsert(data::DataSet&) { rtl::Abort(); }

void TF_Titulo_Pagar_Detalhe_Modalidade::Q_GridScroll(data::DataSet&) { SetaValorCampoBoleto(false); }

// ---------------------------------------------------------------- the barcode reader

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLeitor() {
  try {
    if (ComPortLeitor->Connected()) ComPortLeitor->Close();
    data::Query& q = *Q_ParametroPerifericos;
    q.Close();
    q.ParamByName("CODIGO_EMPRESA").SetAsInteger(frame::RetornaEmpresaAtual().AsInteger());
    q.ParamByName("ESTACAO").SetAsString(rtl::UpperCase(frame::RetornaNomeEstacao()));
    q.Open();
    if (q.Eof()) return;
    auto texto = [&](const char* c) { return q.FieldByName(c).AsString(); };
    auto inteiro = [&](const char* c) -> std::optional<int64_t> {
      const data::Field& f = q.FieldByName(c);
      if (f.IsNull()) return std::nullopt;
      return f.AsLargeInt();
    };
    ParametroLeitor p;
    p.porta = texto("PORTA_LEITOR");
    p.bitsSegundo = inteiro("BITS_SEGUNDOS_LEITOR");
    p.bitsDados = inteiro("BITS_DADOS_LEITOR");
    const data::Field& parada = q.FieldByName("BITS_PARADA_LEITOR");
    if (!parada.IsNull()) p.bitsParada = rtl::FormatFloat("0.#", parada.AsFloat());
    std::replace(p.bitsParada.begin(), p.bitsParada.end(), ',', '.');
    p.paridade = texto("PARIDADE_LEITOR");
    p.controleFluxo = texto("CONTROLE_FLUXO_LEITOR");
    ComPortLeitor->SetSettings(AplicaParametroLeitor(ComPortLeitor->Settings(), p));
    ComDataPacketLeitor->SetStopString("\r\n");
    ComPortLeitor->Open();
  } catch (const std::exception&) {
    ui::MessageDlg(kMsgLeitorConexao, ui::MsgDlgType::Error, ui::mbOK);
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(rtl::Component*) {
  try {
    if (ComPortLeitor->Connected()) ComPortLeitor->Close();
    ComPortLeitor->ShowSetupDialog();
    if (!ComPortLeitor->Connected()) ComPortLeitor->Open();
  } catch (const std::exception&) {
    // The lamps show whether the port ended up open.
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(rtl::Component*, const std::string& Str) {
  // A scan while the window is not in front would write into a row nobody is looking at.
  if (!Visible() || !MainTable) return;
  const std::string texto = serial::CleanPacket(Str);
  if (texto.empty()) return;
  data::Query& linha = Linha();
  const data::Field& banco = linha.FieldByName("CODIGO_BANCO_MODALIDADE");
  const int64_t codigo = banco.IsNull() ? 0 : banco.AsLargeInt();
  const char* nome = EditDoLeitor(codigo, CodigoDaLinha(), leiaute_pagfor);
  if (!nome) {
    ui::MessageDlg(kMsgLeitorSemBanco, ui::MsgDlgType::Error, ui::mbOK);
    return;
  }
  auto* edit = dynamic_cast<ui::WinControl*>(Componente(nome));
  if (!edit) return;
  edit->SetText(texto);
  // The reader routes by the bank alone: a slip box the row's kind does not use keeps the code
  // unchecked and uncut, and the row gets no slip fields from it.
  if (const PaginaBoleto* p = PaginaDoComponente(edit); p && !CaixaDoTipo(*p)) return;
  // A scanned code is checked and cut as a typed one is when its box is left.
  try {
    RodaSaida(*edit);
  } catch (const rtl::EAbort&) {
    // Its message has been shown; the code stays in the box to be mended.
  }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComLedLeitorChange(rtl::Component* Sender, bool State) {
  for (auto [lampada, rotulo] : kLampadas) {
    if (!Sender || !rtl::SameText(Sender->Name(), lampada)) continue;
    if (auto* l = dynamic_cast<ui::Control*>(Componente(rotulo))) l->SetCaption(State ? kLeitorAtivado : kLeitorDesativado);
    return;
  }
}

}  // namespace modality
