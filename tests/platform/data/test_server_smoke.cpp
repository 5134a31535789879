/*
 * Checks over the fixture's connection that the database offers Oracle-style names, a host schema
 * and the expected login.
 */
#include "tests/support/TestDb.h"

namespace {

class ServerSmoke : public testsupport::DbTest {};

TEST_F(ServerSmoke, TemplateHasOracleFunctionsAndHostSchemas) {
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT nvl(NULL::numeric, 7) FROM dual"), "7");
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT count(*) FROM pg_namespace WHERE nspname = 'velor_fin'"), "1");
  // session_user keeps the login role even after SET ROLE, unlike current_user.
  EXPECT_EQ(testsupport::Scalar(conn, "SELECT session_user"), "velor_app");
}

}  // namespace
