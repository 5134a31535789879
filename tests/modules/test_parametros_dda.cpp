// The DDA parameters as both modules meet them: finpayments maintains the row and its allowed
// users, finpayables' DDA window reads the same row (the lowest key, whatever order the server
// returns the rows in) and finds the connected user among the allowed ones by the same name form.

#include <gtest/gtest.h>

#include <string>

#include "host/HostSession.h"
#include "tests/support/TestDb.h"

namespace {

using testsupport::Scalar;

struct Module {
  Module(const char* path, const std::string& script) : lib(path), script_(script) {
    VelorHostOptions o{};
    o.abi_version = VELOR_HOST_ABI_VERSION;
    o.presenter = VELOR_PRESENTER_HEADLESS;
    o.script_text = script_.c_str();
    o.script_name = path;
    o.report = [](void* ctx, int, const char* text) { static_cast<Module*>(ctx)->reports += std::string(text) + "\n"; };
    o.report_context = this;
    lib.Attach(o);
  }
  host::LoadedModule lib;
  std::string script_;
  std::string reports;
};

class ParametrosDDA : public testsupport::DbTest {};

TEST_F(ParametrosDDA, BothModulesReadTheSameRowAndTheSameUserName) {
  // The row of the higher key goes in first, so an unordered read would see it first.
  testsupport::Exec(conn,
                    "DELETE FROM velor_fin.parametro_dda_usuario; DELETE FROM velor_fin.parametro_eletronico_dda;"
                    "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, "
                    "tipo_banco, layout, utiliza_similaridade, margem_valor) VALUES (9, 1, 'BR', 'CNAB240', 1, 1);"
                    "INSERT INTO velor_fin.parametro_eletronico_dda (id_parametro_eletronico_dda, utiliza_dda, "
                    "tipo_banco, layout, utiliza_similaridade, margem_valor) VALUES (5, 1, 'SA', 'CNAB500', 1, 1);");
  ASSERT_EQ(Scalar(conn, "SELECT id_parametro_eletronico_dda FROM velor_fin.parametro_eletronico_dda LIMIT 1"), "9");
  host::HostConnection c(Db().Conninfo());

  // finpayments: the connected account is allowed, picked from the accounts that hold a role.
  Module pagamentos(FINPAYMENTS_SO,
                    "window F_Parametro_Pagamento_Eletronico\n"
                    "click F_Parametro_Pagamento_Eletronico.TabSheet4\n"
                    "expect F_Parametro_Pagamento_Eletronico.Q_ParametrosDDA.ID_PARAMETRO_ELETRONICO_DDA \"5\"\n"
                    "expect F_Parametro_Pagamento_Eletronico.cmdEntidade.Text \"Santander\"\n"
                    "click F_Parametro_Pagamento_Eletronico.sbIncluirUsuario\n"
                    "window F_PesquisaGlobal\n"
                    "type F_PesquisaGlobal.Word_Search \"velor_app\"\n"
                    "click F_PesquisaGlobal.B_Pesquisa\n"
                    "click F_PesquisaGlobal.B_OK\n"
                    "expect F_Parametro_Pagamento_Eletronico.grd_UsuariosSimilaridade.USUARIO \"VELOR_APP\"\n"
                    "click F_Parametro_Pagamento_Eletronico.B_Sair\n"
                    "message confirmation \"Deseja gravar os dados alterados na aba \\\"DDA\\\"?\"\n"
                    "answer No\n");
  pagamentos.lib.DBSync(nullptr, c.Handle(), nullptr);
  reinterpret_cast<host::WindowEntryFn>(pagamentos.lib.Require("ex_parametro_pagamento_eletronico"))(nullptr, 0);
  EXPECT_EQ(pagamentos.lib.Finish(), 0) << pagamentos.reports;
  EXPECT_EQ(Scalar(conn, "SELECT string_agg(id_parametro_eletronico_dda || ':' || usuario, ',') "
                         "FROM velor_fin.parametro_dda_usuario"),
            "5:VELOR_APP");

  // finpayables: its DDA window takes the same row and finds the connected user allowed.
  Module dda(FINPAYABLES_SO,
             "window F_IntegracaoDDA\n"
             "expect F_IntegracaoDDA.Q_ParametrosDDA.TIPO_BANCO \"SA\"\n"
             "expect F_IntegracaoDDA.Q_ParametrosDDA.LAYOUT \"CNAB500\"\n"
             "expect F_IntegracaoDDA.Q_ParametrosDDA.PERMISSAO_SIMILAR_USUARIO \"1\"\n");
  dda.lib.DBSync(nullptr, c.Handle(), nullptr);
  reinterpret_cast<host::WindowEntryFn>(dda.lib.Require("Ex_F_IntegracaoDDA"))(nullptr, 0);
  EXPECT_EQ(dda.lib.Finish(), 0) << dda.reports;
  dda.lib.LibExit();
  pagamentos.lib.LibExit();
}

}  // namespace
