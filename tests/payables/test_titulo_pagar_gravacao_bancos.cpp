// The banks' save rules as the title window applies them to a payment-data row, one table of rows written from the
// rules as the banks give them, and a walk over every bank record's save checks that finds each of their codes,
// checks, required fields and flags met by a row of the table: a rule added to a record without a row fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modality/bancos/Modalidade_rules.h"
#include "tests/payables/PagamentosTest.h"

namespace {

using namespace pagamentostest;
using modality::Checa;

// Rows and coverage cells compare these texts whole, character for character, so a changed accent,
// space or \r\n here leaves the matching cell without a row.
constexpr const char* kCpf = "CPF do Favorecido inválido !";
constexpr const char* kChave = "O tipo de chave está marcado, necessário informar a chave pix.";
constexpr const char* kEmail = "O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.";
constexpr const char* kCpfCnpj = "Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.";
constexpr const char* kMesmoBanco = "Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco";
constexpr const char* kOutroBanco =
    "Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos diferentes";
constexpr const char* kUnibanco =
    "Atenção! Esta modalidade de pagamento só é permitida entre contas do banco 409-Unibanco!.";
constexpr const char* kCodBarra = "Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.";
constexpr const char* kPix45_237 =
    "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade "
    "45.\r\nFavor Verificar!";
constexpr const char* kPix47_237 =
    "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor "
    "Verificar!";
// Itaú's lists lack "Tipo de Conta", which Bradesco's have; the Pix struct in Casos carries the
// same difference as tipoConta.
constexpr const char* kPix45_341 =
    "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são obrigatórios para a modalidade 45.\r\nFavor Verificar!";
constexpr const char* kPix47_341 =
    "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a modalidade 47.\r\nFavor Verificar!";

// What a field of a new row on title 201 holds when the row does not set it (the row's defaults and the supplier's).
template <class Caso>
std::string Valor(const Caso& c, const std::string& campo) {
  // The first match wins, so a field listed twice in a row reads as its earlier value. A field set
  // to "" is returned as "", not as the default below, which is how a row blanks a default such as
  // CHAVE_PIX.
  for (const auto& [k, v] : c.campos)
    if (campo == k) return v;
  // These defaults count in the coverage search too: a row that names no favoured bank is taken as
  // favouring 341, and one that names no kind as kind 01.
  if (campo == "MODALIDADE_PAGAMENTO") return "01";
  if (campo == "CODIGO_BANCO_FORNECEDOR") return "341";
  if (campo == "TIPO_CONTA") return "1";
  if (campo == "TIPO_CHAVE") return "02";
  if (campo == "CHAVE_PIX") return "pix@com.br";
  return "";
}

int Numero(const std::string& s) {
  // Stays null for an empty text, which the return below turns into -1.
  char* fim = nullptr;
  const double v = s.empty() ? -1 : std::strtod(s.c_str(), &fim);
  // The whole text has to be a whole number: "01" gives 1, while "", "abc" and "1.5" give -1.
  // Leading zeros vanish, so a kind written "05" matches the number 5 in a rule.
  return fim && *fim == '\0' && v == std::floor(v) ? static_cast<int>(v) : -1;
}

// A text kept as long as the test runs, for the table's plain pointers.
const char* Guarda(std::string s) {
  // A deque leaves its elements in place when it grows at the end. In a vector, a reallocation
  // would move short strings, whose characters can lie inside the object, and the pointers already
  // handed out would dangle.
  static std::deque<std::string> textos;
  return textos.emplace_back(std::move(s)).c_str();
}

// The codes of a record's comma-separated list.
std::vector<std::string> Codigos(std::string_view lista) {
  std::vector<std::string> v;
  // The loop ends at the piece with no comma after it: "02,03" gives "02" and "03". An empty list
  // gives one empty code, not none, so callers test for an absent list first where there may be
  // none.
  for (size_t inicio = 0;;) {
    const size_t fim = lista.find(',', inicio);
    // The length is computed only when a comma was found; otherwise substr takes the rest of the
    // list.
    v.emplace_back(lista.substr(inicio, fim == std::string_view::npos ? std::string_view::npos : fim - inicio));
    if (fim == std::string_view::npos) return v;
    inicio = fim + 1;
  }
}

bool Em(const std::vector<int>& v, int n) { return std::find(v.begin(), v.end(), n) != v.end(); }

template <class Caso>
const char* Esperado(const Caso& c, const std::string& campo) {
  for (const auto& [k, v] : c.esperado)
    if (campo == k) return v;
  // Null means that the row states no expectation for the field, while "" means that it expects
  // the field blank. The cells about dropped fields rely on telling the two apart.
  return nullptr;
}

// The cells of one record's save checks, each named and held against the rows: a cell that no row meets is noted.
template <class Caso>
struct Cobertura {
  // The rows, the record and the list of gaps are held by reference, so an instance must not
  // outlive them; SemCaso builds one per record and drops it within the loop.
  const std::vector<Caso>& casos;
  const modality::Gravacao& g;
  std::string banco;
  std::vector<std::string>& faltam;

  // The row is paid through this record's bank, or favours it.
  bool Deste(const Caso& c) const {
    // Compares addresses, not contents, so two records of one bank stay apart: a row of 237 with
    // layout "" and one with "CNAB 240" count for different records.
    return modality::GravacaoDe(Numero(Valor(c, "CODIGO_BANCO_MODALIDADE")), c.leiaute) == &g;
  }
  bool Favorecido(const Caso& c) const {
    // Looks the record up by the favoured bank but with the same row's layout, so covering both
    // 237 records from this side takes a row in each layout.
    return modality::GravacaoDe(Numero(Valor(c, "CODIGO_BANCO_FORNECEDOR")), c.leiaute) == &g;
  }
  static std::string Tipo(const Caso& c) { return Valor(c, "MODALIDADE_PAGAMENTO"); }
  template <class Atende>
  void Exige(const std::string& celula, Atende atende) const {
    // One matching row is enough, and a gap is noted rather than asserted, so a single run lists
    // every gap.
    if (std::none_of(casos.begin(), casos.end(), atende)) faltam.push_back(banco + ": " + celula);
  }

  // A rule's kinds, the kinds and purposes it leaves, and each of its checks.
  void Regra(size_t i) const {
    const modality::RegraGravacao& r = g.regras[i];
    const std::string regra = "rule " + std::to_string(i);
    // Tells whether the rule applies to the row: an empty em admits every kind, then foraDe and
    // finalidadeForaDe take kinds and purposes out. A row without FINALIDADE_DOC reads as -1 and
    // so stays in unless -1 is listed.
    auto vale = [&](const Caso& c) {
      const int m = Numero(Tipo(c));
      return Deste(c) && (r.em.empty() || Em(r.em, m)) && !Em(r.foraDe, m) &&
             !Em(r.finalidadeForaDe, Numero(Valor(c, "FINALIDADE_DOC")));
    };
    auto livre = [&](const char* campo, int k) {
      // campo and k are copied because they are parameters of the outer lambda and are gone once
      // it returns. The row must also have validar set and expect no message: a pass without
      // validar does not count as proof that the kind is left out.
      return [&, campo, k](const Caso& c) {
        return Deste(c) && Numero(Valor(c, campo)) == k && !*c.mensagem && c.validar;
      };
    };
    auto recusa = [&](const char* m) {
      return [&, m](const Caso& c) { return vale(c) && std::string(c.mensagem) == m; };
    };
    // Here any row of the kind will do, refused or accepted; the cells of the checks below ask for
    // the particular message.
    for (int k : r.em)
      Exige(regra + " kind " + std::to_string(k), [&](const Caso& c) { return vale(c) && Numero(Tipo(c)) == k; });
    for (int k : r.foraDe) Exige(regra + " leaves kind " + std::to_string(k), livre("MODALIDADE_PAGAMENTO", k));
    for (int k : r.finalidadeForaDe) Exige(regra + " leaves purpose " + std::to_string(k), livre("FINALIDADE_DOC", k));
    // Each kind of check maps to the evidence it needs. A Checa value without a case would ask for
    // no row and go unnoticed here, so a new one needs its case along with its row.
    for (const modality::Checagem& x : r.checagens) {
      switch (x.checa) {
        case Checa::ChaveExigida: Exige(regra + " key", recusa(kChave)); break;
        case Checa::EmailComArroba: Exige(regra + " e-mail key", recusa(kEmail)); break;
        case Checa::CpfCnpjComTamanho: Exige(regra + " CPF/CNPJ key", recusa(kCpfCnpj)); break;
        case Checa::DocumentoFavorecido: Exige(regra + " document", recusa(kCpf)); break;
        case Checa::TipoContaDoisDigitos:
          Exige(regra + " account kind", [&](const Caso& c) {
            const char* e = Esperado(c, "TIPO_CONTA");
            // The expected value must be the row's own with a zero in front: "2" is met by "02". A
            // row that leaves TIPO_CONTA out reads as "1" and would need "01".
            return vale(c) && e && "0" + Valor(c, "TIPO_CONTA") == e;
          });
          break;
        case Checa::CamposExigidos:
          // The fields of one check share a message, so the blank field tells which cell a refused
          // row meets. A row with two blank fields meets both: the one without key kind and key
          // covers TIPO_CHAVE and CHAVE_PIX.
          for (const char* campo : x.campos)
            Exige(regra + " requires " + campo,
                  [&](const Caso& c) { return recusa(x.mensagem)(c) && Valor(c, campo).empty(); });
          break;
      }
    }
  }

  // The accounts' banks, the favoured bank's two, the slip's bank and pieces, and what other kinds drop.
  void Resto() const {
    auto recusa = [&](const std::string& k, const char* m) {
      // k is copied since the caller's string lasts only for its loop. Kinds are compared here as
      // text, not through Numero, so "1" in a record's list would not match a row's "01".
      return [&, k, m](const Caso& c) { return Deste(c) && Tipo(c) == k && c.mensagem == std::string(m); };
    };
    for (const modality::RegraContas& x : g.contas)
      for (const std::string& k : Codigos(x.codigos)) Exige("accounts of kind " + k, recusa(k, x.mensagem));
    if (g.semConferirValorBoleto)
      Exige("slip value not compared",
            [&](const Caso& c) { return Favorecido(c) && !Valor(c, "VALOR_DOCUMENTO").empty() && !*c.mensagem; });
    // The list may be null, and a string_view must not be built from a null pointer, so the test
    // comes before Codigos; boletoExigido below is guarded for the same reason.
    if (g.digitosConta)
      for (const std::string& k : Codigos(g.digitosConta))
        Exige("digits of kind " + k,
              [&](const Caso& c) { return Favorecido(c) && Tipo(c) == k && Esperado(c, "DIGITO_CONTA_FORNECEDOR"); });
    // This is the record's own flag, apart from the DocumentoFavorecido check inside a rule, so a
    // refused row of any kind meets it.
    if (g.documentoFavorecido)
      Exige("document", [&](const Caso& c) { return Deste(c) && c.mensagem == std::string(kCpf); });
    if (g.bancoDoBoleto) Exige("slip's bank", [&](const Caso& c) { return Deste(c) && Esperado(c, "CODIGO_BANCO"); });
    if (g.boletoExigido)
      for (const std::string& k : Codigos(g.boletoExigido)) Exige("slip of kind " + k, recusa(k, kCodBarra));
    for (const modality::Limpeza& x : g.limpezas) {
      // Only the group's first field is looked up, so a row has to state that field in its
      // expected values to count, whatever it says of the others.
      const char* campo = x.campos.front();
      for (const std::string& k : Codigos(x.mantemEm))
        Exige("keeps " + std::string(campo) + " on kind " + k, [&](const Caso& c) {
          const char* e = Esperado(c, campo);
          // Keeping needs an expected value that is not blank; clearing, below, needs one that is
          // stated and blank, on a kind outside the list.
          return Deste(c) && Tipo(c) == k && e && *e;
        });
      Exige(std::string("clears ") + campo, [&](const Caso& c) {
        const char* e = Esperado(c, campo);
        return Deste(c) && !modality::NaLista(x.mantemEm, Tipo(c)) && e && !*e;
      });
    }
  }
};

// Every cell of every record's save checks that no row meets.
template <class Caso>
std::vector<std::string> SemCaso(const std::vector<Caso>& casos) {
  std::vector<std::string> faltam;
  for (const modality::RegistroBanco* b : modality::TodosOsRegistros()) {
    // The layout goes into the name because a bank can have two records; without it, a gap in 237
    // would not say which one. All records add to the same faltam.
    const Cobertura<Caso> c{casos, b->gravacao,
                            std::to_string(b->codigo) + (b->leiaute == modality::Leiaute::PagFor ? " PagFor" : ""),
                            faltam};
    for (size_t i = 0; i < b->gravacao.regras.size(); ++i) c.Regra(i);
    c.Resto();
  }
  return faltam;
}

// The rows of the rules, as the banks give them.
template <class Caso, class Campos>
std::vector<Caso> Casos() {
  const auto E = ui::MsgDlgType::Error;
  const auto W = ui::MsgDlgType::Warning;
  // The common steps a row expects to have been reached. Accepted rows and refusals among those
  // steps carry this list; a refusal before them carries an empty one, which pins down when the
  // check runs as well as its message.
  const std::vector<std::string> passoB = {"boleto(todas)"};
  std::vector<Caso> v;
  // A row of bank and kind with its own fields.
  auto linha = [](int banco, const char* tipo, Campos campos) {
    // Bank and kind go in front, at positions 0 and 1, so Valor finds them before anything the row
    // repeats. A null tipo adds no kind and leaves the row's default.
    campos.insert(campos.begin(), {"CODIGO_BANCO_MODALIDADE", Guarda(std::to_string(banco))});
    if (tipo) campos.insert(campos.begin() + 1, {"MODALIDADE_PAGAMENTO", tipo});
    return campos;
  };
  // Ana is a person (F) with no document given, so with validar 1 she is refused wherever the
  // document check applies, and her acceptance shows that the kind or purpose is left out of it.
  const Campos kAna = {{"RAZAO_SOCIAL_FAVORECIDO", "Ana"}, {"TIPO_PESSOA_FAVORECIDO", "F"}};
  auto ana = [&](Campos c) {
    c.insert(c.end(), kAna.begin(), kAna.end());
    return c;
  };
  auto passa = [&](std::string nome, int banco, const char* tipo, Campos campos, Campos esperado = {}, int validar = 0,
                   const char* leiaute = "CNAB 240") {
    // The empty message is what marks an accepted row for Cobertura; the W beside it goes with no
    // text.
    v.push_back({Guarda(nome), linha(banco, tipo, campos), validar, W, "", esperado, passoB, leiaute});
  };
  // Refused by the paying bank's checks before the common steps (A) or among them (B).
  auto recusa = [&](std::string nome, int banco, const char* tipo, Campos campos, ui::MsgDlgType t, const char* m,
                    bool passoA, int validar = 0, const char* leiaute = "CNAB 240") {
    v.push_back({Guarda(nome),
                 linha(banco, tipo, campos),
                 validar,
                 t,
                 m,
                 {},
                 passoA ? std::vector<std::string>{} : passoB,
                 leiaute});
  };

  // The favoured party's document, and the kinds each bank leaves without it.
  const struct {
    int banco;
    std::vector<const char*> livres;
  } documento[] = {{1, {"11", "16", "17", "18", "21", "22", "23", "24"}},
                   {275, {"16", "17", "18", "22", "23", "24", "25", "26", "27"}},
                   {409, {"05", "06", "07"}},
                   {341, {"16", "17", "18", "19", "22", "25", "27", "28"}}};
  for (const auto& d : documento) {
    // Kind 01 is in none of the lists above, so it serves as the refused case for each of the four
    // banks. Each listed kind then gets an accepted row with the same data, so only the kind
    // differs.
    recusa(std::to_string(d.banco) + " checks the document", d.banco, "01", ana({}), E, kCpf, true, 1);
    for (const char* k : d.livres) passa(std::to_string(d.banco) + " leaves kind " + k, d.banco, k, ana({}), {}, 1);
  }
  // The favoured bank is set to 399 because the default is 341, and kind 01 of 399 may only pay
  // within the bank. With that settled, the document is the one thing in question here and in the
  // next row.
  recusa("399 checks the document", 399, "01", ana({{"CODIGO_BANCO_FORNECEDOR", "399"}}), E, kCpf, true, 1);
  passa("399 leaves the type of service 22", 399, "01",
        ana({{"CODIGO_BANCO_FORNECEDOR", "399"}, {"FINALIDADE_DOC", "22"}}), {}, 1);
  for (const char* leiaute : {"", "CNAB 240"}) {
    const std::string b = std::string("237") + (*leiaute ? " " : " PagFor ");
    recusa(b + "checks the document", 237, "01", ana({}), E, kCpf, true, 1, leiaute);
    // The PIX fields are complete, with an 11-digit CPF/CNPJ key and a type of service, and the
    // account kind defaults to "1". What remains to refuse is the document.
    recusa(b + "checks the document of a PIX row too", 237, "45",
           ana({{"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "12345678901"}, {"FINALIDADE_DOC", "01"}}), E, kCpf, true, 1,
           leiaute);
  }
  // The same refusal as for the other banks, but with the common steps expected to have started,
  // hence false for passoA.
  recusa("756 checks the document among the common steps", 756, "01", ana({}), E, kCpf, false, 1);

  // The PIX rows of Bradesco (both layouts) and Itaú.
  const Campos kChaveBoa = {{"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "12345678901"}, {"FINALIDADE_DOC", "01"}};
  // Adds fields at the end, so it can supply what the base lacks but not replace what it has, as
  // Valor reads the first match. kChaveBoa leaves TIPO_CONTA out so that rows can set it here.
  auto com = [&](Campos c, Campos mais) {
    c.insert(c.end(), mais.begin(), mais.end());
    return c;
  };
  struct Pix {
    int banco;
    const char* leiaute;
    const char* falta45;
    const char* falta47;
    bool tipoConta;  // the account kind is required
  };
  for (const Pix p : {Pix{237, "", kPix45_237, kPix47_237, true}, Pix{237, "CNAB 240", kPix45_237, kPix47_237, true},
                      Pix{341, "CNAB 240", kPix45_341, kPix47_341, false}}) {
    const std::string b = std::to_string(p.banco) + (*p.leiaute ? "" : " PagFor") + "/";
    // This row also lacks a type of service, yet it expects the key's message: the key checks come
    // before the required fields. The next two refusals rest on the same order.
    recusa(b + "45 a key kind without a key", p.banco, "45", {{"TIPO_CHAVE", "01"}, {"CHAVE_PIX", ""}}, W, kChave, true,
           0, p.leiaute);
    recusa(b + "45 an e-mail key without @", p.banco, "45", {{"TIPO_CHAVE", "02"}, {"CHAVE_PIX", "a.b"}}, E, kEmail,
           true, 0, p.leiaute);
    // Twelve digits fall between the two accepted lengths, 11 and 14.
    recusa(b + "45 a CPF/CNPJ key of 12", p.banco, "45", {{"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "123456789012"}}, E,
           kCpfCnpj, true, 0, p.leiaute);
    passa(b + "45 account kind 2 is stored as 02", p.banco, "45", com(kChaveBoa, {{"TIPO_CONTA", "2"}}),
          {{"TIPO_CONTA", "02"}}, 0, p.leiaute);
    recusa(b + "45 without key kind and key", p.banco, "45",
           {{"TIPO_CHAVE", ""}, {"CHAVE_PIX", ""}, {"FINALIDADE_DOC", "01"}}, W, p.falta45, true, 0, p.leiaute);
    recusa(b + "45 without type of service", p.banco, "45", {{"TIPO_CHAVE", "03"}, {"CHAVE_PIX", "12345678901"}}, W,
           p.falta45, true, 0, p.leiaute);
    passa(b + "47 account kind 1 is stored as 01", p.banco, "47",
          {{"PIX_QRCODE", "000201"}, {"FINALIDADE_DOC", "01"}, {"TIPO_CONTA", "1"}}, {{"TIPO_CONTA", "01"}}, 0,
          p.leiaute);
    recusa(b + "47 without a QR code", p.banco, "47", {{"FINALIDADE_DOC", "01"}}, W, p.falta47, true, 0, p.leiaute);
    recusa(b + "47 without type of service", p.banco, "47", {{"PIX_QRCODE", "000201"}}, W, p.falta47, true, 0,
           p.leiaute);
    // The same blank account kind is refused by Bradesco and accepted by Itaú, so the two branches
    // hold the difference from both sides.
    if (p.tipoConta) {
      recusa(b + "45 without an account kind", p.banco, "45", com(kChaveBoa, {{"TIPO_CONTA", ""}}), W, p.falta45, true,
             0, p.leiaute);
      recusa(b + "47 without an account kind", p.banco, "47",
             {{"PIX_QRCODE", "000201"}, {"FINALIDADE_DOC", "01"}, {"TIPO_CONTA", ""}}, W, p.falta47, true, 0,
             p.leiaute);
    } else {
      passa(b + "45 needs no account kind", p.banco, "45", com(kChaveBoa, {{"TIPO_CONTA", ""}}), {}, 0, p.leiaute);
      passa(b + "47 needs no account kind", p.banco, "47",
            {{"PIX_QRCODE", "000201"}, {"FINALIDADE_DOC", "01"}, {"TIPO_CONTA", ""}}, {}, 0, p.leiaute);
    }
  }

  // Kinds that pay within one bank, or between two.
  for (const char* k : {"01", "02", "05", "07", "34", "30"}) {
    recusa(std::string("399/") + k + " to another bank", 399, k, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, W, kMesmoBanco,
           false);
    passa(std::string("399/") + k + " to its own bank", 399, k, {{"CODIGO_BANCO_FORNECEDOR", "399"}});
  }
  for (const char* k : {"03", "31"}) {
    recusa(std::string("399/") + k + " to its own bank", 399, k, {{"CODIGO_BANCO_FORNECEDOR", "399"}}, W, kOutroBanco,
           false);
    passa(std::string("399/") + k + " to another bank", 399, k, {{"CODIGO_BANCO_FORNECEDOR", "341"}});
  }
  for (const char* k : {"02", "03", "04"}) {
    recusa(std::string("409/") + k + " to another bank", 409, k, {{"CODIGO_BANCO_FORNECEDOR", "341"}}, W, kUnibanco,
           false);
    passa(std::string("409/") + k + " to its own bank", 409, k, {{"CODIGO_BANCO_FORNECEDOR", "409"}});
  }
  // Kind 01 is not among the 409 kinds tied to the bank, so the same favoured bank 341 is
  // accepted.
  passa("409/01 to another bank", 409, "01", {{"CODIGO_BANCO_FORNECEDOR", "341"}});

  // As the favoured bank.
  passa("a slip to a Santander account is not held against the title's values", 341, nullptr,
        {{"CODIGO_BANCO_FORNECEDOR", "33"}, {"VALOR_DOCUMENTO", "90"}});
  for (const char* leiaute : {"", "CNAB 240"}) {
    // The expected digits agree with modulus 11, weights rising from 2 at the right. Agency 1234:
    // 8+9+8+5 = 30, remainder 8, 11-8 = 3. Account 98765: 10+18+28+40+54 = 150, remainder 7, 11-7
    // = 4.
    passa(std::string("a salary credit to Bradesco computes the digits") + (*leiaute ? "" : " (PagFor)"), 341, "31",
          {{"CODIGO_BANCO_FORNECEDOR", "237"},
           {"CODIGO_AGENCIA_FORNECEDOR", "1234"},
           {"CONTA_CORRENTE_FORNECEDOR", "98765"}},
          {{"DIGITO_AGENCIA_FORNECEDOR", "3"}, {"DIGITO_CONTA_FORNECEDOR", "4"}}, 0, leiaute);
  }
  passa("another kind to Bradesco keeps the digits", 341, "01",
        {{"CODIGO_BANCO_FORNECEDOR", "237"}, {"DIGITO_CONTA_FORNECEDOR", "9"}}, {{"DIGITO_CONTA_FORNECEDOR", "9"}});

  // The slip's bank and pieces, and what other kinds drop.
  for (int banco : {237, 756}) {
    const std::string b = std::to_string(banco);
    // The expected value goes through Guarda because b ends with each turn of the loop, while the
    // table keeps only the pointer.
    passa(b + " gives a slip without a bank its own", banco, "01", {}, {{"CODIGO_BANCO", Guarda(b)}});
    passa(b + " keeps the slip's own bank", banco, "01", {{"CODIGO_BANCO", "1"}}, {{"CODIGO_BANCO", "1"}});
    recusa(b + " slip without a barcode", banco, "11", {}, E, kCodBarra, false);
  }
  // The counterpart of the 237 rows above: in this layout the slip's bank stays blank and a
  // missing barcode is accepted.
  passa("237 PagFor asks no barcode of a slip", 237, "11", {}, {{"CODIGO_BANCO", ""}}, 0, "");
  for (const char* k : {"11", "30", "31"})
    passa(std::string("33 keeps the barcode of kind ") + k, 33, k, {{"CODIGO_BARRA_BOLETO", "2379"}},
          {{"CODIGO_BARRA_BOLETO", "2379"}});
  passa("33 drops the barcode of kind 01", 33, "01", {{"CODIGO_BARRA_BOLETO", "2379"}}, {{"CODIGO_BARRA_BOLETO", ""}});
  passa("756 kind 16 keeps its INSS code", 756, "16", {{"NUMERO_REFERENCIA_TRIBUTO", "99"}},
        {{"NUMERO_REFERENCIA_TRIBUTO", "99"}});
  // Both fields are set and both are expected blank, so the row shows that the drop reaches the
  // pair and not just the INSS code.
  passa("756 kind 17 drops the INSS code", 756, "17",
        {{"NUMERO_REFERENCIA_TRIBUTO", "99"}, {"ID_PARAMETRO_PAGAMENTO_INSS", "4"}},
        {{"NUMERO_REFERENCIA_TRIBUTO", ""}, {"ID_PARAMETRO_PAGAMENTO_INSS", ""}});
  return v;
}

TEST_F(Pagamentos, EveryBanksSaveRulesHoldRowByRowAndEachCellOfTheRecordsHasARow) {
  const std::vector<Caso> casos = Casos<Caso, Campos>();
  // Runs before the rows are posted and does not stop the test, so one run can report both
  // uncovered cells and failing rows. Comparing with an empty list makes a failure print the names
  // of the gaps.
  EXPECT_EQ(SemCaso(casos), std::vector<std::string>{}) << "a save check of a bank record that no row below meets";
  Posta(casos);
  EXPECT_EQ(OtherSessionScalar("SELECT count(*) FROM velor_fin.titulo_pagar_modalidade"), "0") << "no case was written";
}

}  // namespace
