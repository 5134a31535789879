#pragma once
// What every save of a DDA item does, in one place: the list's before-save and after-save events
// call it. A ticked item with a title gets the discount or surcharge occurrence for the difference
// between the title's open value and the bill's value and is bound to its title by the host; an
// unticked one loses its occurrence and its binding; then the item row is written. All of it is one
// transaction: a failure anywhere leaves the database as it was before the save.
//
// Several desks save items at once. A save decides on what is stored, not on what its list read: it
// locks the item row and then the title it binds (always in that order, so desks never deadlock),
// reads them again, and refuses when another desk changed the item since the list read it or bound
// the title to another item; the row then shows what is stored and nothing is written.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Query.h"
#include "platform/rtl/Currency.h"

namespace data {
class Pipeline;
class TransactionGuard;
}  // namespace data

namespace dda {

inline constexpr const char* kMsgTituloJaAtualizado =
    "Não é possível alterar o título porque já foi atualizado! Por favor, desmarque a opção Atualizar e repita a "
    "operação!";

// The occurrence types of the DDA parameters; a type not greater than 0 records none.
struct TiposOcorrencia {
  double desconto = 0;
  double acrescimo = 0;
};

// The occurrence that the difference between a title's open value and a bill's value calls for.
struct OcorrenciaDDA {
  double tipo = 0;           // 0: none
  rtl::Currency diferenca;   // always positive
};
OcorrenciaDDA OcorrenciaDaDiferenca(rtl::Currency valorAberto, rtl::Currency valorDoc, const TiposOcorrencia& tipos);

// An amount in its shortest decimal form with the workstation's decimal separator and no thousands
// separator: "0,1", "5", "12,35".
std::string TextoDecimalCurto(rtl::Currency valor);

// "O DDA do Fornecedor "NAME" (Vencimento: dd/mm/yyyy, Valor: 1.234,56)": the item of the list's
// current row as the person finds it in the grid; an identification given ("Número Pagamento: 123")
// opens the parenthesis.
std::string DescricaoItemDDA(const data::DataSet& lista, const std::string& identificacao = "");
std::string MsgItemAlteradoOutroUsuario(const std::string& item);
std::string MsgItemExcluidoOutroUsuario(const std::string& item);
std::string MsgTituloVinculadoOutroItem(const std::string& chave, const std::string& item);

// Why a row of a run over many rows was not saved: another desk's work, or the run stopped there;
// Incerta: it stopped there after the row's commit was sent, and its answer never came, so the row
// may have been saved.
enum class MotivoRecusa { ItemAlterado, ItemExcluido, TituloVinculado, Parada, Incerta };
// A save refused because of another desk: what stopped it, the title it wanted, the item as
// DescricaoItemDDA names it. A batch catches it to go on with the next row or title. The summary
// at the end of a run names the row by its bill's payment number, or by the item's key where the
// bill has none or another row of the summary has the same (porNumero, porChave; "": by item).
// A run's stop (Parada, Incerta) tells in `seguintes` how many rows after this one it did not reach.
struct RecusaDDA {
  MotivoRecusa motivo = MotivoRecusa::Parada;
  std::string chave{};
  std::string item{};
  std::string porNumero{}, porChave{};
  int seguintes = 0;
};
// The refusal of the list's current row.
RecusaDDA RecusaDaLinha(MotivoRecusa motivo, const data::DataSet& lista, const std::string& chave = "");
// The row as a message of one row names it: as the summary does, by the bill's payment number or,
// without one, by the item.
std::string NomeDaRecusa(const RecusaDDA& r);
std::string NomeDaLinha(const data::DataSet& lista);
// The message of one refused save.
std::string MsgRecusa(const RecusaDDA& r);
// The one message at the end of a run over many rows: this heading, then a line for each row it
// left, naming the row and what became of it.
inline constexpr const char* kMsgRegistrosNaoGravados =
    "Os registros abaixo não foram gravados! Cada linha diz o que aconteceu com o registro. Por favor, verifique!";
// The heading instead, when a row among them may have been saved.
inline constexpr const char* kMsgRegistrosNaoConfirmados =
    "A gravação dos registros abaixo não foi confirmada! Cada linha diz o que aconteceu com o registro. Por favor, "
    "verifique!";
std::string MsgRegistrosNaoGravados(const std::vector<RecusaDDA>& recusas);

// The title's open value as of today; nullopt when there is no such title.
std::optional<rtl::Currency> ValorAbertoTitulo(const std::string& chave);

// Whether another DDA item than item (its ID_IMPORTACAO_DDA_ITEM) points to the title.
bool TituloDeOutroItem(const std::string& chave, const std::string& item);

// An exact amount of a numeric field (0 when null).
rtl::Currency ValorExato(const data::Field& campo);

class GravacaoItemDDA {
 public:
  explicit GravacaoItemDDA(data::Query& lista);
  ~GravacaoItemDDA();

  // False while the pipeline saves the row itself (the occurrence key): the events stay out.
  bool Ligada() const { return !desligada_; }
  // While on, a save that another desk's work refuses shows no message: it raises RecusaDDA (the
  // row already shows what is stored) for the run over many rows to carry on and report at its end.
  void EmLote(bool emLote) { emLote_ = emLote; }
  bool EmLote() const { return emLote_; }

  // Before the row is written: a key change of an already updated title is refused (the key goes
  // back, the row stays in edit); an unticked row gives up its occurrence.
  void AntesDeGravar();
  // After the row is posted into the list's cache: the occurrence, the host's binding or its undo and
  // the item's update, committed together.
  void DepoisDeGravar(const TiposOcorrencia& tipos);

  // Whether the save that raised `e` may have been committed: the layer says its commit was sent and its answer never
  // came. A connection lost before the commit went saved nothing.
  bool TalvezGravada(const std::exception& e) const;

  // Whether the row counts as updated: its title shows a payment modality, or it was saved ticked.
  static bool JaAtualizado(const data::DataSet& lista);

 private:
  // The statements of a save, kept from one save to the next.
  struct Consultas;
  // What the save decides on, read under its locks: the item and the title it binds locked, and for a row to be ticked
  // without an occurrence the title's open value and an occurrence key. Sent together with the transaction's start.
  void Le(data::Pipeline& p, const TiposOcorrencia& tipos);
  // Refuses what another desk made of the item or its title since the list read the row.
  void Confere();
  // The current row as the database holds it now (after a refused save).
  void MostraGravado();
  // The item's other listings (its title paid by several modality rows) show what the save left of
  // the item, as stored: a later save of one of them is no refusal against this one.
  void OutrasLinhasAcompanham();
  // A failed save: rolled back, the row left in edit with the person's change.
  void Desfaz(data::TransactionGuard& tx);
  // A save given up: rolled back, the row's edit and the occurrence it gave up dropped.
  void Descarta(data::TransactionGuard& tx);
  // A refused save: rolled back, the row shown as stored, the message; a silent abort.
  [[noreturn]] void Recusada(data::TransactionGuard& tx, const RecusaDDA& recusa);
  // The occurrence could not be recorded: rolled back, the row shows its saved state, the message.
  [[noreturn]] void FalhaNaOcorrencia(data::TransactionGuard& tx, const std::string& mensagem);
  // The occurrence for the difference, when one is due: the row takes its key and its insert is queued.
  void RegistraOcorrencia(data::Pipeline& p, const TiposOcorrencia& tipos, const std::string& chave);
  // The host's binding or its undo, and the occurrence an unticked row gave up.
  void EscreveTitulo(data::Pipeline& p, const TiposOcorrencia& tipos);
  // The item's update and the commit.
  void Escreve(data::Pipeline& p, data::TransactionGuard& tx);
  // Posts a change of the row with the list's save events kept out.
  void GravaSemEventos(const std::function<void()>& muda);

  data::Query& lista_;
  std::unique_ptr<Consultas> q_;
  std::string ocorrenciaRemovida_;  // the occurrence an unticked row gave up; "" for none
  bool desligada_ = false;
  bool emLote_ = false;
  bool ocorrenciaNova_ = false;  // this save recorded the row's occurrence
};

}  // namespace dda
