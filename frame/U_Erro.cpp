#include "frame/U_Erro.h"

#include <memory>

#include "frame/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/forms/StoredForm.h"

namespace frame {

rtl::Guarded<TF_Erro> F_Erro;

namespace {

const char* const kSqlMensagem = "select velor.pkg_erro.mensagem_erro(:1) mensagem from dual";
const char* const kBlocoGrava =
    "BEGIN"
    "  VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
    "END;";
const char* const kBlocoZera =
    "BEGIN"
    "  VELOR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
    "  DELETE VELOR_FIS.INCONSISTENCIA_CONTABILIZACAO;"
    "END;";

void Executa(const char* bloco) {
  auto q = std::make_unique<data::Query>();
  q->SetDatabaseName("Data_Base");
  q->SQL().SetText(bloco);
  q->ExecSQL();
}

// Runs while the dialog is up, so an error raised meanwhile does not re-enter it.
class Mostrando {
 public:
  explicit Mostrando(bool& flag) : flag_(flag) { flag_ = true; }
  ~Mostrando() { flag_ = false; }
  Mostrando(const Mostrando&) = delete;
  Mostrando& operator=(const Mostrando&) = delete;

 private:
  bool& flag_;
};

// The text as the host's error package lays it out: the server's severity word gone, after "Erro: ".
// Used when the package cannot be reached, so that an error reads the same either way.
std::string ComoOPacoteDeErros(const std::string& texto) {
  const char* const brancos = " \t\r\n";
  const size_t de = texto.find_first_not_of(brancos);
  std::string corpo = de == std::string::npos ? "" : texto.substr(de, texto.find_last_not_of(brancos) - de + 1);
  for (const char* gravidade : {"ERROR:", "ERRO:", "FATAL:", "PANIC:"}) {
    if (corpo.rfind(gravidade, 0) != 0) continue;
    const size_t resto = corpo.find_first_not_of(" \t", std::string(gravidade).size());
    corpo = resto == std::string::npos ? "" : corpo.substr(resto);
    break;
  }
  return "Erro: " + corpo;
}

void MensagemSimples(const std::string& texto) noexcept {
  try {
    ui::MessageDlg(texto, ui::MsgDlgType::Error, ui::mbOK);
  } catch (...) {
    ui::ReportUnhandled(std::current_exception());
  }
}

}  // namespace

TF_Erro::TF_Erro(rtl::Component* owner) : ui::Form(owner) { stored_forms::U_Erro::Load(*this); }

void TF_Erro::Translate(rtl::Component*, const rtl::Exception& E) noexcept {
  const std::string texto = E.Message();
  // The server's own words stay at hand; what the user reads is the layer's message for them.
  const std::string tecnica = E.Details().empty() ? texto : E.Details();
  if (mostrando_) {
    MensagemSimples(texto);
    return;
  }
  try {
    if (texto.find("CTB_ONLINE") != std::string::npos || tecnica.find("CTB_ONLINE") != std::string::npos)
      TrataContabilizacao(texto, tecnica);
    else
      MostraErro(texto, tecnica);
  } catch (...) {
    // The dialog itself failed (its window, the presenter): the raw text still reaches the user.
    MensagemSimples(texto);
  }
}

void TF_Erro::MostraErro(const std::string& texto, const std::string& tecnica) {
  sMensagemTecnica = tecnica;
  std::string mensagem;
  try {
    auto q = std::make_unique<data::Query>();
    q->SetDatabaseName("Data_Base");
    q->SQL().SetText(kSqlMensagem);
    q->ParamByName("1").SetAsString(texto);
    q->Open();
    mensagem = q->FieldByName("mensagem").AsString();
  } catch (...) {
    // The host's error package cannot be reached (often the very cause of the error).
    mensagem = ComoOPacoteDeErros(texto);
  }
  Memo1->SetText(mensagem);
  Mostrando guard(mostrando_);
  ShowModal();
}

void TF_Erro::TrataContabilizacao(const std::string& texto, const std::string& tecnica) {
  bool falhou = false;
  bool temLinhas = false;
  try {
    Executa(kBlocoGrava);
    ui::App().CreateForm(F_ProcessarContabilizacaoInconsistencia);
    TF_ProcessarContabilizacaoInconsistencia* w = F_ProcessarContabilizacaoInconsistencia.get();
    w->Q_Inconsistencia->Close();
    w->Q_Inconsistencia->Open();
    temLinhas = !w->Q_Inconsistencia->IsEmpty();
    if (temLinhas) w->ShowModal();
  } catch (...) {
    falhou = true;
  }
  if (TF_ProcessarContabilizacaoInconsistencia* w = F_ProcessarContabilizacaoInconsistencia.get()) {
    F_ProcessarContabilizacaoInconsistencia.reset();
    w->Release();
  }
  try {
    Executa(kBlocoZera);
  } catch (...) {
    falhou = true;
  }
  // Without a list to show (nothing recorded, or the list failed) the user still learns that the
  // operation failed.
  if (falhou || !temLinhas) MostraErro(texto, tecnica);
}

void TF_Erro::SpeedButton1Click(rtl::Component*) {
  if (Modal())
    SetModalResult(ui::mrOk);
  else
    Close();
}

std::string TF_Erro::InformacoesTecnicas() const {
  const char* const crlf = "\r\n";
  return std::string("****** Mensagem Exibida ******") + crlf + Memo1->Text() + crlf + crlf +
         "****** Mensagem Técnica ******" + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click(rtl::Component*) { ui::Clipboard().SetAsText(InformacoesTecnicas()); }

}  // namespace frame
