/*
 * Copies the bank-slip layout rows of one bank to another, for the barcode, the typed line or
 * both. The OK button validates the destination, settles which kinds to copy, reads the source
 * rows into memory and asks before replacing existing ones. Only then does it open a transaction
 * that deletes and inserts. Rows whose piece does not lie inside the code of their kind are left
 * out and named to the clerk. Every refusal ends in EAbort, so no step after it runs.
 */
#include "bank/U_BancoCopiaConfigBoleto.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "bank/LeiauteBoleto.h"
#include "forms/C_PesquisaGlobal5.h"
#include "frame/Colunas.h"
#include "frame/U_Library.h"
#include "frame/U_VELOR.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/data/EntryMarks.h"

namespace bank {

rtl::Guarded<TF_BancoCopiaConfigBoleto> F_BancoCopiaConfigBoleto;

namespace {

// The query comes back closed: the caller binds the parameters, then calls Open for a select or
// ExecSQL for a statement that changes rows.
std::unique_ptr<data::Query> Consulta(const char* sql) {
  auto q = std::make_unique<data::Query>(nullptr);
  q->SetDatabaseName("Data_Base");
  q->SetSQL(sql);
  return q;
}

// The kind parameter of the copy's statements: 99 takes every kind.
constexpr int kTodosOsTipos = 99;

// The decode turns 99 into "Tipo = Tipo", which holds for each row with a kind, and any other
// value into "Tipo = :tipo". A row whose Tipo is null matches neither. The source select and the
// delete use the same condition, so they all speak of the same kinds.
int64_t Conta(int64_t banco, int tipo) {
  auto q = Consulta(
      "select count(*) quantidade from VELOR_FIN.CONFIG_BOLETO\r\n"
      "WHERE Codigo_Banco = :codigo_banco\r\n"
      "AND Tipo = decode(:tipo,99,tipo,:tipo)");
  q->ParamByName("codigo_banco").SetValue(rtl::Variant(static_cast<double>(banco)));
  q->ParamByName("tipo").SetValue(rtl::Variant(tipo));
  q->Open();
  return q->Fields(0)->Value().AsInt64();
}

// The columns a copied row takes from its source, in this order.
constexpr const char* kColunasCopiadas[] = {"ORDEM", "NOME_CAMPO", "POSICAO", "TAMANHO", "DESCRICAO", "TIPO"};

// The source's rows of the kinds: the values of those whose piece lies whole inside the code of
// their kind, and the names of those the registry would refuse for it.
struct Copiaveis {
  // Index i of a row is the column kColunasCopiadas[i], both when reading and when inserting, so
  // the two loops must keep running over that one list.
  std::vector<std::array<rtl::Variant, std::size(kColunasCopiadas)>> linhas;
  std::string deixadas;
};

// Takes the values out of the query into memory, so the result outlives it and the source is fully
// read before the destination is touched.
Copiaveis CopiaveisDe(int64_t banco, int tipo) {
  auto q = Consulta(
      "select * from VELOR_FIN.CONFIG_BOLETO\r\n"
      "where Codigo_Banco = :codigo_banco\r\n"
      "and Tipo = decode(:tipo,99,tipo,:tipo)");
  q->ParamByName("codigo_banco").SetValue(rtl::Variant(static_cast<double>(banco)));
  q->ParamByName("tipo").SetValue(rtl::Variant(tipo));
  q->Open();
  Copiaveis c;
  // Named as the grid lists them, by kind and order.
  std::vector<std::pair<std::pair<int64_t, int64_t>, std::string>> deixadas;
  for (q->First(); !q->Eof(); q->Next()) {
    const LinhaConfigBoleto l = LeLinhaConfigBoleto(*q);
    const int64_t doTipo = q->FieldByName("TIPO").IsNull() ? 0 : q->FieldByName("TIPO").Value().AsInt64();
    // Each row is judged by its own kind, not by the tipo argument, which may be 99. A piece
    // ending at 47 passes for kind 1 and is refused for kind 0.
    if (RecusaDaLinha(l, doTipo)) {
      auto numero = [](const std::optional<int64_t>& v) { return v ? std::to_string(*v) : std::string("vazio"); };
      deixadas.push_back({{doTipo, l.ordem},
                          NomeDaLinha(l) + " (" + (doTipo == 1 ? "Linha Digitável" : "Código Barra") + "), posição " +
                              numero(l.pedaco.posicao) + " e tamanho " + numero(l.pedaco.tamanho)});
      continue;
    }
    auto& valores = c.linhas.emplace_back();
    for (size_t i = 0; i < std::size(kColunasCopiadas); ++i) valores[i] = q->FieldByName(kColunasCopiadas[i]).Value();
  }
  // The select has no order by, so the names are sorted here: the pair compares the kind first,
  // then ORDEM, and equal pairs keep the order read.
  std::stable_sort(deixadas.begin(), deixadas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& d : deixadas) c.deixadas += (c.deixadas.empty() ? "" : "; ") + d.second;
  return c;
}

}  // namespace

TF_BancoCopiaConfigBoleto::TF_BancoCopiaConfigBoleto(rtl::Component* owner, int64_t bancoOrigem,
                                                     const std::string& nomeOrigem)
    : ui::Form(owner), origem_(bancoOrigem) {
  stored_forms::U_BancoCopiaConfigBoleto::Load(*this);
  frame::NomeiaCaixa(*NumEdit1, "CODIGO_BANCO");
  L_BancoOrigem->SetCaption(std::to_string(bancoOrigem));
  L_NomeBancoOrigem->SetCaption(nomeOrigem);
  F_BancoCopiaConfigBoleto = this;
}

TF_BancoCopiaConfigBoleto::~TF_BancoCopiaConfigBoleto() {
  // A later dialog may already have taken the pointer, so it is cleared only while it still names
  // this one.
  if (F_BancoCopiaConfigBoleto.get() == this) F_BancoCopiaConfigBoleto = nullptr;
}

// Each showing starts with both kinds ticked, since B_OkClick may have unticked one: CheckBox1
// stands for kind 0, CheckBox2 for kind 1.
void TF_BancoCopiaConfigBoleto::FormShow(rtl::Component*) {
  CheckBox1->SetChecked(true);
  CheckBox2->SetChecked(true);
  if (CheckBox1->CanFocus()) CheckBox1->SetFocus();
}

// Never returns: after the message and the focus it throws. Callers rely on this, as Destino has
// no return after its catch and B_OkClick goes on as if each check had passed.
void TF_BancoCopiaConfigBoleto::Para(const char* mensagem, ui::MsgDlgType tipo) {
  ui::MessageDlg(mensagem, tipo, ui::mbOK);
  if (NumEdit1->CanFocus()) NumEdit1->SetFocus();
  throw rtl::EAbort();
}

// The destination as the registry's code box reads it: "211,6" or "2.12" is no bank.
int64_t TF_BancoCopiaConfigBoleto::Destino() {
  try {
    return ui::ReadWholeBox(*NumEdit1);
  } catch (const rtl::EConvertError& e) {
    Para(e.what(), ui::MsgDlgType::Error);
  }
}

// All checks and questions come before the transaction, so none is held open while a dialog waits
// for the clerk, and a refusal leaves the database as it was.
void TF_BancoCopiaConfigBoleto::B_OkClick(rtl::Component*) {
  const int64_t destino = Destino();
  if (destino == origem_) Para(kMsgCopiaMesmoBanco, ui::MsgDlgType::Error);
  // Rows of a bank that is not registered would belong to no bank.
  if (destino == 0 || frame::RetornaValorCampo("VELOR_FIN.Banco", "Nome", "codigo_banco", "",
                                               rtl::Variant(static_cast<double>(destino)))
                          .IsNull())
    Para(kMsgDestinoNaoCadastrado, ui::MsgDlgType::Error);
  // A ticked kind with source rows passes without a question. For a ticked kind without rows, Yes
  // unticks it and the copy goes on with the other; any other answer stops the whole copy.
  auto confirmaTipo = [&](ui::CheckBox& caixa, int tipo, const char* pergunta) {
    if (!caixa.Checked() || Conta(origem_, tipo) > 0) return;
    if (ui::MessageDlg(pergunta, ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) throw rtl::EAbort();
    caixa.SetChecked(false);
  };
  confirmaTipo(*CheckBox1, 0, kMsgOrigemSemCodigoBarras);
  confirmaTipo(*CheckBox2, 1, kMsgOrigemSemLinhaDigitavel);
  // With no kind there is nothing to copy, and the destination's rows must not go without a copy.
  if (!CheckBox1->Checked() && !CheckBox2->Checked()) Para(kMsgNenhumTipo, ui::MsgDlgType::Warning);
  // Both boxes give 99, the first alone 0, the second alone 1. Neither is ruled out by the check
  // above, so the last branch can only mean the second.
  const int tipo = CheckBox1->Checked() && CheckBox2->Checked() ? kTodosOsTipos : CheckBox1->Checked() ? 0 : 1;

  // Rows whose piece the registry would refuse are not carried to another bank: a reader would cut
  // its codes shorter, shifted or not at all.
  const Copiaveis origem = CopiaveisDe(origem_, tipo);
  // Stops only when every source row was left out. With some rows good and some not, the copy goes
  // on and the closing message names those left.
  if (origem.linhas.empty() && !origem.deixadas.empty())
    Para((kMsgNadaCopiavel + origem.deixadas + ".").c_str(), ui::MsgDlgType::Warning);

  // Counts only the chosen kinds: copying kind 0 neither asks about nor deletes the destination's
  // typed-line rows.
  const bool regrava = Conta(destino, tipo) > 0;
  if (regrava &&
      ui::MessageDlg(kMsgDestinoComConfiguracoes, ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
    throw rtl::EAbort();

  // One transaction: a failure halfway leaves the destination's rows as they were.
  data::TransactionGuard tx(data::FindDatabase("Data_Base"));
  try {
    // The delete must run before the inserts, because its condition would also match the rows just
    // copied.
    if (regrava) {
      auto del = Consulta(
          "delete from VELOR_FIN.CONFIG_BOLETO\r\n"
          "where Codigo_Banco = :codigo_banco\r\n"
          "and Tipo = decode(:tipo,99,tipo,:tipo)");
      del->ParamByName("codigo_banco").SetValue(rtl::Variant(static_cast<double>(destino)));
      del->ParamByName("tipo").SetValue(rtl::Variant(tipo));
      del->ExecSQL();
    }
    auto ins = Consulta(
        "insert into VELOR_FIN.CONFIG_BOLETO\r\n"
        "  (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO, POSICAO, TAMANHO, DESCRICAO, TIPO)\r\n"
        "values (VELOR_FIN.SQ_CONFIG_BOLETO.NEXTVAL, :ORDEM, :CODIGO_BANCO, :NOME_CAMPO, :POSICAO, :TAMANHO,\r\n"
        "        :DESCRICAO, :TIPO)");
    // One statement serves all rows, with every parameter set again on each turn. The bank is
    // bound apart because it is the one value not taken from the source row, and the sequence
    // gives each copy a key of its own.
    for (const auto& valores : origem.linhas) {
      for (size_t i = 0; i < std::size(kColunasCopiadas); ++i)
        ins->ParamByName(kColunasCopiadas[i]).SetValue(valores[i]);
      ins->ParamByName("CODIGO_BANCO").SetValue(rtl::Variant(static_cast<double>(destino)));
      ins->ExecSQL();
    }
    tx.Commit();
  } catch (...) {
    // The error is passed on after the rollback, so the success message below is reached only
    // after a commit.
    tx.Rollback();
    throw;
  }
  const std::string feito =
      origem.deixadas.empty() ? std::string(kMsgCopiaEfetuada)
                              : std::string(kMsgCopiaEfetuada) + "\r" + kMsgLinhasDeixadas + origem.deixadas + ".";
  ui::MessageDlg(feito, ui::MsgDlgType::Information, ui::mbOK);
}

void TF_BancoCopiaConfigBoleto::B_CancelClick(rtl::Component*) { Close(); }

// Only refreshes the bank name beside the box. Text that is no whole number leaves destino at 0
// and clears the name without a message; the refusal waits for B_OkClick, so the clerk can leave
// the box freely.
void TF_BancoCopiaConfigBoleto::NumEdit1Exit(rtl::Component*) {
  int64_t destino = 0;
  try {
    destino = ui::ReadWholeBox(*NumEdit1);
  } catch (const rtl::EConvertError&) {
  }
  if (destino == 0) {
    Label36->SetCaption("");
    return;
  }
  const rtl::Variant nome = frame::RetornaValorCampo("VELOR_FIN.Banco", "Nome", "codigo_banco", "",
                                                     rtl::Variant(static_cast<double>(destino)));
  // An unregistered number shows an empty name here, and B_OkClick refuses it.
  Label36->SetCaption(nome.IsNull() ? "" : nome.AsString());
}

void TF_BancoCopiaConfigBoleto::NumEdit1KeyDown(rtl::Component*, ui::Word& Key, ui::ShiftState) {
  if (Key == ui::VK_F3) b_banco->Click();
}

void TF_BancoCopiaConfigBoleto::b_bancoClick(rtl::Component*) {
  if (NumEdit1->CanFocus()) NumEdit1->SetFocus();
  const rtl::Variant banco = frame::F_PesquisaGlobal5->Open(
      "SELECT NOME \"Nome\", CODIGO_BANCO \"CÓDIGO\" FROM VELOR_FIN.BANCO", 2, 1, 1, forms::pgWordSearch, "");
  // A search closed without a choice leaves the number and the name as they were.
  if (banco.IsNull()) return;
  NumEdit1->SetValue(banco.AsDouble());
  // The focus is still in the box, so its exit step is called by hand to show the chosen bank's
  // name at once.
  NumEdit1Exit(NumEdit1);
}

}  // namespace bank
