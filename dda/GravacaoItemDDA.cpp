#include "dda/GravacaoItemDDA.h"

#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/ui/Dialogs.h"

namespace dda {

namespace {

// The host's package blocks. Neither commits: the save's one transaction does.
constexpr const char* kBlocoVinculo =
    "BEGIN\n"
    "  VELOR_FIN.PKG_IMPORTACAO_DDA_ITEM.ATUALIZA_TITULO_DDA(p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar,\n"
    "    p_id_importacao_dda => :p_id_importacao_dda, p_codigo_banco => :p_codigo_banco);\n"
    "END;";
constexpr const char* kBlocoDesfaz =
    "BEGIN\n"
    "  VELOR_FIN.PKG_IMPORTACAO_DDA_ITEM.DESFAZER_TITULO_DDA(p_sequencial_titulo_pagar => :p_sequencial_titulo_pagar);\n"
    "END;";
constexpr const char* kExcluiOcorrencia =
    "BEGIN\n"
    "  DELETE FROM VELOR_FIN.HISTORICO_OCORRENCIA WHERE ID_HISTORICO_OCORRENCIA = :id_historico_ocorrencia;\n"
    "END;";
constexpr const char* kInsereOcorrencia =
    "INSERT INTO VELOR_FIN.HISTORICO_OCORRENCIA\n"
    "  (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO,\n"
    "   OBSERVACAO, DATA_CRIACAO)\n"
    "VALUES\n"
    "  (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, SYSDATE, USER, :COMPLEMENTO,\n"
    "   'INTEGRAÇÃO DDA', SYSDATE)";

// The occurrence could not be recorded: the message the person sees, the save abandoned.
struct FalhaOcorrencia {
  std::string mensagem;
};

std::string Canonico(const data::Field& f) {
  if (f.IsNull()) return "";
  const std::string exato = f.ExactText();
  return exato.empty() ? f.Value().AsString() : exato;
}

}  // namespace

rtl::Currency ValorExato(const data::Field& campo) {
  if (campo.IsNull()) return rtl::Currency();
  if (auto c = rtl::Currency::ParseCanonical(campo.ExactText())) return *c;
  return campo.AsCurrency();
}

OcorrenciaDDA OcorrenciaDaDiferenca(rtl::Currency valorAberto, rtl::Currency valorDoc, const TiposOcorrencia& tipos) {
  if (valorAberto > valorDoc) return {tipos.desconto > 0 ? tipos.desconto : 0, valorAberto - valorDoc};
  if (valorAberto < valorDoc) return {tipos.acrescimo > 0 ? tipos.acrescimo : 0, valorDoc - valorAberto};
  return {};
}

std::string TextoDecimalCurto(rtl::Currency valor) {
  std::string t = valor.ToCanonical();
  for (char& c : t)
    if (c == '.') c = rtl::Formats().DecimalSeparator;
  return t;
}

std::optional<rtl::Currency> ValorAbertoTitulo(const std::string& chave) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT velor_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, trunc(sysdate)) Valor");
  q.SQL().Add("  FROM VELOR_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE");
  q.ParamByName("CHAVE").SetAsString(chave);
  q.Open();
  if (q.IsEmpty() || q.FieldByName("VALOR").IsNull()) return std::nullopt;
  return ValorExato(q.FieldByName("VALOR"));
}

bool GravacaoItemDDA::JaAtualizado(const data::DataSet& lista) {
  if (!lista.FieldByName("MODALIDADE_PAGAMENTO_TIT").IsNull()) return true;
  const rtl::Variant salvo = lista.FieldByName("ATUALIZADO").OldValue();
  return !salvo.IsNullOrEmpty() && salvo.AsString() == "1";
}

void GravacaoItemDDA::AntesDeGravar() {
  data::Field& chave = lista_.FieldByName("CHAVE_TIT");
  const rtl::Variant antes = chave.OldValue();
  const bool mudou = antes.IsNullOrEmpty() != chave.IsNull() ||
                     (!chave.IsNull() && antes.AsString() != chave.Value().AsString());
  if (mudou && JaAtualizado(lista_)) {
    ui::MessageDlg(kMsgTituloJaAtualizado, ui::MsgDlgType::Error, ui::mbOK);
    chave.SetValue(antes);
    throw rtl::EAbort();
  }
  ocorrenciaRemovida_.clear();
  if (lista_.FieldByName("ATUALIZADO").AsString() != "1") {
    data::Field& ocorrencia = lista_.FieldByName("ID_HISTORICO_OCORRENCIA");
    if (!ocorrencia.IsNull()) {
      ocorrenciaRemovida_ = Canonico(ocorrencia);
      ocorrencia.Clear();
    }
  }
}

void GravacaoItemDDA::Executa(const char* sql, std::initializer_list<std::pair<const char*, std::string>> parametros) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL(sql);
  for (const auto& [nome, valor] : parametros) q.ParamByName(nome).SetAsString(valor);
  q.ExecSQL();
}

void GravacaoItemDDA::GravaSemEventos(const std::function<void()>& muda) {
  desligada_ = true;
  struct Religa {
    bool& d;
    ~Religa() { d = false; }
  } religa{desligada_};
  try {
    lista_.Edit();
    muda();
    lista_.Post();
  } catch (...) {
    if (lista_.State() != data::DataSetState::Browse) lista_.Cancel();
    throw;
  }
}

void GravacaoItemDDA::RegistraOcorrencia(const TiposOcorrencia& tipos, const std::string& chave) {
  const std::optional<rtl::Currency> aberto = ValorAbertoTitulo(chave);
  if (!aberto) return;
  const OcorrenciaDDA o = OcorrenciaDaDiferenca(*aberto, ValorExato(lista_.FieldByName("VALOR_DOC")), tipos);
  if (o.tipo <= 0) return;
  try {
    const double id = frame::RetornaSequencial("VELOR_FIN.SQ_HISTORICO_OCORRENCIA");
    const std::string idTexto = rtl::Currency::FromDouble(id).ToCanonical();
    Executa(kInsereOcorrencia, {{"ID_HISTORICO_OCORRENCIA", idTexto},
                                {"ID_OCORRENCIA_PAGAR", rtl::Currency::FromDouble(o.tipo).ToCanonical()},
                                {"SEQUENCIAL_TITULO_PAGAR", chave},
                                {"COMPLEMENTO", TextoDecimalCurto(o.diferenca)}});
    GravaSemEventos([&] { lista_.FieldByName("ID_HISTORICO_OCORRENCIA").SetAsString(idTexto); });
    ocorrenciaNova_ = true;
  } catch (const rtl::EAbort&) {
    throw;
  } catch (const std::exception& e) {
    const std::string motivo = dynamic_cast<const rtl::Exception*>(&e) ? static_cast<const rtl::Exception&>(e).Message()
                                                                       : std::string(e.what());
    throw FalhaOcorrencia{"Falha ao processar a Ocorrência para o Título (Chave: " + chave +
                          "). Todo o processo será abortado!\r\nErro: " + motivo};
  }
}

void GravacaoItemDDA::DepoisDeGravar(const TiposOcorrencia& tipos) {
  data::Database* db = lista_.Database();
  data::TransactionGuard tx(db);
  ocorrenciaNova_ = false;
  try {
    const data::Field& chaveCampo = lista_.FieldByName("CHAVE_TIT");
    if (!chaveCampo.IsNull()) {
      const std::string chave = Canonico(chaveCampo);
      if (lista_.FieldByName("ATUALIZADO").AsString() != "1") {
        Executa(kBlocoDesfaz, {{"p_sequencial_titulo_pagar", chave}});
        if (!ocorrenciaRemovida_.empty()) Executa(kExcluiOcorrencia, {{"id_historico_ocorrencia", ocorrenciaRemovida_}});
      } else {
        if (lista_.FieldByName("ID_HISTORICO_OCORRENCIA").IsNull()) RegistraOcorrencia(tipos, chave);
        Executa(kBlocoVinculo, {{"p_sequencial_titulo_pagar", chave},
                                {"p_id_importacao_dda", Canonico(lista_.FieldByName("ID_IMPORTACAO_DDA"))},
                                {"p_codigo_banco", Canonico(lista_.FieldByName("CODIGO_BANCO"))}});
      }
    }
    lista_.ApplyUpdates();
    tx.Commit();
  } catch (const FalhaOcorrencia& f) {
    tx.Rollback();
    ocorrenciaRemovida_.clear();
    lista_.RevertRecord();
    ui::MessageDlg(f.mensagem, ui::MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  } catch (...) {
    tx.Rollback();
    // The occurrence this save recorded went with the rollback: the row must not keep its key.
    if (ocorrenciaNova_) GravaSemEventos([&] { lista_.FieldByName("ID_HISTORICO_OCORRENCIA").Clear(); });
    if (lista_.State() == data::DataSetState::Browse) lista_.Edit();
    throw;
  }
  ocorrenciaRemovida_.clear();
  lista_.CommitUpdates();
}

}  // namespace dda
