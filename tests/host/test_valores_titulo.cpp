// The quotation function and the title package's value functions, which the list windows call
// several times a row and which are written for speed, give exactly what their first, plainer
// definitions gave (kept here as the reference): on the demo's titles and on generated titles that
// reach every branch, on several days, under the host's search path and under the module's.

#include <libpq-fe.h>

#include <memory>
#include <string>

#include "tests/support/TestDb.h"

namespace {

using testsupport::Exec;
using testsupport::Scalar;

// Deleter that lets a unique_ptr own a libpq connection, so it is closed on each way out of a
// test, an ASSERT that returns early included. Closing a connection with a transaction still open
// makes the server roll that transaction back.
struct PgFinish {
  void operator()(PGconn* c) const { PQfinish(c); }
};
using Conn = std::unique_ptr<PGconn, PgFinish>;

// The definitions the faster ones replaced, word for word but for their schema.
const char* kReferencia = R"SQL(
CREATE SCHEMA ref_valores;
GRANT USAGE ON SCHEMA ref_valores TO PUBLIC;
CREATE FUNCTION ref_valores.valor_indice(codigo_indice numeric, data oracle.date) RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
#variable_conflict use_variable
DECLARE
  r numeric;
BEGIN
  IF codigo_indice IS NULL OR data IS NULL THEN
    RETURN NULL;
  END IF;
  IF EXISTS (SELECT 1 FROM velor.config_velor c WHERE c.moeda_nacional = codigo_indice) THEN
    RETURN 1;
  END IF;
  SELECT q.valor INTO r
    FROM velor_fin.cotacao_indice q
   WHERE q.codigo_indice = codigo_indice AND q.data <= date_trunc('day', data)
   ORDER BY q.data DESC
   LIMIT 1;
  RETURN r;
END $$;
CREATE FUNCTION ref_valores.valor_liquidado(
  sequencial_titulo_pagar numeric, data oracle.date, codigo_indice numeric DEFAULT NULL) RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT coalesce(sum(v), 0)
    FROM (SELECT CASE WHEN p.estorno = 0 THEN p.valor_pago ELSE -p.valor_pago END v, p.data_pagamento
            FROM velor_fin.pagamento_titulo p
           WHERE p.sequencial_titulo_pagar = $1
          UNION ALL
          SELECT f.valor_pago, f.data_pagamento
            FROM velor_fin.pagamento_fatura f
           WHERE f.sequencial_titulo_pagar = $1) pagos
   WHERE $2 IS NULL OR pagos.data_pagamento < date_trunc('day', $2) + interval '1 day';
$$;
CREATE FUNCTION ref_valores.valor_aberto(sequencial_titulo_pagar numeric, data oracle.date)
RETURNS numeric
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
  SELECT CASE
           WHEN t.data_baixa IS NOT NULL AND ($2 IS NULL OR t.data_baixa <= $2) THEN 0
           ELSE greatest(t.valor - t.abatimento - ref_valores.valor_liquidado(t.sequencial_titulo_pagar, $2), 0)
         END
    FROM velor_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar = $1;
$$;
CREATE FUNCTION ref_valores.valor_atualizado(sequencial_titulo_pagar numeric, data oracle.date)
RETURNS numeric
LANGUAGE plpgsql STABLE SET search_path = pg_catalog AS $$
#variable_conflict use_variable
DECLARE
  t velor_fin.titulo_pagar%ROWTYPE;
  aberto numeric;
  dia date := coalesce(data, localtimestamp)::date;
  atraso integer;
BEGIN
  SELECT * INTO t FROM velor_fin.titulo_pagar x WHERE x.sequencial_titulo_pagar = sequencial_titulo_pagar;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  aberto := ref_valores.valor_aberto(sequencial_titulo_pagar, data);
  IF aberto = 0 THEN
    RETURN 0;
  END IF;
  atraso := dia - t.data_vencimento::date;
  IF atraso > 0 THEN
    aberto := aberto + t.multa + t.juros_multa + t.juros_mora + t.valor_juros + t.despesas
              + t.mora_diaria * atraso;
  ELSIF t.data_desconto IS NOT NULL AND dia <= t.data_desconto::date THEN
    aberto := aberto - CASE WHEN t.tipo_desconto = 'V' THEN coalesce(t.desconto, 0)
                            ELSE round(t.valor * coalesce(t.desconto, 0) / 100, 2) END
                     - t.desconto_diario * (t.data_desconto::date - dia);
  END IF;
  RETURN greatest(round(aberto, 2), 0);
END $$;
)SQL";

// Titles as the list's benchmark makes them, and varied so that every branch is reached: a foreign
// index with quotations and one without, late and early titles with every surcharge and both kinds of
// discount, settled ones (before and after the days looked at), payments, reversals, invoice payments.
const char* kTitulos = R"SQL(
INSERT INTO velor_fin.indice VALUES (1, 'REAL', ',0.00', 'R$') ON CONFLICT DO NOTHING;
INSERT INTO velor_fin.indice VALUES (901, 'DOLAR TESTE', ',0.00', 'US$'), (902, 'SEM COTACAO', ',0.00', '?');
INSERT INTO velor_fin.cotacao_indice VALUES (901, current_date - 30, 4.9), (901, current_date - 10, 5.1234),
  (901, current_date, 5.2), (901, current_date + 5, 5.35);
INSERT INTO velor_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (901, 'Empresa Valores', 1);
INSERT INTO velor_fin.especie_titulo VALUES (901, 'VLT', 'VALORES');
INSERT INTO velor_mat.fornecedor (codigo_fornecedor, razao_social, nome_fantasia) VALUES (901, 'Fornecedor Valores', 'FV');
INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, data_emissao, data_vencimento,
    data_vencimento_original, valor, numero_titulo, sequencial_especie_titulo, codigo_empresa, codigo_indice,
    codigo_empresa_local, usuario_criacao, data_baixa, valor_pago, abatimento, multa, juros_multa, juros_mora,
    valor_juros, despesas, mora_diaria, desconto, tipo_desconto, data_desconto, desconto_diario)
  SELECT 900000 + g, 901, current_date - 100, current_date + (g % 90 - 45), current_date + (g % 90 - 45),
         100 + g % 500 + (g % 100) / 100.0, 'VL-' || g, 901, 901,
         CASE g % 8 WHEN 0 THEN 901 WHEN 4 THEN 902 ELSE 1 END, 901, 'VELOR_APP',
         CASE WHEN g % 11 = 0 THEN current_date - 5 WHEN g % 13 = 0 THEN current_date + 3 END, 0,
         CASE WHEN g % 7 = 0 THEN 10 ELSE 0 END, CASE WHEN g % 3 = 0 THEN 5.55 ELSE 0 END,
         CASE WHEN g % 5 = 0 THEN 1.01 ELSE 0 END, CASE WHEN g % 9 = 0 THEN 2.5 ELSE 0 END,
         CASE WHEN g % 10 = 0 THEN 3.33 ELSE 0 END, CASE WHEN g % 12 = 0 THEN 7 ELSE 0 END,
         CASE WHEN g % 4 = 1 THEN 0.37 ELSE 0 END, (g % 5) * 1.5, CASE WHEN g % 2 = 0 THEN 'V' ELSE 'P' END,
         CASE WHEN g % 3 <> 2 THEN current_date + (g % 20 - 10) END, CASE WHEN g % 6 = 0 THEN 0.11 ELSE 0 END
    FROM generate_series(1, 800) g;
INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago, estorno)
  SELECT 900000 + g, current_date - 10 + interval '14 hours', 30.25, 0 FROM generate_series(1, 800) g WHERE g % 3 = 0
  UNION ALL
  SELECT 900000 + g, current_date - 2, 30.25, 1 FROM generate_series(1, 800) g WHERE g % 6 = 0
  UNION ALL
  SELECT 900000 + g, current_date + 2, 100 + g % 500, 0 FROM generate_series(1, 800) g WHERE g % 5 = 0;
INSERT INTO velor_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_pago)
  SELECT 900000 + g, current_date - 1 + interval '9 hours', 20 FROM generate_series(1, 800) g WHERE g % 7 = 0;
ANALYZE;
)SQL";

// Every title and index on each day (none, a time of day among them) where a function and its
// reference differ, as "function(key, day): new <> reference", at most five.
const char* kDiferencas = R"SQL(
WITH dias(dia) AS (
  VALUES (NULL::oracle.date), ((current_date - 20)::oracle.date), ((current_date + time '15:30')::oracle.date),
         ((current_date + 4)::oracle.date), ((current_date + 60)::oracle.date)),
chaves(chave, indice) AS (
  SELECT t.sequencial_titulo_pagar, t.codigo_indice FROM velor_fin.titulo_pagar t
  UNION ALL SELECT -1, NULL),
valores AS (
  SELECT c.chave, d.dia,
         velor_fin__pkg_titulo_pagar.valor_atualizado(c.chave, d.dia) atualizado,
         ref_valores.valor_atualizado(c.chave, d.dia) atualizado_ref,
         velor_fin__pkg_titulo_pagar.valor_aberto(c.chave, d.dia) aberto,
         ref_valores.valor_aberto(c.chave, d.dia) aberto_ref,
         velor_fin__pkg_titulo_pagar.valor_liquidado(c.chave, d.dia, c.indice) liquidado,
         ref_valores.valor_liquidado(c.chave, d.dia, c.indice) liquidado_ref,
         velor_fin.valor_indice(c.indice, d.dia) indice,
         ref_valores.valor_indice(c.indice, d.dia) indice_ref
    FROM chaves c CROSS JOIN dias d)
SELECT coalesce(string_agg(x, '; '), '') FROM (
  SELECT f || '(' || chave || ', ' || coalesce(dia::text, 'null') || '): ' || coalesce(novo::text, 'null') || ' <> '
         || coalesce(ref::text, 'null') x
    FROM valores,
         LATERAL (VALUES ('valor_atualizado', atualizado, atualizado_ref), ('valor_aberto', aberto, aberto_ref),
                         ('valor_liquidado', liquidado, liquidado_ref), ('valor_indice', indice, indice_ref)) v(f, novo, ref)
   WHERE novo IS DISTINCT FROM ref
   LIMIT 5) d
)SQL";

// The payments changed every way the windows and the host change them: amounts, reversals, days
// (before and after the days looked at), the title they belong to, removed ones, titles removed with
// their payments.
const char* kPagamentosAlterados = R"SQL(
UPDATE velor_fin.pagamento_titulo SET valor_pago = valor_pago + 7.77
 WHERE sequencial_titulo_pagar % 4 = 0 AND sequencial_titulo_pagar > 900000;
UPDATE velor_fin.pagamento_titulo SET estorno = 1 - estorno WHERE sequencial_titulo_pagar % 10 = 3;
UPDATE velor_fin.pagamento_titulo SET data_pagamento = data_pagamento + 30 WHERE sequencial_titulo_pagar % 9 = 0;
UPDATE velor_fin.pagamento_titulo SET data_pagamento = data_pagamento - 40 WHERE sequencial_titulo_pagar % 15 = 0;
UPDATE velor_fin.pagamento_titulo SET sequencial_titulo_pagar = sequencial_titulo_pagar + 1
 WHERE sequencial_titulo_pagar % 12 = 0 AND sequencial_titulo_pagar BETWEEN 900001 AND 900799;
DELETE FROM velor_fin.pagamento_titulo WHERE sequencial_titulo_pagar % 20 = 0;
UPDATE velor_fin.pagamento_fatura SET valor_pago = 25.5, data_pagamento = current_date + 1
 WHERE sequencial_titulo_pagar % 14 = 0;
DELETE FROM velor_fin.pagamento_fatura WHERE sequencial_titulo_pagar % 21 = 0;
UPDATE velor_fin.pagamento_titulo SET observacao = 'sem efeito no valor' WHERE sequencial_titulo_pagar % 2 = 1;
DELETE FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar IN (900030, 900035, 900042);
)SQL";

// Returns a raw connection that the caller owns; each caller here wraps it in Conn at once. A
// failed connection is returned too, because libpq hands back an object that still needs PQfinish
// and that carries the error text.
PGconn* Admin(const testsupport::TestDatabase& db) {
  // The leading space keeps the added keywords apart from whatever the server's conninfo ends
  // with. The database name goes in unquoted, so it must hold no spaces or quotes.
  PGconn* c = PQconnectdb((testsupport::ServerConninfo() + " user=velor_admin dbname=" + db.Name()).c_str());
  // EXPECT rather than ASSERT, since googletest's fatal assertions only compile in functions
  // returning void. After a failure here the caller carries on, and its statements fail on the
  // dead connection.
  EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  return c;
}

// The reference functions and generated titles are made once for the whole suite, and this fixture
// does not put them back between tests. The tests therefore compare a function with its reference,
// or with a value read beforehand, and not with fixed totals.
class ValoresTitulo : public testsupport::DbTest {
 protected:
  // Googletest calls this static function by name on the fixture, so it hides the base's, which
  // runs only because it is called explicitly.
  static void SetUpTestSuite() {
    testsupport::DbTest::SetUpTestSuite();
    Conn admin(Admin(Db()));
    // The SQL-language bodies are checked when created, so the tables they read must exist by now,
    // before the demo's rows are loaded. For the same reason valor_liquidado is created ahead of
    // valor_aberto, which calls it.
    Exec(admin.get(), kReferencia);
    testsupport::LoadDemo(Db(), VELOR_SOURCE_DIR);
    // Goes after the demo so that its closing ANALYZE covers both sets of rows. Index 1 may
    // already be there, hence its ON CONFLICT; the other rows use keys from 901 and titles from
    // 900001 up, which must stay clear of the demo's.
    Exec(admin.get(), kTitulos);
  }
};

TEST_F(ValoresTitulo, TheFasterFunctionsGiveWhatTheirReferenceGaveOnEveryTitleAndDay) {
  Conn app(Db().Connect());
  // The generated titles reach each branch of the updated value, so the comparison means something.
  const std::string hoje = "localtimestamp(0)::oracle.date";
  // Late titles with surcharges. Title 900001 is worth 101.01, fell due 44 days ago and has a
  // daily charge of 0.37, so the reference gives 101.01 + 0.37 * 44 = 117.29 against 101.01 open.
  EXPECT_NE(Scalar(app.get(), "SELECT count(*) FROM velor_fin.titulo_pagar t WHERE ref_valores.valor_atualizado("
                              "t.sequencial_titulo_pagar, " + hoje + ") > ref_valores.valor_aberto(t.sequencial_titulo_pagar, " +
                              hoje + ")"),
            "0");
  // Titles still within their discount date. Title 900058 is worth 158.58, falls due in 13 days
  // and has a fixed discount of 4.50 valid for 8 more days, so its updated value is 154.08.
  EXPECT_NE(Scalar(app.get(), "SELECT count(*) FROM velor_fin.titulo_pagar t WHERE ref_valores.valor_atualizado("
                              "t.sequencial_titulo_pagar, " + hoje + ") < ref_valores.valor_aberto(t.sequencial_titulo_pagar, " +
                              hoje + ")"),
            "0");
  // Titles closed by payments alone, not by a settlement date. The payments dated two days ahead
  // count by day four: title 900100 owes 200.00 and is paid 200, while 900015 owes 115.15 and is
  // paid 145.25, which the reference raises from -30.10 to 0.
  EXPECT_NE(Scalar(app.get(), "SELECT count(*) FROM velor_fin.titulo_pagar t WHERE t.data_baixa IS NULL AND "
                              "ref_valores.valor_aberto(t.sequencial_titulo_pagar, (current_date + 4)::oracle.date) = 0"),
            "0");
  // Index 901 gives today's quotation, 5.2. Index 902 has none and gives null, and null NOT IN (1)
  // is not true, so those titles are not counted: a nonzero count proves that a real quotation was
  // found.
  EXPECT_NE(Scalar(app.get(), "SELECT count(*) FROM velor_fin.titulo_pagar t WHERE "
                              "ref_valores.valor_indice(t.codigo_indice, " + hoje + ") NOT IN (1)"),
            "0");
  // Generated keys start at 900001, so lower ones come from the demo. Without this check an empty
  // demo would go unnoticed, because the comparison also returns an empty string when there is
  // nothing to compare.
  EXPECT_GT(std::stoi(Scalar(app.get(), "SELECT count(*) FROM velor_fin.titulo_pagar WHERE sequencial_titulo_pagar < 900000")),
            0)
      << "the demo's titles are compared too";

  // The host's own path, then the module's, whose compat_oracle operators come first.
  EXPECT_EQ(Scalar(app.get(), kDiferencas), "");
  // Holds for the rest of this session. The reference functions fix their own search_path to
  // pg_catalog, so their bodies resolve names the same way under both paths.
  Exec(app.get(), "SET search_path = compat_oracle, compat, oracle, pg_catalog, public");
  // An empty string means no difference. The comparison uses IS DISTINCT FROM, so two nulls agree,
  // but a null against a 0 is reported.
  EXPECT_EQ(Scalar(app.get(), kDiferencas), "");
}

// Checks that the paid sums follow each kind of change to the payment rows, with the reference
// adding those rows up afresh each time.
TEST_F(ValoresTitulo, ChangedMovedAndRemovedPaymentsLeaveTheValuesTheirReferenceGives) {
  Conn app(Db().Connect());
  // The statements build on one another, so their order matters. Both payments of title 900012,
  // one of them a reversal, go from 30.25 to 38.02 and then move to 900013; the flip of reversals
  // on keys ending in 3 ran before that move and leaves them alone.
  Exec(app.get(), kPagamentosAlterados);
  EXPECT_EQ(Scalar(app.get(), kDiferencas), "");
  // A payment table emptied at once fires no row triggers.
  Conn admin(Admin(Db()));
  // The invoice payments' share must leave every title's sum while the direct payments' share
  // stays.
  Exec(admin.get(), "TRUNCATE velor_fin.pagamento_fatura");
  EXPECT_EQ(Scalar(app.get(), kDiferencas), "");
  // Title 900002 gets no payment from the generated rows or from the changes above, so this starts
  // from nothing paid: today the reference gives 11.11 paid and 102.02 - 11.11 = 90.91 open, and
  // on the day 20 days back still 0 paid.
  Exec(admin.get(), "INSERT INTO velor_fin.pagamento_fatura (sequencial_titulo_pagar, data_pagamento, valor_pago) "
                    "VALUES (900002, current_date - 3, 11.11)");
  EXPECT_EQ(Scalar(app.get(), kDiferencas), "");
}

// Two open transactions add a payment to the same title. If each worked from the sum it first saw,
// one payment would overwrite the other and the total would grow by 10.01 or 20.02 only.
TEST_F(ValoresTitulo, TwoDesksPayingOneTitleAtOnceBothCount) {
  Conn a(Db().Connect()), b(Db().Connect());
  // A null day sets no date limit, so every payment of the title counts.
  const std::string pago = "SELECT velor_fin__pkg_titulo_pagar.valor_liquidado(900777, NULL)";
  // The title already has a generated payment of 30.25, and an invoice payment of 20 unless the
  // truncating test has emptied that table, so only the growth from here is checked.
  const std::string antes = Scalar(a.get(), pago);
  // The amount is passed as text and lands in the SQL as a decimal literal, so no binary floating
  // point rounds it.
  const auto paga = [](const std::string& valor) {
    return "INSERT INTO velor_fin.pagamento_titulo (sequencial_titulo_pagar, data_pagamento, valor_pago) "
           "VALUES (900777, current_date - 1, " +
           valor + ")";
  };
  Exec(a.get(), "BEGIN");
  Exec(a.get(), paga("10.01"));
  // The second desk's payment waits for the first desk's commit, then adds to what it left.
  Exec(b.get(), "BEGIN");
  // Sent without waiting for the answer. A blocking call would hang here, since the commit it
  // waits for is issued by this same thread on the next line.
  ASSERT_EQ(PQsendQuery(b.get(), paga("20.02").c_str()), 1) << PQerrorMessage(b.get());
  Exec(a.get(), "COMMIT");
  // PQgetResult blocks until the insert finishes, and its null return marks the command as
  // complete. The results must be read to that point before the connection can take its next
  // command.
  while (PGresult* r = PQgetResult(b.get())) {
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
    PQclear(r);
  }
  // Must come before the reading below, because the first connection sees the second payment only
  // once it is committed.
  Exec(b.get(), "COMMIT");
  // The subtraction is done by the server in exact numeric arithmetic, so 10.01 + 20.02 can be
  // compared as the text 30.03.
  EXPECT_EQ(Scalar(a.get(), pago + " - (" + antes + ")"), "30.03");
  EXPECT_EQ(Scalar(a.get(), kDiferencas), "");
}

// The session that may change payments, and so move the sums, must not be able to change the sums
// table directly.
TEST_F(ValoresTitulo, NoDeskWritesTheKeptSumsItself) {
  Conn app(Db().Connect());
  // Called through libpq directly because the error result is itself what is checked. PostgreSQL
  // tests the privilege before it touches rows, so the refusal does not depend on what the table
  // holds.
  PGresult* r = PQexec(app.get(), "UPDATE velor_fin.titulo_pagar_pago SET valor_pago = 0");
  EXPECT_EQ(PQresultStatus(r), PGRES_FATAL_ERROR);
  // The exact code tells a refusal from other errors, such as a missing table or column. Had the
  // update succeeded, the field would be null, which EXPECT_STREQ reports as a mismatch.
  EXPECT_STREQ(PQresultErrorField(r, PG_DIAG_SQLSTATE), "42501");  // insufficient privilege
  // Conn owns the connection only; a result has to be freed separately.
  PQclear(r);
}

}  // namespace
