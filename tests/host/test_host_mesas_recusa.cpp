// A clerk reading a refusal at one desk holds nothing of the others: desk A's save is refused (the
// invoice already entered, the INSS code already taken) and its message stays on the screen, held at
// the desks' gate, while desk B saves its own work of the same supplier or table and the host's own
// program writes the rows A's check decided on. Each velor-host process on its own session.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Formats.h"
#include "tests/support/DemoScripts.h"
#include "tests/support/Desks.h"
#include "tests/support/TestDb.h"

namespace {

// What the session holds while its message is up, beyond this statement's own: nothing.
const std::string kNadaPreso =
    "sql \"SELECT count(*) FROM pg_locks WHERE pid = pg_backend_pid() AND locktype <> 'virtualxid' "
    "AND mode <> 'AccessShareLock'\" \"0\"\n";

// A desk that would wait on a lock fails at once instead of hanging.
const std::string kSemEspera = "sql \"SET lock_timeout = '5s'\" \"\"\n";

const std::string kMsgMesmoNumero =
    "Operação não permitida! Já existe um título a pagar com este mesmo número, fornecedor, espécie e empresa!";

std::string DiaDaqui(int dias) { return rtl::DateToStr(rtl::IncDay(rtl::Date(), dias)); }

// From the title list: a new title of the supplier for the invoice, due in 30 days, of the value.
std::string TituloNovo(const std::string& numero, const std::string& valor, const std::string& fornecedor = "1001") {
  return "click F_Titulo_Pagar.B_Novo\n"
         "window F_Titulo_Pagar_Detalhe\n"
         "type F_Titulo_Pagar_Detalhe.DBEdit2 \"" + fornecedor + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit2 Tab\n"
         "type F_Titulo_Pagar_Detalhe.DBEdit1 \"" + numero + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit1 Tab\n"
         "type F_Titulo_Pagar_Detalhe.DBDateEdit2 \"" + DiaDaqui(30) + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBDateEdit2 Tab\n"
         "type F_Titulo_Pagar_Detalhe.DBEdit7 \"" + valor + "\"\n"
         "key F_Titulo_Pagar_Detalhe.DBEdit7 Tab\n";
}

const std::string kInss = "F_Parametro_Pagamento_Eletronico_INSS.";

// From the parameters: the INSS codes' dialog on a new code, typed.
std::string CodigoNovo(const std::string& codigo, const std::string& descricao) {
  return "click F_Parametro_Pagamento_Eletronico.SpeedButton4\n"
         "window F_Parametro_Pagamento_Eletronico_INSS\n"
         "type " + kInss + "DBEdit1 \"" + codigo + "\"\n"
         "type " + kInss + "DBEdit2 \"" + descricao + "\"\n";
}

// Desk A: the invoice entered, then entered again: refused, up to the refusal's message step.
std::string TituloEntradoDuasVezes(const std::string& numero) {
  return TituloNovo(numero, "870,00") +
         "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "closed F_Titulo_Pagar_Detalhe\n" +
         TituloNovo(numero, "910,00") +
         "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "message warning \"" + kMsgMesmoNumero + "\"\n";
}

// Desk A after its refusal: what was typed is there; the window is left without saving.
std::string TituloDeixado(const std::string& numero, const std::string& valor) {
  return "expect F_Titulo_Pagar_Detalhe.DBEdit1.Text \"" + numero + "\"\n"
         "expect F_Titulo_Pagar_Detalhe.DBEdit7.Text \"" + valor + "\"\n"
         "click F_Titulo_Pagar_Detalhe.B_Sair\n"
         "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
         "answer No\n"
         "closed F_Titulo_Pagar_Detalhe\n";
}

// Desk B: a new title saved, and there.
std::string TituloGravado(const std::string& numero) {
  return TituloNovo(numero, "450,00") +
         "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "closed F_Titulo_Pagar_Detalhe\n"
         "sql \"SELECT count(*) FROM velor_fin.titulo_pagar WHERE numero_titulo = '" + numero + "'\" \"1\"\n";
}

const std::string kLinhaDoFornecedor =
    "UPDATE velor_mat.fornecedor SET razao_social = razao_social WHERE codigo_fornecedor = 1001";

struct Caso {
  const char* nome;
  bool pagamentos;  // the module: finpayments, else finpayables
  const char* chamada;
  std::string abre, fecha;    // each desk's first and last steps
  std::string preparo;        // what the database holds before the desks start ("": the demo as it is)
  std::string mesaA;          // desk A up to the message step it holds
  std::string depoisA;        // desk A once the message is answered
  std::string mesaB;          // desk B's save while A's message is up, checked
  std::string escritaDoHost;  // the host's own write of the rows A's check decided on
  std::string gravado;        // at the end, what the database holds ...
  std::string esperado;       // ... this
};

const std::string kListaTitulos = "window F_Titulo_Pagar\n";
const std::string kSaiDaLista = "click F_Titulo_Pagar.B_Sair\nclosed F_Titulo_Pagar\n";
const std::string kParametros =
    "window F_Parametro_Pagamento_Eletronico\nclick F_Parametro_Pagamento_Eletronico.TabSheet3\n";
const std::string kSaiDosParametros =
    "click F_Parametro_Pagamento_Eletronico.B_Sair\nclosed F_Parametro_Pagamento_Eletronico\n";

const Caso kCasos[] = {
    {"AnotherNumberOfTheSupplier", false, "window:F_Titulo_Pagar", kListaTitulos, kSaiDaLista, "",
     TituloEntradoDuasVezes("NF 78001"), TituloDeixado("NF 78001", "910,00"), TituloGravado("NF 78002"),
     kLinhaDoFornecedor,
     "SELECT string_agg(numero_titulo || ':' || valor, ',' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar "
     "WHERE numero_titulo LIKE 'NF 7800_'",
     "NF 78001:870.00,NF 78002:450.00"},
    {"InstalmentsOfAnotherTitleOfTheSupplier", false, "window:F_Titulo_Pagar", kListaTitulos, kSaiDaLista, "",
     TituloEntradoDuasVezes("NF 78101"), TituloDeixado("NF 78101", "910,00"),
     testsupport::AbreTituloDaLista("000140/1") + testsupport::PedeParcelas(2) + testsupport::ConfirmaParcelas() +
         testsupport::ParcelasGeradas() +
         "click F_Titulo_Pagar_Detalhe.B_Sair\n"
         "closed F_Titulo_Pagar_Detalhe\n",
     kLinhaDoFornecedor,
     "SELECT string_agg(numero_titulo, ',' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar "
     "WHERE numero_titulo LIKE '000140%' OR numero_titulo LIKE 'NF 781%'",
     "000140-2,000140-3,000140/1,NF 78101"},
    // Its favoured party is desk A's supplier: the title's row refers to that supplier's row.
    {"ATitleOfAnotherSupplierInFavourOfTheSupplier", false, "window:F_Titulo_Pagar", kListaTitulos, kSaiDaLista,
     "INSERT INTO velor_fin.conta_corrente_entidade (id_conta_corrente_entidade, id_entidade, id_entidade_favorecido, "
     "codigo_banco, agencia, digito_agencia, conta, digito_conta, tipo_pessoa_favorecido) SELECT 7001, b.id_entidade, "
     "a.id_entidade, (SELECT min(codigo_banco) FROM velor_fin.banco), '4321', '0', '55555', '7', 'J' "
     "FROM velor_mat.fornecedor a, velor_mat.fornecedor b "
     "WHERE a.codigo_fornecedor = 1001 AND b.codigo_fornecedor = 1002",
     TituloEntradoDuasVezes("NF 78201"), TituloDeixado("NF 78201", "910,00"),
     TituloNovo("NF 78202", "450,00", "1002") +
         "click F_Titulo_Pagar_Detalhe.tbFavorecido\n"
         "type F_Titulo_Pagar_Detalhe.edtFavorecido \"1001\"\n"
         "key F_Titulo_Pagar_Detalhe.edtFavorecido Tab\n"
         "click F_Titulo_Pagar_Detalhe.B_Grava\n"
         "closed F_Titulo_Pagar_Detalhe\n",
     kLinhaDoFornecedor,
     "SELECT string_agg(numero_titulo || ':' || codigo_fornecedor || ':' || coalesce(codigo_favorecido::text, '-'), "
     "',' ORDER BY numero_titulo) FROM velor_fin.titulo_pagar WHERE numero_titulo LIKE 'NF 782%'",
     "NF 78201:1001:-,NF 78202:1002:1001"},
    {"AnotherInssCode", true, "ex_parametro_pagamento_eletronico", kParametros, kSaiDosParametros, "",
     CodigoNovo("7500", "Empregado") +
         "click " + kInss + "B_Grava\n"
         "closed F_Parametro_Pagamento_Eletronico_INSS\n" +
         CodigoNovo("7500", "Empregado doméstico") +
         "click " + kInss + "B_Grava\n"
         "message error \"O código de pagamento do INSS 7500 já está cadastrado!\"\n",
     "expect " + kInss + "DBEdit1.Text \"7500\"\n"
     "expect " + kInss + "DBEdit2.Text \"Empregado doméstico\"\n"
     "click " + kInss + "B_Sair\n"
     "message confirmation \"Dados alterados. Deseja gravar o registro?\"\n"
     "answer No\n"
     "closed F_Parametro_Pagamento_Eletronico_INSS\n",
     CodigoNovo("7600", "Contribuinte individual") +
         "click " + kInss + "B_Grava\n"
         "closed F_Parametro_Pagamento_Eletronico_INSS\n"
         "sql \"SELECT count(*) FROM velor_rh.parametro_pagamento_inss WHERE codigo = '7600'\" \"1\"\n",
     "INSERT INTO velor_rh.parametro_pagamento_inss VALUES (nextval('velor_rh.sq_parametro_pagamento_inss'), "
     "'7700', 'Outro programa')",
     "SELECT string_agg(codigo || ':' || descricao, ',' ORDER BY codigo) FROM velor_rh.parametro_pagamento_inss "
     "WHERE codigo IN ('7500', '7600', '7700')",
     "7500:Empregado,7600:Contribuinte individual,7700:Outro programa"},
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

class MesasComRecusaAberta : public testsupport::DbTest, public testing::WithParamInterface<Caso> {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    testsupport::LoadDemoTitles(conn, VELOR_SOURCE_DIR);
  }
};

INSTANTIATE_TEST_SUITE_P(Mesas, MesasComRecusaAberta, testing::ValuesIn(kCasos),
                         [](const auto& p) { return std::string(p.param.nome); });

TEST_P(MesasComRecusaAberta, AnotherDeskAndTheHostWriteWhileTheMessageIsUp) {
  const Caso& c = GetParam();
  if (!c.preparo.empty()) testsupport::Exec(conn, c.preparo);
  testsupport::Desks mesas(VELOR_HOST_EXE, c.pagamentos ? FINPAYMENTS_SO : FINPAYABLES_SO, Db().Conninfo());
  mesas.Start(c.abre + c.mesaA + kNadaPreso + mesas.GateStep() + "answer OK\n" + c.depoisA + c.fecha, c.chamada);
  if (!mesas.AllAtGate(60)) {
    const std::vector<testsupport::DeskResult> r = mesas.Finish(10);
    FAIL() << "desk A's message never came: " << r[0].output;
  }
  const auto inicio = std::chrono::steady_clock::now();
  mesas.Start(c.abre + kSemEspera + c.mesaB + c.fecha, c.chamada);
  const bool bTerminou = mesas.Ended(1, 60);
  const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  std::cout << "desk B's save with desk A's message up: " << segundos << " s\n";
  {
    PGconn* host = Db().Connect();
    testsupport::Exec(host, "SET lock_timeout = '2s'");
    testsupport::Exec(host, c.escritaDoHost);
    PQfinish(host);
  }
  mesas.Open();
  const std::vector<testsupport::DeskResult> r = mesas.Finish(60);
  EXPECT_TRUE(bTerminou) << "desk B waited on desk A's message";
  EXPECT_EQ(r[0].code, 0) << "desk A: " << r[0].output;
  EXPECT_EQ(r[1].code, 0) << "desk B: " << r[1].output;
  EXPECT_EQ(testsupport::Scalar(conn, c.gravado), c.esperado);
}

// Desk A's save has found the invoice new and goes on with its other checks when another desk stores
// it: held there by a table its last checks read, locked by the driver. Let go, it checks the number
// again under its lock, and is refused after its transaction ended; the invoice is stored once.
class MesaUltrapassada : public testsupport::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    testsupport::LoadDemoTitles(conn, VELOR_SOURCE_DIR);
  }
  // Whether a session of this database waits for a lock on the table, within the seconds.
  bool EsperaPelaTabela(const std::string& tabela, double segundos) {
    const std::string sql = "SELECT count(*) FROM pg_locks WHERE NOT granted AND relation = '" + tabela +
                            "'::regclass AND database = "
                            "(SELECT oid FROM pg_database WHERE datname = current_database())";
    const auto ate = std::chrono::steady_clock::now() + std::chrono::duration<double>(segundos);
    while (std::chrono::steady_clock::now() < ate) {
      if (testsupport::Scalar(conn, sql) != "0") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

TEST_F(MesaUltrapassada, TheNumberStoredByAnotherDeskDuringTheSaveIsRefusedWithNothingHeld) {
  testsupport::Desks mesas(VELOR_HOST_EXE, FINPAYABLES_SO, Db().Conninfo());
  mesas.Start(kListaTitulos + TituloNovo("NF 78401", "870,00") + mesas.GateStep() +
                  "click F_Titulo_Pagar_Detalhe.B_Grava\n"
                  "message warning \"" + kMsgMesmoNumero + "\"\n" + kNadaPreso + "answer OK\n" +
                  TituloDeixado("NF 78401", "870,00") + kSaiDaLista,
              "window:F_Titulo_Pagar");
  ASSERT_TRUE(mesas.AllAtGate(60)) << "desk A did not reach the gate";
  PGconn* trava = Db().Connect();
  testsupport::Exec(trava, "BEGIN");
  testsupport::Exec(trava, "LOCK TABLE velor_fin.especie_titulo_usuario IN ACCESS EXCLUSIVE MODE");
  mesas.Open();
  const bool presa = EsperaPelaTabela("velor_fin.especie_titulo_usuario", 60);
  // The other desk's title: the same supplier, species and company, the number in other letters.
  testsupport::Exec(conn, "INSERT INTO velor_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, "
                          "data_emissao, data_vencimento_original, data_vencimento, valor, numero_titulo, "
                          "sequencial_especie_titulo, origem, codigo_empresa, codigo_indice, codigo_empresa_local, "
                          "usuario_criacao) "
                          "SELECT nextval('velor_fin.sq_titulo_pagar'), codigo_fornecedor, data_emissao, "
                          "data_vencimento, data_vencimento, 10, 'nf 78401', sequencial_especie_titulo, origem, "
                          "codigo_empresa, codigo_indice, codigo_empresa_local, usuario_criacao "
                          "FROM velor_fin.titulo_pagar WHERE numero_titulo = '000123/1'");
  testsupport::Exec(trava, "ROLLBACK");
  PQfinish(trava);
  const std::vector<testsupport::DeskResult> r = mesas.Finish(60);
  EXPECT_TRUE(presa) << "desk A's save never reached the table";
  EXPECT_EQ(r[0].code, 0) << r[0].output;
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT string_agg(numero_titulo || ':' || valor, ',') "
                                      "FROM velor_fin.titulo_pagar WHERE upper(numero_titulo) = 'NF 78401'"),
            "nf 78401:10.00");
}

}  // namespace
