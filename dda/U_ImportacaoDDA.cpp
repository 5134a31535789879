#include "dda/U_ImportacaoDDA.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "dda/U_IntegracaoDDA.h"
#include "forms/C_Aguarda.h"
#include "frame/U_VELOR.h"
#include "platform/data/AdvisoryLock.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Bulk.h"
#include "platform/data/Query.h"
#include "platform/data/TransactionGuard.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TextFile.h"
#include "platform/ui/Dialogs.h"

namespace dda {

// ============================================================================ the import

namespace {

using ui::MessageDlg;
using ui::MsgDlgType;

using Relogio = std::chrono::steady_clock;
Relogio::time_point Agora() { return Relogio::now(); }
double Segundos(Relogio::time_point de, Relogio::time_point ate) { return std::chrono::duration<double>(ate - de).count(); }

TemposImportacao g_tempos;

std::string LeArquivo(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary | std::ios::ate);
  if (!f) throw rtl::EInOutError("Não foi possível abrir o arquivo \"" + caminho + "\".");
  std::string s(static_cast<size_t>(f.tellg()), '\0');
  f.seekg(0);
  if (!f.read(s.data(), static_cast<std::streamsize>(s.size())))
    throw rtl::EInOutError("Não foi possível ler o arquivo \"" + caminho + "\".");
  // A text value cannot hold a NUL: a file with one would be stored cut short.
  if (s.find('\0') != std::string::npos)
    throw rtl::EConvertError("O arquivo \"" + caminho + "\" contém um caractere nulo e não é um arquivo texto.");
  return s;
}

void Vincula(data::Query& q, const char* nome, const Valor& v) {
  data::Param& p = q.ParamByName(nome);
  if (v) p.SetAsString(*v);
  else p.SetValue(rtl::Variant::Null());
}

// The barcode layout rows of the banks of one file, read once per bank and field name.
class LeiautesDoBanco : public LeiautesBoleto {
 public:
  explicit LeiautesDoBanco(data::Query& q) : q_(q) {}
  std::optional<LinhaBoleto> Linha(int64_t banco, std::string_view nomeCampo) override {
    auto chave = std::make_pair(banco, std::string(nomeCampo));
    auto it = cache_.find(chave);
    if (it != cache_.end()) return it->second;
    q_.Close();
    q_.ParamByName("codigo_banco").SetAsString(std::to_string(banco));
    q_.ParamByName("nome_campo").SetAsString(std::string(nomeCampo));
    q_.Open();
    const bank::LeiauteBoleto linhas(bank::LeLinhasConfigBoleto(q_));
    std::optional<LinhaBoleto> r;
    if (const auto doCampo = linhas.LinhasDoCampo(nomeCampo); !doCampo.empty()) {
      LinhaBoleto l;
      l.posicao = doCampo.front()->pedaco.posicao;
      l.tamanho = doCampo.front()->pedaco.tamanho;
      l.idTipoCodbar = doCampo.front()->idTipoCodbar;
      for (size_t i = 1; i < doCampo.size(); ++i) l.seguintes.push_back(doCampo[i]->pedaco);
      r = l;
    }
    q_.Close();
    cache_.emplace(std::move(chave), r);
    return r;
  }

 private:
  data::Query& q_;
  std::map<std::pair<int64_t, std::string>, std::optional<LinhaBoleto>> cache_;
};

void EscapaCopia(std::string& out, const Valor& v) {
  if (!v) {
    out += "\\N";
    return;
  }
  const std::string& s = *v;
  size_t de = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char* esc;
    switch (s[i]) {
      case '\\': esc = "\\\\"; break;
      case '\t': esc = "\\t"; break;
      case '\n': esc = "\\n"; break;
      case '\r': esc = "\\r"; break;
      default: continue;
    }
    out.append(s, de, i - de);
    out += esc;
    de = i + 1;
  }
  out.append(s, de, std::string::npos);
}

// A run of the file's bills and their item rows, kept compact (the rows already in COPY's form)
// until they are written.
struct LoteItens {
  struct ContaDDA {
    Valor raiz, valor, vencimento;
  };
  struct Linha {
    uint32_t conta, ini, meio, fim;
  };
  std::vector<ContaDDA> contas;
  std::vector<Linha> linhas;
  std::string buf;
};

// The reading side: the bills as the layout reads them, handed over a run at a time. A run ends
// only before a new bill, so that every item row stays with its bill. The first run is short: the
// work that waits for it starts early.
class LeitorLotes : public DestinoItens {
 public:
  LeitorLotes(size_t primeiroLote, size_t contasPorLote, std::function<void(LoteItens&&)> entrega)
      : porLote_(primeiroLote), seguintes_(contasPorLote), entrega_(std::move(entrega)) {}

  void Conta(const ItemDDA& c) override {
    if (lote_.contas.size() >= porLote_) Entrega();
    if (lote_.contas.empty()) {
      // Room for the run's bills and rows, so that its text is not moved as it grows.
      lote_.contas.reserve(porLote_);
      lote_.linhas.reserve(porLote_);
      lote_.buf.reserve(porLote_ * kBytesPorLinha);
    }
    lote_.contas.push_back({c.raiz, c[VALOR_DOC], c[DATA_VENCIMENTO]});
  }
  void Insere(const ItemDDA& item) override {
    std::string& buf = lote_.buf;
    LoteItens::Linha l;
    l.conta = lote_.contas.empty() ? 0 : static_cast<uint32_t>(lote_.contas.size() - 1);
    l.ini = static_cast<uint32_t>(buf.size());
    EscapaCopia(buf, item[TIPO_INSCRICAO_FORNECEDOR]);
    l.meio = static_cast<uint32_t>(buf.size());
    for (int c = CNPJ_FORNECEDOR; c < kColunasItem; ++c) {
      buf += '\t';
      EscapaCopia(buf, item[static_cast<Coluna>(c)]);
    }
    buf += '\n';
    l.fim = static_cast<uint32_t>(buf.size());
    lote_.linhas.push_back(l);
  }
  void Entrega() {
    if (!lote_.contas.empty() || !lote_.linhas.empty()) entrega_(std::move(lote_));
    lote_ = LoteItens();
    porLote_ = seguintes_;
  }

 private:
  static constexpr size_t kBytesPorLinha = 320;  // a CNAB 240 row in COPY's text is about 270
  size_t porLote_, seguintes_;
  std::function<void(LoteItens&&)> entrega_;
  LoteItens lote_;
};

// A column of values for a set-based statement, written as a PostgreSQL array's text as the
// values come, without a copy of them.
class ListaSql {
 public:
  // A number as the server or the file's conversions write it: taken by an array's text as it is.
  void Numero(std::string_view n) {
    Separa();
    s_ += n;
  }
  void Texto(std::string_view t) {
    Separa();
    s_ += '"';
    for (char c : t) {
      if (c == '"' || c == '\\') s_ += '\\';
      s_ += c;
    }
    s_ += '"';
  }
  void TextoOuNulo(const Valor& v) {
    if (v) {
      Texto(std::string_view(*v));
    } else {
      Separa();
      s_ += "NULL";
    }
  }
  bool Vazia() const { return s_.size() == 1; }
  data::SetParam Param() { return data::SetParam::Value(s_ + '}'); }

 private:
  void Separa() {
    if (s_.size() > 1) s_ += ',';
  }
  std::string s_ = "{";
};

// Sets each planner setting for this transaction; gives back what each was.
std::vector<std::pair<std::string, std::string>> DefineAjustes(
    data::Database& db, const std::vector<std::pair<std::string, std::string>>& valores) {
  std::string sql = "SELECT ";
  std::vector<data::SetParam> params;
  for (size_t i = 0; i < valores.size(); ++i) {
    const std::string nome = "$" + std::to_string(2 * i + 1), valor = "$" + std::to_string(2 * i + 2);
    if (i) sql += ", ";
    sql += "current_setting(" + nome + "), set_config(" + nome + ", " + valor + ", true)";
    params.push_back(data::SetParam::Value(valores[i].first));
    params.push_back(data::SetParam::Value(valores[i].second));
  }
  const data::SetRows r = data::ExecSet(db, sql, params);
  std::vector<std::pair<std::string, std::string>> antes;
  for (size_t i = 0; i < valores.size(); ++i)
    antes.emplace_back(valores[i].first, std::string(r.Text(0, static_cast<int>(2 * i))));
  return antes;
}

// Planner settings for the statements over a whole file, for this transaction until they are put
// back as they were.
class AjustesDoPlanejador {
 public:
  AjustesDoPlanejador(data::Database& db, const std::vector<std::pair<std::string, std::string>>& valores)
      : db_(db), antes_(DefineAjustes(db, valores)) {}
  void Restaura() { DefineAjustes(db_, antes_); }

 private:
  data::Database& db_;
  std::vector<std::pair<std::string, std::string>> antes_;
};

// Two numbers as the server writes them ("-12.50", "NaN", "Infinity"), compared as numbers.
int ComparaNumeros(std::string_view a, std::string_view b) {
  auto classe = [](std::string_view s) {  // -Infinity, finite, Infinity, NaN
    if (s == "NaN") return 3;
    if (s == "Infinity") return 2;
    if (s == "-Infinity") return 0;
    return 1;
  };
  const int ca = classe(a), cb = classe(b);
  if (ca != cb || ca != 1) return ca < cb ? -1 : ca > cb ? 1 : 0;
  const bool na = !a.empty() && a[0] == '-', nb = !b.empty() && b[0] == '-';
  if (na) a.remove_prefix(1);
  if (nb) b.remove_prefix(1);
  auto inteira = [](std::string_view s) {
    std::string_view i = s.substr(0, std::min(s.find('.'), s.size()));
    while (i.size() > 1 && i[0] == '0') i.remove_prefix(1);
    return i;
  };
  auto fracao = [](std::string_view s) {
    const size_t p = s.find('.');
    std::string_view f = p == std::string_view::npos ? std::string_view() : s.substr(p + 1);
    while (!f.empty() && f.back() == '0') f.remove_suffix(1);
    return f;
  };
  const std::string_view ia = inteira(a), ib = inteira(b), fa = fracao(a), fb = fracao(b);
  const bool za = (ia == "0" || ia.empty()) && fa.empty(), zb = (ib == "0" || ib.empty()) && fb.empty();
  if (za && zb) return 0;
  const int sa = za ? 0 : na ? -1 : 1, sb = zb ? 0 : nb ? -1 : 1;
  if (sa != sb) return sa < sb ? -1 : 1;
  int m = ia.size() != ib.size() ? (ia.size() < ib.size() ? -1 : 1) : ia.compare(ib);
  if (m == 0) m = fa.compare(fb);
  m = m < 0 ? -1 : m > 0 ? 1 : 0;
  return sa < 0 ? -m : m;
}

// The writing side, once the whole file is read: the supplier groups of the file's roots in one
// statement, the open titles that fit every bill, locked, in another, those of them already taken
// in a third, then all its rows in one COPY. The rows, their order, the pre-links and the suppliers
// are those that one statement per bill gives: the bills take titles in file order, each the
// fitting title with the earliest due date (then the lowest key) that no item, earlier ones of this
// file included, points to and that has no payment-modality rows. The server does not order the
// candidates: each bill orders its own, here.
class GravadorItens {
 public:
  GravadorItens(data::Database& db, std::string idImportacao, std::string empresa)
      : db_(db), idImportacao_(std::move(idImportacao)), empresa_(std::move(empresa)) {}

  void Grava(const std::vector<LoteItens>& lotes, TemposImportacao& tempos) {
    const auto inicio = Agora();
    std::vector<const LoteItens::ContaDDA*> contas;
    for (const LoteItens& l : lotes)
      for (const LoteItens::ContaDDA& c : l.contas) contas.push_back(&c);
    const std::vector<Vinculo> vinculos = PreVincula(contas);
    const auto copia = Agora();
    tempos.preVinculo = Segundos(inicio, copia);
    EscreveLinhas(lotes, vinculos);
    tempos.copia = Segundos(copia, Agora());
    if (!contas.empty()) ultimaRaiz_ = contas.back()->raiz;
  }

  // What one statement per bill leaves behind: the scratch list under key 0 holds the supplier
  // group of the last bill.
  void DeixaUltimoGrupo() {
    frame::LimpaClausulaIn(0);
    if (!ultimaRaiz_) return;
    auto it = grupos_.find(*ultimaRaiz_);
    if (it == grupos_.end()) return;
    for (const std::string& f : it->second) frame::InsereClausulaIn(0, rtl::Variant(std::stod(f)));
  }

 private:
  // A bill's pre-link: texts of the candidates' rows or of the groups, which outlive the copy.
  struct Vinculo {
    std::optional<std::string_view> titulo, fornecedor;
  };
  using Contas = std::vector<const LoteItens::ContaDDA*>;

  // Supplier groups: every supplier whose CNPJ or head-office CNPJ begins with a root, its own
  // CNPJ ranking before the head office's.
  void LeGrupos(const Contas& contas) {
    std::unordered_set<std::string_view> lidas;
    std::vector<Valor> raizes;
    for (const LoteItens::ContaDDA* c : contas)
      if (c->raiz && lidas.insert(*c->raiz).second) raizes.push_back(c->raiz);
    if (raizes.empty()) return;
    const data::SetRows g = data::ExecSet(db_,
        "SELECT r.raiz, f.codigo_fornecedor::text, min(f.ordem) AS ordem "
        "  FROM unnest($1::text[]) AS r (raiz) "
        "  JOIN (SELECT codigo_fornecedor, substr(velor.so_numero(cgc), 1, 8) AS raiz, 1 AS ordem FROM velor_mat.fornecedor "
        "        UNION ALL "
        "        SELECT codigo_fornecedor, substr(velor.so_numero(cgc_matriz), 1, 8), 2 FROM velor_mat.fornecedor) f "
        "    ON f.raiz = r.raiz "
        " GROUP BY r.raiz, f.codigo_fornecedor "
        " ORDER BY r.raiz, min(f.ordem), f.codigo_fornecedor",
        {data::SetParam::Column(raizes)});
    for (int i = 0, n = g.Count(); i < n; ++i) grupos_[std::string(g.Text(i, 0))].emplace_back(g.Text(i, 1));
  }

  std::vector<Vinculo> PreVincula(const Contas& contas) {
    std::vector<Vinculo> vinculos(contas.size());
    if (contas.empty()) return vinculos;
    // Hashed joins in memory, and no compiling of the plans: each of these statements runs once,
    // over a whole file.
    AjustesDoPlanejador ajustes(db_, {{"work_mem", "64MB"}, {"jit", "off"}});
    LeGrupos(contas);
    candidatos_ = Candidatos(contas);
    const data::SetRows& t = candidatos_;
    const std::unordered_set<std::string> deOutros = TomadosDepoisDaTrava(t);
    ajustes.Restaura();
    // Each bill's candidates in the order it takes them: the earliest due date, then the lowest key.
    const int n = t.Count();
    std::vector<uint32_t> conta(static_cast<size_t>(n));
    std::vector<uint32_t> inicio(contas.size() + 1, 0);
    for (int i = 0; i < n; ++i) {
      conta[static_cast<size_t>(i)] = static_cast<uint32_t>(t.Integer(i, 0));
      ++inicio[conta[static_cast<size_t>(i)] + 1];
    }
    for (size_t c = 0; c < contas.size(); ++c) inicio[c + 1] += inicio[c];
    std::vector<int> ordem(static_cast<size_t>(n));
    std::unordered_set<std::string_view> tomados;  // by the bills before
    tomados.reserve(contas.size());
    {
      std::vector<uint32_t> proximo(inicio.begin(), inicio.end() - 1);
      for (int i = 0; i < n; ++i) ordem[proximo[conta[static_cast<size_t>(i)]]++] = i;
    }
    for (size_t c = 0; c < contas.size(); ++c) {
      const auto de = ordem.begin() + inicio[c], ate = ordem.begin() + inicio[c + 1];
      if (ate - de > 1) std::sort(de, ate, [&](int x, int y) { return AntesNaOrdem(t, x, y); });
      for (auto it = de; it != ate; ++it) {
        const std::string_view titulo = t.Text(*it, 1);
        if (!deOutros.empty() && deOutros.count(std::string(titulo))) continue;
        if (tomados.insert(titulo).second) {
          vinculos[c] = {titulo, t.Text(*it, 2)};
          break;
        }
      }
    }
    for (size_t i = 0; i < contas.size(); ++i) {
      if (vinculos[i].titulo || !contas[i]->raiz) continue;
      auto it = grupos_.find(*contas[i]->raiz);
      if (it != grupos_.end() && !it->second.empty()) vinculos[i].fornecedor = std::string_view(it->second.front());
    }
    return vinculos;
  }

  // ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR of two candidate rows (column 3 is the due
  // date as a number, column 1 the key as the server writes a number).
  static bool AntesNaOrdem(const data::SetRows& t, int x, int y) {
    const bool nx = t.IsNull(x, 3), ny = t.IsNull(y, 3);
    if (nx != ny) return ny;  // nulls last
    if (!nx) {
      const int64_t vx = t.Integer(x, 3), vy = t.Integer(y, 3);
      if (vx != vy) return vx < vy;
    }
    return ComparaNumeros(t.Text(x, 1), t.Text(y, 1)) < 0;
  }

  // The open titles that fit each bill of the file: of a supplier of the bill's group (as read),
  // its value and, when the bill has one, its due date, of the company. One row per bill and title,
  // in no order (each bill orders its own). They are locked as they are found: a title another desk
  // is binding (or another import pre-linking) is left to that one, and this import's stay locked
  // until it commits. Whether a title is taken is asked next, once it is locked.
  data::SetRows Candidatos(const Contas& contas) {
    ListaSql ns, fs, vs, ds;
    for (size_t i = 0; i < contas.size(); ++i) {
      if (!contas[i]->raiz) continue;
      const auto g = grupos_.find(*contas[i]->raiz);
      if (g == grupos_.end()) continue;
      for (const std::string& f : g->second) {
        ns.Numero(std::to_string(i));
        fs.Texto(f);
        vs.TextoOuNulo(contas[i]->valor);
        ds.TextoOuNulo(contas[i]->vencimento);
      }
    }
    if (ns.Vazia()) return {};
    return data::ExecSet(db_,
        "SELECT c.n, t.sequencial_titulo_pagar::text, t.codigo_fornecedor::text,"
        "       CASE WHEN isfinite(t.data_vencimento) THEN extract(epoch FROM t.data_vencimento)::int8"
        "            WHEN t.data_vencimento < '2000-01-01' THEN -9223372036854775807 ELSE 9223372036854775807 END"
        "  FROM unnest($1::int[], $2::numeric[], $3::numeric[], $4::timestamp[]) AS c (n, fornecedor, valor, vencimento) "
        "  JOIN velor_fin.titulo_pagar t ON t.codigo_fornecedor = c.fornecedor AND t.valor = c.valor "
        " WHERE (c.vencimento IS NULL OR t.data_vencimento_original = c.vencimento) "
        "   AND t.codigo_empresa_local = $5::numeric "
        "   AND t.data_baixa IS NULL "
        "   FOR UPDATE OF t SKIP LOCKED",
        {ns.Param(), fs.Param(), vs.Param(), ds.Param(), data::SetParam::Value(empresa_)});
  }

  // The candidates that no bill may take: those an item points to, and those with payment-modality
  // rows. Read once the candidates are locked, by a statement of its own, so that what other desks
  // committed after the candidates' snapshot, before the locks, is seen too. The planner, which
  // knows the list's length, chooses between hashing the tables and one look-up by key per title.
  std::unordered_set<std::string> TomadosDepoisDaTrava(const data::SetRows& candidatos) {
    std::unordered_set<std::string> tomados;
    const int n = candidatos.Count();
    if (n == 0) return tomados;
    ListaSql lista;
    for (int i = 0; i < n; ++i) lista.Numero(candidatos.Text(i, 1));
    const data::SetRows r = data::ExecSet(db_,
        "SELECT c.t::text FROM unnest($1::numeric[]) AS c (t)"
        "  JOIN velor_fin.importacao_dda_item d ON d.sequencial_titulo_pagar = c.t "
        "UNION ALL "
        "SELECT c.t::text FROM unnest($1::numeric[]) AS c (t)"
        " WHERE EXISTS (SELECT 1 FROM velor_fin.titulo_pagar_modalidade m WHERE m.sequencial_titulo_pagar = c.t)",
        {lista.Param()});
    for (int i = 0, m = r.Count(); i < m; ++i) tomados.emplace(r.Text(i, 0));
    return tomados;
  }

  void EscreveLinhas(const std::vector<LoteItens>& lotes, const std::vector<Vinculo>& vinculos) {
    std::vector<std::string> colunas;
    for (int c = ID_IMPORTACAO_DDA; c < kColunasItem; ++c) colunas.push_back(rtl::LowerCase(kNomeColuna[static_cast<size_t>(c)]));
    const Vinculo semConta;
    size_t linhas = 0;
    for (const LoteItens& l : lotes) linhas += l.linhas.size();
    if (linhas == 0) return;
    data::CopyRows(db_, "velor_fin.importacao_dda_item", colunas, [&](data::CopyWriter& w) {
      size_t primeira = 0;  // the first bill of the run, among the file's
      for (const LoteItens& lote : lotes) {
        const std::string_view buf(lote.buf);
        for (const LoteItens::Linha& l : lote.linhas) {
          const size_t conta = primeira + l.conta;
          const Vinculo& v = l.conta < lote.contas.size() && conta < vinculos.size() ? vinculos[conta] : semConta;
          w.Encoded(idImportacao_);
          v.titulo ? w.Text(*v.titulo) : w.Null();
          w.Encoded(buf.substr(l.ini, l.meio - l.ini));
          v.fornecedor ? w.Text(*v.fornecedor) : w.Null();
          // The rest of the row, from its tab after the supplier's CNPJ type to its end of line.
          w.Encoded(buf.substr(l.meio + 1, l.fim - l.meio - 2));
          w.EndRow();
        }
        primeira += lote.contas.size();
      }
    });
  }

  data::Database& db_;
  std::string idImportacao_, empresa_;
  std::unordered_map<std::string, std::vector<std::string>> grupos_;
  data::SetRows candidatos_;
  Valor ultimaRaiz_;
};

// The file read on a thread of its own while this one does what needs no bill (the file's text goes
// to the server as soon as the first, short run is in). The database stays on this thread: a
// barcode layout the reader needs is asked for here, between statements. What either side raises
// is what the import raises, the reader's first, as when the whole file was read before anything
// was written (a refused file is then rolled back with whatever was written).
class LeituraParalela {
 public:
  LeituraParalela(const LeiauteDDA& leiaute, const std::vector<std::string_view>& linhas, LeiautesBoleto& boletos)
      : boletos_(boletos), linhas_(linhas), leiaute_(leiaute) {}
  ~LeituraParalela() {
    {
      std::lock_guard<std::mutex> lk(m_);
      cancelada_ = true;
    }
    cv_.notify_all();
    if (leitor_.joinable()) leitor_.join();
  }

  // Every run of bills the reader delivers, once the whole file is read. Meanwhile this thread answers
  // the reader's questions and, once the first run is in, does the work that needs no bill (then the
  // file's later banks wait for it).
  std::vector<LoteItens> Lotes(const std::function<void()>& enquantoLe) {
    const auto inicio = Agora();
    leitor_ = std::thread([this, inicio] {
      Le();
      leitura_ = Segundos(inicio, Agora());
    });
    std::vector<LoteItens> lotes;
    std::exception_ptr falha;
    bool feito = false;
    for (;;) {
      std::unique_lock<std::mutex> lk(m_);
      cv_.wait(lk, [&] { return pedido_ || !fila_.empty() || fim_; });
      if (pedido_) {
        const Pedido p = *pedido_;
        lk.unlock();
        Resposta r;
        try {
          r.linha = boletos_.Linha(p.banco, p.campo);
        } catch (...) {
          r.erro = std::current_exception();
        }
        lk.lock();
        pedido_.reset();
        resposta_ = std::move(r);
        cv_.notify_all();
        continue;
      }
      if (!fila_.empty()) {
        for (LoteItens& l : fila_) lotes.push_back(std::move(l));
        fila_.clear();
        lk.unlock();
        if (!feito && !falha) {
          feito = true;
          try {
            enquantoLe();
          } catch (...) {
            falha = std::current_exception();
          }
        }
        continue;
      }
      break;  // the reader is done and everything it read was taken
    }
    leitor_.join();
    if (erroLeitura_) std::rethrow_exception(erroLeitura_);
    if (falha) std::rethrow_exception(falha);
    if (!feito) enquantoLe();
    return lotes;
  }

  double SegundosDeLeitura() const { return leitura_; }

 private:
  struct Pedido {
    int64_t banco;
    std::string campo;
  };
  struct Resposta {
    std::optional<LinhaBoleto> linha;
    std::exception_ptr erro;
  };
  struct Cancelada {};

  // The reader's view of the bank's layouts: its own answers, and what it lacks asked of the writer.
  class LeiautesDoEscritor : public LeiautesBoleto {
   public:
    explicit LeiautesDoEscritor(LeituraParalela& l) : l_(l) {}
    std::optional<LinhaBoleto> Linha(int64_t banco, std::string_view nomeCampo) override {
      auto chave = std::make_pair(banco, std::string(nomeCampo));
      auto it = cache_.find(chave);
      if (it != cache_.end()) return it->second;
      std::optional<LinhaBoleto> r = l_.Pergunta({banco, std::string(nomeCampo)});
      cache_.emplace(std::move(chave), r);
      return r;
    }

   private:
    LeituraParalela& l_;
    std::map<std::pair<int64_t, std::string>, std::optional<LinhaBoleto>> cache_;
  };

  std::optional<LinhaBoleto> Pergunta(Pedido p) {
    std::unique_lock<std::mutex> lk(m_);
    if (cancelada_) throw Cancelada();
    pedido_ = std::move(p);
    resposta_.reset();
    cv_.notify_all();
    cv_.wait(lk, [&] { return resposta_.has_value() || cancelada_; });
    if (!resposta_) throw Cancelada();
    Resposta r = std::move(*resposta_);
    resposta_.reset();
    if (r.erro) std::rethrow_exception(r.erro);
    return r.linha;
  }

  void Entrega(LoteItens&& lote) {
    std::unique_lock<std::mutex> lk(m_);
    if (cancelada_) throw Cancelada();
    fila_.push_back(std::move(lote));
    cv_.notify_all();
  }

  void Le() {
    std::exception_ptr erro;
    try {
      LeiautesDoEscritor boletos(*this);
      LeitorLotes leitor(kPrimeiroLote, kContasPorLote, [this](LoteItens&& lote) { Entrega(std::move(lote)); });
      leiaute_.LeItens(linhas_, boletos, leitor);
      leitor.Entrega();
    } catch (const Cancelada&) {
    } catch (...) {
      erro = std::current_exception();
    }
    std::lock_guard<std::mutex> lk(m_);
    erroLeitura_ = erro;
    fim_ = true;
    cv_.notify_all();
  }

  static constexpr size_t kPrimeiroLote = 1000, kContasPorLote = 10000;

  LeiautesBoleto& boletos_;
  const std::vector<std::string_view>& linhas_;
  const LeiauteDDA& leiaute_;
  std::thread leitor_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<LoteItens> fila_;
  std::optional<Pedido> pedido_;
  std::optional<Resposta> resposta_;
  std::exception_ptr erroLeitura_;
  bool fim_ = false;
  bool cancelada_ = false;
  double leitura_ = 0;
};

// The company of the file: the companies whose CNPJ has the header's digits. The company chosen in
// the window wins when it is among them; with all companies chosen, only a company the user may
// choose is taken.
std::optional<std::string> EmpresaDoArquivo(const std::string& cnpj, const std::string& escolhida) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT E.CODIGO_EMPRESA,");
  q.SQL().Add("       CASE WHEN E.CODIGO_EMPRESA IN (SELECT P.CODIGO_EMPRESA FROM VELOR.EMPRESAS_PERMITIDAS P)");
  q.SQL().Add("            THEN 1 ELSE 0 END PERMITIDA");
  q.SQL().Add("  FROM VELOR_FIS.EMPRESA E");
  q.SQL().Add(" WHERE TO_CHAR(velor.so_numero(cgc),'FM000000000000000') = TO_CHAR(velor.so_numero(:cgc),'FM000000000000000')");
  q.SQL().Add(" ORDER BY E.CODIGO_EMPRESA");
  q.ParamByName("cgc").SetAsString(cnpj);
  q.Open();
  if (q.IsEmpty()) {
    MessageDlg(kMsgCnpjDesconhecido, MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
  std::optional<std::string> primeira, permitida;
  for (q.First(); !q.Eof(); q.Next()) {
    const std::string codigo = std::to_string(q.FieldByName("CODIGO_EMPRESA").Value().AsInt64());
    const bool ok = q.FieldByName("PERMITIDA").AsInteger() == 1;
    if (!primeira) primeira = codigo;
    if (ok && !permitida) permitida = codigo;
    if (escolhida != "0" && codigo == escolhida && ok) return codigo;
  }
  if (escolhida == "0" && permitida) return permitida;
  MessageDlg(kMsgEmpresaDiferente, MsgDlgType::Warning, ui::mbOK);
  throw rtl::EAbort();
}

// The key of an earlier import of the same file, when there is one. Every identity column compares
// null-safely: an agreement code left blank is stored as null.
std::optional<std::string> ImportacaoAnterior(const LeiauteDDA& leiaute, const CabecalhoDDA& cab) {
  data::Query q;
  q.SetDatabaseName("Data_Base");
  q.SQL().Add("SELECT ID_IMPORTACAO_DDA FROM VELOR_FIN.IMPORTACAO_DDA");
  q.SQL().Add(" WHERE CODIGO_BANCO = :CODIGO_BANCO");
  q.SQL().Add("   AND NUMERO_RETORNO_BANCO = :NUMERO_RETORNO_BANCO");
  q.SQL().Add("   AND DATA_ARQUIVO = :DATA_ARQUIVO");
  if (leiaute.IdentificaPorComunicacao()) {
    q.SQL().Add("   AND (CODIGO_COMUNICACAO = :CODIGO_COMUNICACAO OR (CODIGO_COMUNICACAO IS NULL AND :CODIGO_COMUNICACAO IS NULL))");
    Vincula(q, "CODIGO_COMUNICACAO", cab.codigoComunicacao);
  } else {
    q.SQL().Add("   AND (CODIGO_CONVENIO_BANCO = :CODIGO_CONVENIO_BANCO OR (CODIGO_CONVENIO_BANCO IS NULL AND :CODIGO_CONVENIO_BANCO IS NULL))");
    Vincula(q, "CODIGO_CONVENIO_BANCO", cab.convenio);
  }
  q.SQL().Add(" ORDER BY ID_IMPORTACAO_DDA");
  q.ParamByName("CODIGO_BANCO").SetAsString(std::to_string(leiaute.Banco()));
  q.ParamByName("NUMERO_RETORNO_BANCO").SetAsString(cab.numeroRetorno);
  q.ParamByName("DATA_ARQUIVO").SetAsString(cab.dataArquivo);
  q.Open();
  if (q.IsEmpty()) return std::nullopt;
  return std::to_string(q.FieldByName("ID_IMPORTACAO_DDA").Value().AsInt64());
}

// The advisory locks of the DDA imports, one per file identity.
constexpr int kTravaArquivoDDA = 0x0DDA;

// The file's turn: at once when no other desk imports it; otherwise the person is told so and
// either waits until that import ends or gives up (a silent abort, nothing written), asked once.
// A person waits here on purpose, for another desk's import of the same file: this desk holds nothing
// while it asks and waits, the other holds the turn only while it imports, never behind a box, and the
// tick that takes this desk's turn ends the wait window at once.
std::unique_ptr<data::AdvisoryLock> VezDoArquivo(data::Database& db, const std::string& identidade) {
  std::unique_ptr<data::AdvisoryLock> vez = data::AdvisoryLock::Try(db, kTravaArquivoDDA, identidade);
  if (vez) return vez;
  if (MessageDlg(kMsgImportacaoEmCurso, MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) throw rtl::EAbort();
  const bool chegou = forms::Aguarda(kMsgAguardandoImportacao, [&] {
    vez = data::AdvisoryLock::Try(db, kTravaArquivoDDA, identidade);
    return vez != nullptr;
  });
  if (!chegou) throw rtl::EAbort();
  return vez;
}

// A file's identity as the earlier-import test compares it.
std::string IdentidadeArquivo(const LeiauteDDA& leiaute, const CabecalhoDDA& cab) {
  const Valor& outra = leiaute.IdentificaPorComunicacao() ? cab.codigoComunicacao : cab.convenio;
  return std::to_string(leiaute.Banco()) + "|" + cab.numeroRetorno + "|" + cab.dataArquivo + "|" +
         (outra ? "=" + *outra : "null");
}

std::string Juntas(const std::vector<std::string_view>& linhas) {
  size_t n = 0;
  for (std::string_view l : linhas) n += l.size() + 2;
  std::string s;
  s.reserve(n);
  for (std::string_view l : linhas) {
    s += l;
    s += "\r\n";
  }
  return s;
}

bool SoAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The file's text as it is stored: its lines in UTF-8, each ended by CR LF. A file that already is
// that (plain ASCII, CR LF after every line: then it is as long as its lines and their ends) is
// stored from what was read; any other takes one copy, the code page's conversion one more.
const std::string& TextoArmazenado(const std::string& conteudo, const std::vector<std::string_view>& linhas,
                                   std::string& convertido) {
  size_t n = 0;
  for (std::string_view l : linhas) n += l.size() + 2;
  if (n == conteudo.size() && SoAscii(conteudo)) return conteudo;
  convertido = Juntas(linhas);
  if (!SoAscii(convertido)) convertido = AnsiParaUtf8(convertido);
  return convertido;
}

}  // namespace

TemposImportacao TemposDaUltimaImportacao() { return g_tempos; }

void ImportaArquivoDDA(TF_IntegracaoDDA& janela, const LeiauteDDA& leiaute) {
  const std::string caminho = janela.OpenDialog1->FileName;
  const std::string conteudo = LeArquivo(caminho);
  const std::vector<std::string_view> linhas = SeparaLinhas(conteudo);

  if (const std::optional<std::string> erro = ErroDeEstrutura(leiaute, linhas)) {
    MessageDlg(*erro, MsgDlgType::Error, ui::mbOK);
    throw rtl::EAbort();
  }
  const Registro cabecalho(linhas.front(), 1);
  if (leiaute.EhRemessa(cabecalho)) {
    MessageDlg(kMsgNaoEhRetorno, MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  }
  const CabecalhoDDA cab = leiaute.LeCabecalho(cabecalho);

  data::Query& lista = *janela.Q_IntegracaoDDA;
  data::Database& db = *lista.Database();
  // The questions come first, with no lock held while the person answers them.
  std::optional<std::string> anterior = ImportacaoAnterior(leiaute, cab);
  if (anterior && MessageDlg(kMsgJaImportado, MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
    throw rtl::EAbort();
  const std::string escolhida = std::to_string(janela.Q_Empresa->FieldByName("CODIGO_EMPRESA").Value().AsInt64());
  const std::string empresa = *EmpresaDoArquivo(cab.cnpj, escolhida);
  // Two desks importing one file take turns from the identity check to the commit. What the
  // person agreed to overwrite is checked again under the lock: when another desk imported the
  // file meanwhile, the question is asked again, about that import, with the lock let go.
  std::unique_ptr<data::AdvisoryLock> vez;
  for (;;) {
    vez = VezDoArquivo(db, IdentidadeArquivo(leiaute, cab));
    const std::optional<std::string> agora = ImportacaoAnterior(leiaute, cab);
    // One that another desk removed meanwhile needs no undo.
    if (!agora || agora == anterior) {
      anterior = agora;
      break;
    }
    vez.reset();
    anterior = agora;
    if (MessageDlg(kMsgJaImportado, MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes) throw rtl::EAbort();
  }

  TemposImportacao tempos;
  data::TransactionGuard tx(&db);
  try {
    if (anterior) {
      data::Query undo;
      undo.SetDatabaseName("Data_Base");
      undo.SQL().Add("BEGIN");
      undo.SQL().Add("  VELOR_FIN.PKG_IMPORTACAO_DDA_ITEM.DESFAZER_IMPORTACAO_DDA(:ID_IMPORTACAO_DDA);");
      undo.SQL().Add("END;");
      undo.ParamByName("ID_IMPORTACAO_DDA").SetAsString(*anterior);
      undo.ExecSQL();
    }

    const std::string id = NumeroCanonico(std::to_string(static_cast<int64_t>(frame::RetornaSequencial("VELOR_FIN.SQ_IMPORTACAO_DDA"))));
    data::Query& ins = *janela.Q_InsereImpotacaoDDA;
    ins.Close();
    ins.ParamByName("ID_IMPORTACAO_DDA").SetAsString(id);
    ins.ParamByName("CODIGO_EMPRESA").SetAsString(empresa);
    ins.ParamByName("CODIGO_BANCO").SetAsString(std::to_string(leiaute.Banco()));
    Vincula(ins, "CODIGO_COMUNICACAO", cab.codigoComunicacao);
    ins.ParamByName("NUMERO_RETORNO_BANCO").SetAsString(cab.numeroRetorno);
    ins.ParamByName("DATA_ARQUIVO").SetAsString(cab.dataArquivo);
    Vincula(ins, "CODIGO_CONVENIO_BANCO", cab.convenio);
    ins.ExecSQL();

    // The file's text goes to the server while the bills are read; the whole file is tens of
    // megabytes, sent as it is, without the copies the layer's parameters make.
    std::string convertido;
    auto guardaTexto = [&] {
      const auto inicio = Agora();
      const std::string& texto = TextoArmazenado(conteudo, linhas, convertido);
      data::ExecSet(db, "UPDATE velor_fin.importacao_dda SET arquivo = $1 WHERE id_importacao_dda = $2::numeric",
                    {data::SetParam::ViewOf(texto), data::SetParam::Value(id)});
      tempos.texto = Segundos(inicio, Agora());
    };
    LeiautesDoBanco boletos(*janela.Q_Banco);
    LeituraParalela leitura(leiaute, linhas, boletos);
    const std::vector<LoteItens> lotes = leitura.Lotes(guardaTexto);
    tempos.leitura = leitura.SegundosDeLeitura();
    GravadorItens gravador(db, id, empresa);
    gravador.Grava(lotes, tempos);
    gravador.DeixaUltimoGrupo();

    if (lista.Active() && lista.CachedUpdates() && lista.UpdatesPending()) lista.ApplyUpdates();
    const auto commit = Agora();
    tx.Commit();
    tempos.commit = Segundos(commit, Agora());
    if (lista.Active() && lista.CachedUpdates()) lista.CommitUpdates();
  } catch (const EBoletoNaoConfigurado& e) {
    tx.Rollback();
    vez->Release();
    MessageDlg(e.what(), MsgDlgType::Warning, ui::mbOK);
    throw rtl::EAbort();
  } catch (...) {
    tx.Rollback();
    try {
      if (lista.Active() && !lista.IsEmpty()) lista.Edit();
    } catch (...) {
    }
    throw;
  }
  vez->Release();
  g_tempos = tempos;
  // Told only once it is stored.
  MessageDlg(kMsgConcluida, MsgDlgType::Information, ui::mbOK);
}

}  // namespace dda
