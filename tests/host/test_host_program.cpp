// velor-host end to end: the command line, the scripts and the exit codes, against a fresh copy of
// the test database for each case.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestDb.h"

namespace {

struct Outcome {
  int code = -1;
  std::string output;
};

using testsupport::Quote;

class HostProgram : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& f : files_) std::filesystem::remove(f);
  }
  std::string Script(const std::string& text) {
    const std::string path = std::filesystem::temp_directory_path() /
                             ("velor-script-" + std::to_string(getpid()) + "-" + std::to_string(files_.size()) + ".txt");
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }
  Outcome Run(const std::vector<std::string>& args, const std::string& env = "") {
    std::string cmd = env + " " + Quote(VELOR_HOST_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const testsupport::CommandRun run = testsupport::RunCommand(cmd);
    Outcome o;
    o.code = run.code;
    o.output = run.output;
    return o;
  }
  // The DDA window of finpayables, with the script's steps.
  Outcome Dda(const std::string& script, std::vector<std::string> extra = {}, bool modal = true) {
    std::vector<std::string> args = {"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA",
                                     "--script", Script(script)};
    if (modal) args.push_back("--modal");
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  testsupport::TestDatabase db;
  std::vector<std::string> files_;
};

const char* kFechaJanela =
    "window F_IntegracaoDDA\n"
    "expect F_IntegracaoDDA.Caption \"Integração DDA - \"  # no DDA parameter row: no bank after the dash\n"
    "click F_IntegracaoDDA.B_Sair\n"
    "closed F_IntegracaoDDA\n";

const char* kAviso =
    "message warning \"Data/hora do servidor é muito diferente do computador local.\"\n"
    "answer OK\n"
    "closed F_IntegracaoDDA\n";

TEST_F(HostProgram, ModalWindowWithMatchingScript) {
  Outcome o = Dda(kFechaJanela);
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(o.output, "");
}

TEST_F(HostProgram, ModelessWindowActedOnAfterTheCallReturns) {
  Outcome o = Dda(kFechaJanela, {}, false);
  EXPECT_EQ(o.code, 0) << o.output;
}

TEST_F(HostProgram, ClockCheckAtThreeHours) {
  struct Case {
    const char* offset;
    bool shown;
  } cases[] = {{"10800", true}, {"-10800", true}, {"10801", false}, {"-10801", false}};
  for (const Case& c : cases) {
    Outcome ok = Dda(c.shown ? kFechaJanela : kAviso, {"--clock-offset", c.offset});
    EXPECT_EQ(ok.code, 0) << c.offset << "\n" << ok.output;
    // The other script does not match what happens.
    Outcome wrong = Dda(c.shown ? kAviso : kFechaJanela, {"--clock-offset", c.offset});
    EXPECT_EQ(wrong.code, 1) << c.offset << "\n" << wrong.output;
  }
}

TEST_F(HostProgram, AMismatchSaysWhichStepAndWhatWasThere) {
  const std::string script = Script("window F_IntegracaoDDA\nexpect F_IntegracaoDDA.Caption \"Outra\"\n");
  Outcome o = Run({"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal",
                   "--script", script});
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.output.find(script + ":2: expect F_IntegracaoDDA.Caption \"Outra\": was \"Integração DDA - \""),
            std::string::npos)
      << o.output;
}

TEST_F(HostProgram, MismatchesOfDialogs) {
  struct Case {
    const char* script;
    const char* offset;
    const char* says;
  } cases[] = {
      {"closed F_IntegracaoDDA\n", "10801", "a message came instead: warning"},
      {"", "10801", "after the last step: an unexpected message came"},
      {"message warning \"Outro texto\"\nanswer OK\n", "10801", "the message was warning"},
      {"message error \"x\"\n", "0", "no message dialog came (the window F_IntegracaoDDA is up)"},
      {"window F_IntegracaoDDA\n", "0", "after the last step: the modal window F_IntegracaoDDA is still open"},
      {"click F_IntegracaoDDA.NaoExiste\n", "0", "NaoExiste"},
      {"window F_Outra\n", "0", "not shown (shown: F_IntegracaoDDA)"},
  };
  for (const Case& c : cases) {
    Outcome o = Dda(c.script, {"--clock-offset", c.offset});
    EXPECT_EQ(o.code, 1) << c.script << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.script << o.output;
  }
}

TEST_F(HostProgram, SessionParametersAreLeftOnTheModulesConnection) {
  // DBSync reads and deletes them on the connection it was handed; the SQL step runs on it too.
  Outcome o = Dda("sql \"select count(*) from velor.velor_session\" \"0\"\n"
                  "sql \"select current_setting('compat.clock_offset', true)\" \"60\"\n"
                  "click F_IntegracaoDDA.B_Sair\n",
                  {"--param", "USER NAME=JOAO", "--param", "LANGUAGE=3", "--clock-offset", "60"});
  EXPECT_EQ(o.code, 0) << o.output;
}

TEST_F(HostProgram, HostFailuresExitWithTwo) {
  const std::string script = Script("");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--db", "host=/nonexistent dbname=x", "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--script", script},
       "cannot connect"},
      {{"--db", db.Conninfo(), "--module", "/nonexistent/libx.so", "--call", "Ex_F_IntegracaoDDA", "--script", script},
       "cannot load the module"},
      {{"--db", db.Conninfo(), "--module", FINPAYMENTS_SO, "--call", "Ex_F_IntegracaoDDA", "--script", script},
       "has no export Ex_F_IntegracaoDDA"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--script", script}, "are required"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--param", "SEMIGUAL"},
       "NAME=VALUE"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--script",
        Script("clik F_X.B\n")},
       ":1: unknown step \"clik\""},
  };
  for (const Case& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
  }
}

TEST_F(HostProgram, ScreenshotWithTheQtPresenter) {
  const std::string png = std::filesystem::temp_directory_path() / ("velor-shot-" + std::to_string(getpid()) + ".png");
  files_.push_back(png);
  Outcome o = Run({"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal",
                   "--screenshot", png},
                  "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(o.code, 0) << o.output;
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Offscreen the module's window opens at a desk's screen size, not at its stored 1100x600.
  unsigned char ihdr[16] = {};
  in.read(reinterpret_cast<char*>(ihdr), 16);
  auto be32 = [&](int at) { return (ihdr[at] << 24) | (ihdr[at + 1] << 16) | (ihdr[at + 2] << 8) | ihdr[at + 3]; };
  EXPECT_EQ(be32(8), 1600);
  EXPECT_EQ(be32(12), 900);
}

}  // namespace
