/*
 * Saves one edited DDA item together with the binding of its title, in one transaction on the
 * host. AntesDeGravar prepares the row and remembers an occurrence to delete; DepoisDeGravar then
 * locks and reads (Le), compares (Confere), queues the title's writes (EscreveTitulo) and commits
 * them with the item's row (Escreve). A step that cannot go on throws, and the handlers in
 * DepoisDeGravar decide whether the person's edit is kept or dropped after the rollback. The free
 * functions word the refusals and work out the difference between the open value and the bill. The
 * list's current row, the prepared queries and the two occurrence members carry the state between
 * the steps.
 */
#include "dda/GravacaoItemDDA.h"

#include <algorithm>
#include <map>

#include "frame/Campos.h"
#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/Pipeline.h"
#include "platform/data/ServerErrors.h"
#include "platform/data/TransactionGuard.h"
#include "platform/data/UpdateSQL.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Formats.h"
#include "platform/rtl/Strings.h"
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
// Dates and user come from the host's SYSDATE and USER, so a desk's clock has no part in the
// history.
constexpr const char* kInsereOcorrencia =
    "INSERT INTO VELOR_FIN.HISTORICO_OCORRENCIA\n"
    "  (ID_HISTORICO_OCORRENCIA, ID_OCORRENCIA_PAGAR, SEQUENCIAL_TITULO_PAGAR, DATA, USUARIO, COMPLEMENTO,\n"
    "   OBSERVACAO, DATA_CRIACAO)\n"
    "VALUES\n"
    "  (:ID_HISTORICO_OCORRENCIA, :ID_OCORRENCIA_PAGAR, :SEQUENCIAL_TITULO_PAGAR, SYSDATE, USER, :COMPLEMENTO,\n"
    "   'INTEGRAÇÃO DDA', SYSDATE)";

// The item row and the title it binds, locked in this order by every save. The title's lock is
// what the unique constraint of the item's title does not give: an import pre-linking at the same
// time skips a title that a save holds, rather than taking it from under the save.
constexpr const char* kTravaItem =
    "SELECT ATUALIZADO, SEQUENCIAL_TITULO_PAGAR, ID_HISTORICO_OCORRENCIA FROM VELOR_FIN.IMPORTACAO_DDA_ITEM\n"
    " WHERE ID_IMPORTACAO_DDA_ITEM = :ID_IMPORTACAO_DDA_ITEM FOR UPDATE";
constexpr const char* kTravaTitulo =
    "SELECT SEQUENCIAL_TITULO_PAGAR FROM VELOR_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE FOR UPDATE";
// The item itself is left out, so saving it again with the title it already holds is not taken for
// a second binding.
constexpr const char* kOutroItemDoTitulo =
    "SELECT ID_IMPORTACAO_DDA_ITEM FROM VELOR_FIN.IMPORTACAO_DDA_ITEM\n"
    " WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE AND ID_IMPORTACAO_DDA_ITEM <> :ID_IMPORTACAO_DDA_ITEM";

// The item's columns a save writes, which each listing of the item shows.
constexpr const char* kColunasDoItem[] = {"ATUALIZADO", "CHAVE_TIT", "ID_HISTORICO_OCORRENCIA"};

// The occurrence could not be recorded: the message the person sees, the save abandoned.
struct FalhaOcorrencia {
  // The complete text for the dialog. The type has no base class, so a handler for std::exception
  // does not catch it and DepoisDeGravar names it separately.
  std::string mensagem;
};

std::string MsgFalhaOcorrencia(const std::string& chave, const std::string& motivo) {
  return "Falha ao processar a Ocorrência para o Título (Chave: " + chave +
         "). Todo o processo será abortado!\r\nErro: " + motivo;
}

std::string Motivo(const std::exception& e) {
  const auto* erro = dynamic_cast<const rtl::Exception*>(&e);
  return erro ? erro->Message() : std::string(e.what());
}

// The server refuses a second binding of one title (a unique constraint).
bool TituloJaVinculado(const std::exception& e) {
  // 23505 is the SQLSTATE of a unique violation. It does not tell which constraint refused, so
  // DepoisDeGravar also asks whether the row has a title at all.
  const auto* erro = dynamic_cast<const rtl::EDBEngineError*>(&e);
  return erro && erro->SqlState() == "23505";
}

// The layer's word for a connection that went away after a commit was sent, before its answer.
bool CommitSemResposta(const std::exception& e) {
  const auto* erro = dynamic_cast<const rtl::EDBEngineError*>(&e);
  return erro && erro->SqlState() == data::kCommitUnknownState;
}

bool PerdaDaConexao(const std::exception& e) {
  const auto* erro = dynamic_cast<const rtl::EDBEngineError*>(&e);
  return erro && data::ConnectionLostState(erro->SqlState());
}

// A number field as an exact amount; nullopt for null, so that null equals only null.
std::optional<rtl::Currency> Numero(const rtl::Variant& v, const std::string& exato) {
  // The exact text comes first, and the variant's own conversion serves where that text is not
  // canonical. Comparing amounts instead of texts makes 10 and 10.00 equal.
  if (v.IsNullOrEmpty()) return std::nullopt;
  if (auto c = rtl::Currency::ParseCanonical(exato)) return c;
  return v.AsCurrency();
}
std::optional<rtl::Currency> Gravado(const data::Field& f) { return Numero(f.Value(), f.ExactText()); }
// The value as the list read it, before the present edit. Confere sets it against Gravado, the
// value just read under the lock.
std::optional<rtl::Currency> Lido(const data::Field& f) { return Numero(f.OldValue(), f.ExactText(true)); }

// Keys travel to the statements as text, taken from the exact digits where the field has them;
// null becomes an empty text.
std::string Canonico(const data::Field& f) {
  if (f.IsNull()) return "";
  const std::string exato = f.ExactText();
  return exato.empty() ? f.Value().AsString() : exato;
}

}  // namespace

// Each optional part brings its own comma and the value closes the list, so a missing part leaves
// no stray separator. With a number and no due date the brackets hold "Número Pagamento: 5, Valor:
// ...".
std::string DescricaoItemDDA(const data::DataSet& lista, const std::string& identificacao) {
  std::string s = "DDA";
  const data::Field& nome = lista.FieldByName("NOME_FORNECEDOR");
  if (!nome.IsNull()) s += " do Fornecedor \"" + nome.AsString() + "\"";
  const data::Field& vencimento = lista.FieldByName("DATA_VENCIMENTO");
  s += " (";
  if (!identificacao.empty()) s += identificacao + ", ";
  if (!vencimento.IsNull()) s += "Vencimento: " + vencimento.DisplayText() + ", ";
  return s + "Valor: " + lista.FieldByName("VALOR_DOC").DisplayText() + ")";
}

// The texts are copied out of the row at once, because Recusada reverts and rereads that row
// before the message is shown. The payment number gives a name only when it is not blank; the
// item's key gives one in any case.
RecusaDDA RecusaDaLinha(MotivoRecusa motivo, const data::DataSet& lista, const std::string& chave) {
  RecusaDDA r;
  r.motivo = motivo;
  r.chave = chave;
  r.item = DescricaoItemDDA(lista);
  const data::Field& numero = lista.FieldByName("NUMERO_PAGAMENTO");
  if (!numero.IsNull() && !rtl::Trim(numero.AsString()).empty())
    r.porNumero = DescricaoItemDDA(lista, "Número Pagamento: " + rtl::Trim(numero.AsString()));
  r.porChave = DescricaoItemDDA(lista, "Item: " + lista.FieldByName("ID_IMPORTACAO_DDA_ITEM").AsString());
  return r;
}

std::string MsgItemAlteradoOutroUsuario(const std::string& item) {
  return "O " + item +
         " foi alterado por outro usuário depois de listado e não foi gravado! A linha mostra o que está gravado agora. "
         "Por favor, verifique!";
}

std::string MsgItemExcluidoOutroUsuario(const std::string& item) {
  return "O " + item + " foi excluído por outro usuário depois de listado e não foi gravado! Por favor, liste novamente!";
}

std::string MsgTituloVinculadoOutroItem(const std::string& chave, const std::string& item) {
  return "O Título (Chave: " + chave + ") já está vinculado a outro DDA! O " + item +
         " não foi gravado. Por favor, verifique!";
}

std::string NomeDaRecusa(const RecusaDDA& r) {
  if (!r.porNumero.empty()) return r.porNumero;
  return r.porChave.empty() ? r.item : r.porChave;
}

// The reason passed here has no effect on the result: the name depends on the row alone.
std::string NomeDaLinha(const data::DataSet& lista) { return NomeDaRecusa(RecusaDaLinha(MotivoRecusa::Parada, lista)); }

std::string MsgRecusa(const RecusaDDA& r) {
  switch (r.motivo) {
    case MotivoRecusa::ItemAlterado: return MsgItemAlteradoOutroUsuario(NomeDaRecusa(r));
    case MotivoRecusa::ItemExcluido: return MsgItemExcluidoOutroUsuario(NomeDaRecusa(r));
    case MotivoRecusa::TituloVinculado: return MsgTituloVinculadoOutroItem(r.chave, NomeDaRecusa(r));
    case MotivoRecusa::Parada:
    case MotivoRecusa::Incerta: break;
  }
  // A stopped or uncertain save has no sentence of its own, so it is worded as a list of one
  // record.
  return MsgRegistrosNaoGravados({r});
}

namespace {

std::string Acontecido(const RecusaDDA& r) {
  switch (r.motivo) {
    case MotivoRecusa::ItemAlterado:
      return "alterado por outro usuário depois de listado; a linha mostra o que está gravado agora";
    case MotivoRecusa::ItemExcluido: return "excluído por outro usuário depois de listado";
    case MotivoRecusa::TituloVinculado: return "o Título (Chave: " + r.chave + ") já está vinculado a outro DDA";
    case MotivoRecusa::Parada:
    case MotivoRecusa::Incerta: break;
  }
  const std::string parou = r.motivo == MotivoRecusa::Incerta
                                ? "a operação parou neste registro, que pode ter sido gravado ou não: liste novamente para ver"
                                : "a operação parou neste registro, que não foi gravado";
  // With seguintes at 3 the text goes on with "os 3 registros seguintes também não foram
  // gravados"; at 1 it uses the singular, and at 0 it ends here.
  if (r.seguintes <= 0) return parou;
  return parou + "; " +
         (r.seguintes == 1 ? std::string("o registro seguinte também não foi gravado")
                           : "os " + std::to_string(r.seguintes) + " registros seguintes também não foram gravados");
}

}  // namespace

std::string MsgRegistrosNaoGravados(const std::vector<RecusaDDA>& recusas) {
  auto porNumero = [](const RecusaDDA& r) { return r.porNumero.empty() ? r.porChave : r.porNumero; };
  std::map<std::string, int> vezes;
  // Names are counted over the whole list before a line is written, so the first of two equal
  // names also gets its item's key, not just the second.
  for (const RecusaDDA& r : recusas) ++vezes[porNumero(r)];
  // One uncertain record is enough to change the heading for the whole list, since "not saved"
  // could then be untrue.
  const bool incerta =
      std::any_of(recusas.begin(), recusas.end(), [](const RecusaDDA& r) { return r.motivo == MotivoRecusa::Incerta; });
  std::string s = incerta ? kMsgRegistrosNaoConfirmados : kMsgRegistrosNaoGravados;
  for (const RecusaDDA& r : recusas) {
    // Two bills of one number (the same bill in two files) are told apart by their items.
    const std::string nome = vezes[porNumero(r)] > 1 ? r.porChave : porNumero(r);
    s += "\r\n" + (nome.empty() ? r.item : nome) + ": " + Acontecido(r);
  }
  return s;
}

// Null counts as zero here, unlike in Numero. Where a missing amount must not look like zero, the
// caller tests for it first, as ValorAberto does.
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

// Swaps the point for the decimal separator in force and adds no other formatting.
std::string TextoDecimalCurto(rtl::Currency valor) {
  std::string t = valor.ToCanonical();
  for (char& c : t)
    if (c == '.') c = rtl::Formats().DecimalSeparator;
  return t;
}

namespace {

constexpr const char* kSequenciaOcorrencia = "VELOR_FIN.SQ_HISTORICO_OCORRENCIA";

constexpr const char* kValorAberto =
    "SELECT velor_fin.pkg_titulo_pagar.valor_aberto(t.sequencial_titulo_pagar, trunc(sysdate)) Valor\n"
    "  FROM VELOR_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :CHAVE";

// No row and a null value both mean that the open value is unknown. Read as zero, it would turn
// the bill's whole amount into an addition.
std::optional<rtl::Currency> ValorAberto(const data::Query& q) {
  if (q.IsEmpty() || q.FieldByName("VALOR").IsNull()) return std::nullopt;
  return ValorExato(q.FieldByName("VALOR"));
}

}  // namespace

std::optional<rtl::Currency> ValorAbertoTitulo(const std::string& chave) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL(kValorAberto);
  q.ParamByName("CHAVE").SetAsString(chave);
  q.Open();
  return ValorAberto(q);
}

// The answer holds for the moment of the query, as no lock is taken. The save asks the same
// question again under the title's lock.
bool TituloDeOutroItem(const std::string& chave, const std::string& item) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL(kOutroItemDoTitulo);
  q.ParamByName("CHAVE").SetAsString(chave);
  q.ParamByName("ID_IMPORTACAO_DDA_ITEM").SetAsString(item);
  q.Open();
  return !q.IsEmpty();
}

// The statements get their text once and are reused by each save, which sets just the parameters.
// A query that the present save did not open may still hold rows of an earlier one, so the flags
// must be tested before its result is read.
struct GravacaoItemDDA::Consultas {
  data::Query item, titulo, outro, aberto, sequencial, insere, vinculo, desfaz, exclui;
  bool comTitulo = false;  // the last reading locked a title
  bool comAberto = false;  // and read its open value
  std::optional<std::string> semSequencial;  // why the occurrence key could not be taken

  Consultas() {
    const std::pair<data::Query*, std::string> textos[] = {
        {&item, kTravaItem},
        {&titulo, kTravaTitulo},
        {&outro, kOutroItemDoTitulo},
        {&aberto, kValorAberto},
        {&sequencial, frame::TextoSequencial(kSequenciaOcorrencia)},
        {&insere, kInsereOcorrencia},
        {&vinculo, kBlocoVinculo},
        {&desfaz, kBlocoDesfaz},
        {&exclui, kExcluiOcorrencia},
    };
    for (const auto& [q, texto] : textos) {
      q->SetDatabaseName("Data_Base");
      q->SetSQL(texto);
    }
  }
};

GravacaoItemDDA::GravacaoItemDDA(data::Query& lista) : lista_(lista), q_(std::make_unique<Consultas>()) {}
// Defined here because destroying the unique_ptr needs the complete Consultas type.
GravacaoItemDDA::~GravacaoItemDDA() = default;

// A payment modality on the title is enough; otherwise the mark counts as it was when listed. The
// old value is used so that marking the row in the present edit does not block the choice of its
// title.
bool GravacaoItemDDA::JaAtualizado(const data::DataSet& lista) {
  if (!lista.FieldByName("MODALIDADE_PAGAMENTO_TIT").IsNull()) return true;
  const rtl::Variant salvo = lista.FieldByName("ATUALIZADO").OldValue();
  return !salvo.IsNullOrEmpty() && salvo.AsString() == "1";
}

void GravacaoItemDDA::AntesDeGravar() {
  data::Field& chave = lista_.FieldByName("CHAVE_TIT");
  const rtl::Variant antes = chave.OldValue();
  // Null is compared apart from the text, so setting a first title and clearing an existing one
  // both count as changes.
  const bool mudou = antes.IsNullOrEmpty() != chave.IsNull() ||
                     (!chave.IsNull() && antes.AsString() != chave.Value().AsString());
  if (mudou && JaAtualizado(lista_)) {
    ui::MessageDlg(kMsgTituloJaAtualizado, ui::MsgDlgType::Error, ui::mbOK);
    // The former title goes back before the abort, so the row does not go on showing the refused
    // one.
    chave.SetValue(antes);
    throw rtl::EAbort();
  }
  ocorrenciaRemovida_.clear();
  // A row that is not marked keeps no occurrence. Its key is set aside before the field is
  // cleared, because EscreveTitulo needs it later to delete the record.
  if (lista_.FieldByName("ATUALIZADO").AsString() != "1") {
    data::Field& ocorrencia = lista_.FieldByName("ID_HISTORICO_OCORRENCIA");
    if (!ocorrencia.IsNull()) {
      ocorrenciaRemovida_ = Canonico(ocorrencia);
      ocorrencia.Clear();
    }
  }
}

// Changes the list's row on the save's own behalf, with desligada_ raised for as long as the edit
// runs. Religa sets it to false, not to its former value, so these calls must not be nested.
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
    // A half-made edit is cancelled before the exception goes on, so the list is not left in an
    // editing state by a change the person did not make.
    if (lista_.State() != data::DataSetState::Browse) lista_.Cancel();
    throw;
  }
}

// Queues the locks and reads, then sends them together: no answer exists before Run, so what to
// read is decided from the list's row alone. The item comes before the title, the order that all
// saves share.
void GravacaoItemDDA::Le(data::Pipeline& p, const TiposOcorrencia& tipos) {
  Consultas& q = *q_;
  const std::string id = Canonico(lista_.FieldByName("ID_IMPORTACAO_DDA_ITEM"));
  q.item.ParamByName("ID_IMPORTACAO_DDA_ITEM").SetAsString(id);
  p.Open(q.item);
  const data::Field& chave = lista_.FieldByName("CHAVE_TIT");
  q.comTitulo = !chave.IsNull();
  if (q.comTitulo) {
    q.titulo.ParamByName("CHAVE").SetAsString(Canonico(chave));
    p.Open(q.titulo);
    // Read after the title's lock: a binding another desk committed meanwhile is seen here.
    q.outro.ParamByName("CHAVE").SetAsString(Canonico(chave));
    q.outro.ParamByName("ID_IMPORTACAO_DDA_ITEM").SetAsString(id);
    p.Open(q.outro);
  }
  // An occurrence is possible only for a marked row that has a title and no occurrence yet;
  // otherwise the open value is not asked for.
  q.comAberto = q.comTitulo && lista_.FieldByName("ATUALIZADO").AsString() == "1" &&
                lista_.FieldByName("ID_HISTORICO_OCORRENCIA").IsNull();
  if (q.comAberto) {
    q.aberto.ParamByName("CHAVE").SetAsString(Canonico(chave));
    p.Open(q.aberto);
    // Taken before the open value is known, so that the save waits on one answer fewer; a key not used is a gap in the
    // sequence, as a rolled-back save leaves one.
    if (tipos.desconto > 0 || tipos.acrescimo > 0) p.Open(q.sequencial);
  }
  q.semSequencial.reset();
  try {
    p.Run();
  } catch (const rtl::EDBEngineError& e) {
    // Last in the queue, so all before it stands: the failure counts only when an occurrence is due.
    if (p.Failed() != &q.sequencial || data::ConnectionLostState(e.SqlState())) throw;
    // The reason is kept instead of thrown. RegistraOcorrencia raises it if the two values turn
    // out to differ; with equal values no key is needed and the save goes on.
    q.semSequencial = frame::MotivoFalhaSequencial(kSequenciaOcorrencia, e);
  }
}

// Reads the answers of Le, so it has to follow it, and nothing has been written when it throws. If
// the list showed title 10 and another desk stored 12, the save is refused even when this edit
// also chose 12, because the comparison is with the value listed.
void GravacaoItemDDA::Confere() {
  const data::Query& item = q_->item;
  if (item.IsEmpty()) throw RecusaDaLinha(MotivoRecusa::ItemExcluido, lista_);
  // What the list read of the row, before this edit, against what is stored now.
  const bool igual = Gravado(item.FieldByName("ATUALIZADO")) == Lido(lista_.FieldByName("ATUALIZADO")) &&
                     Gravado(item.FieldByName("SEQUENCIAL_TITULO_PAGAR")) == Lido(lista_.FieldByName("CHAVE_TIT")) &&
                     Gravado(item.FieldByName("ID_HISTORICO_OCORRENCIA")) ==
                         Lido(lista_.FieldByName("ID_HISTORICO_OCORRENCIA"));
  if (!igual) throw RecusaDaLinha(MotivoRecusa::ItemAlterado, lista_);
  if (q_->comTitulo && !q_->outro.IsEmpty())
    throw RecusaDaLinha(MotivoRecusa::TituloVinculado, lista_, Canonico(lista_.FieldByName("CHAVE_TIT")));
}

// Runs the list's own query, with its parameters, narrowed to this item, so the row gets the same
// columns as a new listing. If the item no longer comes out of that query, the row stays as it was
// after the revert.
void GravacaoItemDDA::MostraGravado() {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SetSQL("SELECT * FROM (\n" + lista_.SQL().Text() + "\n) X WHERE X.ID_IMPORTACAO_DDA_ITEM = :ID_ITEM_GRAVADO");
  q.Params().AssignValues(lista_.Params());
  q.ParamByName("ID_ITEM_GRAVADO").SetAsString(Canonico(lista_.FieldByName("ID_IMPORTACAO_DDA_ITEM")));
  q.Open();
  if (!q.IsEmpty()) lista_.RefreshRecordByName(q);
}

// One item can stand in several rows of the list. Starting from the current row, the range grows
// both ways while the key is the same: with the item in rows 4 to 6 and the cursor on 5, rows 4
// and 6 are brought up to date.
void GravacaoItemDDA::OutrasLinhasAcompanham() {
  data::Query& l = lista_;
  const int aqui = l.RecNo();
  if (aqui < 1) return;
  const int idCampo = l.FieldByName("ID_IMPORTACAO_DDA_ITEM").Index();
  const std::string id = l.FieldByName("ID_IMPORTACAO_DDA_ITEM").AsString();
  // The list is in the item's order, so its listings stand together.
  auto doItem = [&](int n) { return n >= 1 && n <= l.RecordCount() && l.ValueAt(n, idCampo).AsString() == id; };
  int de = aqui, ate = aqui;
  while (doItem(de - 1)) --de;
  while (doItem(ate + 1)) ++ate;
  if (de == ate) return;
  data::MemDataSet gravado;
  std::vector<rtl::Variant> valores;
  for (const char* c : kColunasDoItem) {
    const data::Field& f = l.FieldByName(c);
    gravado.AddColumn(c, f.DataType(), f.Size());
    valores.push_back(f.Value());
  }
  gravado.AddRecord(std::move(valores));
  gravado.Open();
  l.DisableControls();
  // Returns to the starting row before the controls are switched on again, even after an
  // exception, so the screen does not show the walk.
  struct Volta {
    data::Query& l;
    int aqui;
    ~Volta() {
      l.SetRecNo(aqui);
      l.EnableControls();
    }
  } volta{l, aqui};
  for (int n = de; n <= ate; ++n) {
    if (n == aqui) continue;
    l.SetRecNo(n);
    // A row with changes still pending is passed over, so they are not overwritten.
    if (l.UpdateStatus() == data::UpdateStatus::Unmodified) l.RefreshRecordByName(gravado);
  }
}

// Queues the occurrence for a difference between the open value and the bill. It ends without one
// when no open value was read, when the values are equal or when the type for that direction is
// not set up.
void GravacaoItemDDA::RegistraOcorrencia(data::Pipeline& p, const TiposOcorrencia& tipos, const std::string& chave) {
  if (!q_->comAberto) return;
  const std::optional<rtl::Currency> aberto = ValorAberto(q_->aberto);
  if (!aberto) return;
  const OcorrenciaDDA o = OcorrenciaDaDiferenca(*aberto, ValorExato(lista_.FieldByName("VALOR_DOC")), tipos);
  if (o.tipo <= 0) return;
  if (q_->semSequencial) throw FalhaOcorrencia{MsgFalhaOcorrencia(chave, *q_->semSequencial)};
  const std::string idTexto =
      rtl::Currency::FromDouble(q_->sequencial.FieldByName("SEQUENCIAL").AsFloat()).ToCanonical();
  data::Query& insere = q_->insere;
  insere.ParamByName("ID_HISTORICO_OCORRENCIA").SetAsString(idTexto);
  insere.ParamByName("ID_OCORRENCIA_PAGAR").SetAsString(rtl::Currency::FromDouble(o.tipo).ToCanonical());
  insere.ParamByName("SEQUENCIAL_TITULO_PAGAR").SetAsString(chave);
  insere.ParamByName("COMPLEMENTO").SetAsString(TextoDecimalCurto(o.diferenca));
  try {
    // The key goes into the list's row before Escreve takes the update's parameters from it, so
    // the item is stored pointing to its occurrence.
    GravaSemEventos([&] { lista_.FieldByName("ID_HISTORICO_OCORRENCIA").SetAsString(idTexto); });
  } catch (const rtl::EAbort&) {
    // An abort passes unchanged instead of becoming an occurrence message.
    throw;
  } catch (const std::exception& e) {
    throw FalhaOcorrencia{MsgFalhaOcorrencia(chave, Motivo(e))};
  }
  // Raised as soon as the row holds the key and before the insert is queued, so a failure from
  // here on lets Desfaz take the key out again.
  ocorrenciaNova_ = true;
  p.ExecSQL(insere);
}

// Without a title nothing is queued. An unmarked row undoes the title's data and then deletes the
// occurrence set aside by AntesDeGravar; a marked one records a new occurrence if it has none,
// then binds the title.
void GravacaoItemDDA::EscreveTitulo(data::Pipeline& p, const TiposOcorrencia& tipos) {
  const data::Field& chaveCampo = lista_.FieldByName("CHAVE_TIT");
  if (chaveCampo.IsNull()) return;
  const std::string chave = Canonico(chaveCampo);
  Consultas& q = *q_;
  if (lista_.FieldByName("ATUALIZADO").AsString() != "1") {
    q.desfaz.ParamByName("p_sequencial_titulo_pagar").SetAsString(chave);
    p.ExecSQL(q.desfaz);
    if (ocorrenciaRemovida_.empty()) return;
    q.exclui.ParamByName("id_historico_ocorrencia").SetAsString(ocorrenciaRemovida_);
    p.ExecSQL(q.exclui);
    return;
  }
  if (lista_.FieldByName("ID_HISTORICO_OCORRENCIA").IsNull()) RegistraOcorrencia(p, tipos, chave);
  q.vinculo.ParamByName("p_sequencial_titulo_pagar").SetAsString(chave);
  q.vinculo.ParamByName("p_id_importacao_dda").SetAsString(Canonico(lista_.FieldByName("ID_IMPORTACAO_DDA")));
  q.vinculo.ParamByName("p_codigo_banco").SetAsString(Canonico(lista_.FieldByName("CODIGO_BANCO")));
  p.ExecSQL(q.vinculo);
}

void GravacaoItemDDA::Escreve(data::Pipeline& p, data::TransactionGuard& tx) {
  data::UpdateSQL* upd = lista_.UpdateObject();
  // The short way needs the current row to be the one pending change, a plain modification with
  // its own SQL and no OnUpdateRecord handler that would have to be called.
  const bool soEsta = upd && !lista_.OnUpdateRecord && lista_.PendingCount() == 1 &&
                      lista_.UpdateStatus() == data::UpdateStatus::Modified &&
                      upd->Query(data::UpdateKind::Modify).HasStatements();
  if (!soEsta) {
    // The queued title writes have to reach the host before ApplyUpdates sends the item's row, and
    // the commit comes after both.
    p.Run();
    lista_.ApplyUpdates();
    tx.Commit();
    return;
  }
  // The item's row is locked by this save and was found: its update writes that one row, so it rides with the commit
  // instead of waiting for its count first.
  upd->SetParams(data::UpdateKind::Modify);
  p.ExecSQL(upd->Query(data::UpdateKind::Modify));
  tx.CommitWith(p);
}

// True when the answer to the commit was lost: the row may be stored or not, which is the case
// MotivoRecusa::Incerta puts into words.
bool GravacaoItemDDA::TalvezGravada(const std::exception& e) const { return CommitSemResposta(e); }

// Keeps the person's edit and opens the row again for another try, whereas Descarta gives the edit
// up.
void GravacaoItemDDA::Desfaz(data::TransactionGuard& tx) {
  tx.Rollback();
  // The occurrence this save recorded went with the rollback: the row must not keep its key.
  if (ocorrenciaNova_) GravaSemEventos([&] { lista_.FieldByName("ID_HISTORICO_OCORRENCIA").Clear(); });
  if (lista_.State() == data::DataSetState::Browse) lista_.Edit();
}

// Takes the row back to its listed values and forgets the occurrence set aside, so a later save
// does not delete it.
void GravacaoItemDDA::Descarta(data::TransactionGuard& tx) {
  tx.Rollback();
  ocorrenciaRemovida_.clear();
  lista_.RevertRecord();
}

// The rollback and revert come first, then the stored values are shown in this row and in the
// item's other rows, and the refusal is told last. In a batch it is thrown for the caller to
// collect, with no dialog for each row.
void GravacaoItemDDA::Recusada(data::TransactionGuard& tx, const RecusaDDA& recusa) {
  Descarta(tx);
  MostraGravado();
  OutrasLinhasAcompanham();
  if (emLote_) throw recusa;
  frame::Recusa(MsgRecusa(recusa), ui::MsgDlgType::Warning);
}

// Does not look at emLote_, unlike Recusada, so a batch gets this message as well.
void GravacaoItemDDA::FalhaNaOcorrencia(data::TransactionGuard& tx, const std::string& mensagem) {
  Descarta(tx);
  frame::Recusa(mensagem, ui::MsgDlgType::Error);
}

void GravacaoItemDDA::DepoisDeGravar(const TiposOcorrencia& tipos) {
  data::Database* db = lista_.Database();
  if (!db) throw rtl::EDatabaseError("Database '" + lista_.DatabaseName() + "' not found");
  // Two round trips: the transaction's start with the locks and reads, then the writes with the commit.
  data::Pipeline p(*db);
  data::TransactionGuard tx(db, p);
  // A flag left from an earlier save would make Desfaz clear an occurrence that is really stored.
  ocorrenciaNova_ = false;
  try {
    // The order matters: Confere needs the answers of Le, and EscreveTitulo may queue writes only
    // once the row has passed the comparison.
    Le(p, tipos);
    Confere();
    EscreveTitulo(p, tipos);
    Escreve(p, tx);
  } catch (const FalhaOcorrencia& f) {
    FalhaNaOcorrencia(tx, f.mensagem);
  } catch (const RecusaDDA& r) {
    Recusada(tx, r);
  } catch (const std::exception& e) {
    // A lost connection is told as such, whichever statement it stopped: no failure of the occurrence.
    if (p.Failed() == &q_->insere && !PerdaDaConexao(e))
      FalhaNaOcorrencia(tx, MsgFalhaOcorrencia(Canonico(lista_.FieldByName("CHAVE_TIT")), Motivo(e)));
    // A binding another path made while this save ran, which only the constraint saw.
    if (!TituloJaVinculado(e) || lista_.FieldByName("CHAVE_TIT").IsNull()) {
      // Any other failure keeps the edit in the row and goes on to the caller unchanged, so
      // TalvezGravada can still examine it.
      Desfaz(tx);
      throw;
    }
    // Gives the same refusal as Confere would have given, had the other binding been visible when
    // it looked.
    Recusada(tx, RecusaDaLinha(MotivoRecusa::TituloVinculado, lista_, Canonico(lista_.FieldByName("CHAVE_TIT"))));
  } catch (...) {
    Desfaz(tx);
    throw;
  }
  // After the commit the list's pending change becomes its stored state, and then the item's other
  // rows take over the saved columns.
  ocorrenciaRemovida_.clear();
  lista_.CommitUpdates();
  OutrasLinhasAcompanham();
}

}  // namespace dda
