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

#include "platform/ui/script/Steps.h"
#include "tests/support/TestDb.h"
#include "tests/support/TestFiles.h"

namespace {

// Runs the velor-host executable as a child process and checks its exit code and what it printed.
// A test usually goes through Dda, which writes the script text to a file, adds the connection
// string of the fixture's database and hands the command line to Run. In these tests 0 means the
// run went as asked, 1 that it met something the script did not foresee or that nobody could
// answer, and 2 that the host turned the request down. Scripts and most pictures are listed in
// files_ for TearDown to delete, while a test that creates a folder removes it itself.
struct Outcome {
  int code = -1;
  std::string output;
};

using testsupport::Quote;

using testsupport::PngSize;

class HostProgram : public ::testing::Test {
 protected:
  // A path that does not exist is no error for std::filesystem::remove, so a picture may be listed
  // before the host has written it, even if the run then fails. It does not delete a folder with
  // something in it, which is why the tests with folders call remove_all.
  void TearDown() override {
    for (const std::string& f : files_) std::filesystem::remove(f);
  }
  std::string Script(const std::string& text) {
    // The count of listed files keeps the names apart within a test: the first script is
    // script-0.txt, the next script-1.txt. Pictures in files_ advance the number too, so gaps are
    // normal.
    const std::string path = testsupport::TestFile("script-" + std::to_string(files_.size()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the host opens it. A std::string is written with its full length, so an embedded
    // NUL reaches the file, as HostFailuresExitWithTwo needs.
    std::ofstream(path) << text;
    files_.push_back(path);
    return path;
  }
  // env is put unquoted before the program, so it can hold variable assignments as well as whole
  // wrapper commands such as timeout 120 env; a value in it that the shell would split must come
  // already quoted. The arguments are quoted one by one, so a connection string with spaces stays
  // one argument.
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
    // A script is passed on every call, so no run made through here depends on a person or a
    // display. The extra arguments go last, after --modal.
    std::vector<std::string> args = {"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA",
                                     "--script", Script(script)};
    if (modal) args.push_back("--modal");
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  testsupport::TestDatabase db;
  // Files for TearDown to delete. Its size also numbers the scripts, and its last entry is the
  // path of the script just written, so a file must be added at the moment it is named.
  std::vector<std::string> files_;
};

// The script for a run in which the window does open. The text from # on is part of the string: it
// is a comment of the script language, which the host has to skip.
const char* kFechaJanela =
    "window F_IntegracaoDDA\n"
    "expect F_IntegracaoDDA.Caption \"Integração DDA - \"  # no DDA parameter row: no bank after the dash\n"
    "click F_IntegracaoDDA.B_Sair\n"
    "closed F_IntegracaoDDA\n";

// The script for a run in which the clock check stops the window: the warning comes first, and
// once it is answered the window is closed without a click on B_Sair.
const char* kAviso =
    "message warning \"Data/hora do servidor é muito diferente do computador local.\"\n"
    "answer OK\n"
    "closed F_IntegracaoDDA\n";

TEST_F(HostProgram, ModalWindowWithMatchingScript) {
  Outcome o = Dda(kFechaJanela);
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(o.output, "");
}

// Without --modal the export returns while its window is still up, so the host has to go on
// playing steps after the call. The script is the one of the modal case, which shows that its
// steps work the same in both modes.
TEST_F(HostProgram, ModelessWindowActedOnAfterTheCallReturns) {
  Outcome o = Dda(kFechaJanela, {}, false);
  EXPECT_EQ(o.code, 0) << o.output;
}

// Three hours are 10800 seconds, and the limit itself is still accepted in both directions: 10800
// and -10800 open the window, while 10801 and -10801 bring the warning.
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
    // Playing the opposite script shows that the match above means something. The code must be 1
    // and not 2, because the host did start and play the script.
    EXPECT_EQ(wrong.code, 1) << c.offset << "\n" << wrong.output;
  }
}

TEST_F(HostProgram, AMismatchSaysWhichStepAndWhatWasThere) {
  const std::string script = Script("window F_IntegracaoDDA\nexpect F_IntegracaoDDA.Caption \"Outra\"\n");
  Outcome o = Run({"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal",
                   "--script", script});
  EXPECT_EQ(o.code, 1);
  // A mismatch is reported with the script's path, the line counted from 1, the step as written
  // and the value found. The failing step is the second line of the script, hence :2: in the
  // expected text.
  EXPECT_NE(o.output.find(script + ":2: expect F_IntegracaoDDA.Caption \"Outra\": was \"Integração DDA - \""),
            std::string::npos)
      << o.output;
}

TEST_F(HostProgram, MismatchesOfDialogs) {
  // The offset decides what the script meets: 10801 seconds is one past the limit and brings the
  // warning, 0 opens the window. The rows cover both a step that finds the wrong thing and a
  // dialog or modal window still up when the steps run out.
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
  // One script shared by the rows that fail before a step is played, so its content plays no part
  // in them.
  const std::string script = Script("");
  struct Case {
    std::vector<std::string> args;
    std::string says;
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
        Script("window F_IntegracaoDDA\nclik F_X.B\n")},
       ":2: clik F_X.B: unknown step \"clik\""},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--script",
        Script("screenshot\n")},
       ":1: screenshot: screenshot takes 1 argument(s): screenshot \"FILE.png\""},
      // Exports that are not called as (reserved, modal).
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "DBSync", "--modal", "--script", script},
       "the export DBSync is not a window entry (the module's window entries: Ex_F_IntegracaoDDA)"},
      {{"--db", db.Conninfo(), "--module", FINPAYMENTS_SO, "--call", "LibExit", "--script", script},
       "the export LibExit is not a window entry (the module's window entries: ex_parametro_pagamento_eletronico)"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "velor_host_attach", "--script", script},
       "is not a window entry"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--clock-offset", "1h"},
       "--clock-offset takes whole seconds, got 1h"},
      // A script that would play less than it says: cut at a NUL, or no file at all.
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal", "--script",
        Script(std::string("window F_IntegracaoDDA\n") + '\0' + "expect F_IntegracaoDDA.Caption \"Outra\"\n")},
       "the script " + files_.back() + " holds a NUL byte on line 2: a script is text"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal", "--script",
        testsupport::TestFolder().string()},
       "the script " + testsupport::TestFolder().string() + " is not a regular file"},
      {{"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal", "--script",
        testsupport::TestFile("missing.txt")},
       "cannot read the script " + testsupport::TestFile("missing.txt")},
  };
  for (const Case& c : cases) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2) << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
    // Finding the expected text does not rule out a second complaint beside it, so this one is
    // excluded separately.
    EXPECT_EQ(o.output.find("refused the presenter"), std::string::npos) << o.output;
  }
}

// With no display and no platform chosen the host draws off the screen by itself; a platform chosen by
// hand that needs a display it lacks would abort inside Qt: the host says what to do instead.
TEST_F(HostProgram, NoDisplayDrawsOffscreenUnlessAPlatformIsChosen) {
  // The -u options drop what the machine running the tests may have set, so the result is the same
  // at a desk and on a server. A run that hangs is ended after 120 seconds with timeout's own exit
  // code, 124, which none of the checks accepts.
  const std::string noDisplay = "timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
  const std::vector<std::string> dda = {"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA",
                                        "--modal"};
  // The prefix ends among the arguments of env, so an assignment can simply be appended and takes
  // effect after the variable was removed. The second value is a list of platforms, in single
  // quotes because the shell would end the command at the semicolon.
  for (const std::string& env : {noDisplay + " QT_QPA_PLATFORM=xcb", noDisplay + " QT_QPA_PLATFORM='wayland;xcb'"}) {
    Outcome o = Run(dda, env);
    EXPECT_EQ(o.code, 2) << env << o.output;
    EXPECT_EQ(o.output, "velor-host: no display: use --script or QT_QPA_PLATFORM=offscreen\n") << env;
  }
  // A script needs no display.
  std::vector<std::string> scripted = dda;
  scripted.insert(scripted.end(), {"--script", Script(kFechaJanela)});
  Outcome o = Run(scripted, noDisplay);
  EXPECT_EQ(o.code, 0) << o.output;
  // Nor does a picture of the window, drawn at a desk's screen size.
  const std::string png = testsupport::TestFile("no-display.png");
  files_.push_back(png);
  std::vector<std::string> shot = dda;
  shot.insert(shot.end(), {"--screenshot", png});
  o = Run(shot, noDisplay);
  EXPECT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(PngSize(png), std::make_pair(1600, 900));
}

// Qt's runtime folder: one per user in the temporary directory, kept and reused, also by a run
// that was killed.
TEST_F(HostProgram, OneRuntimeFolderPerUserReused) {
  // A temporary directory of the test's own makes the count below exact: what lies in it after the
  // three runs was left by them.
  const std::filesystem::path tmp = testsupport::TestFile("tmp");
  std::filesystem::create_directories(tmp);
  const std::string env = "env -u XDG_RUNTIME_DIR TMPDIR=" + Quote(tmp.string());
  const std::vector<std::string> dda = {"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA",
                                        "--modal"};
  std::vector<std::string> scripted = dda;
  scripted.insert(scripted.end(), {"--script", Script(kFechaJanela)});
  EXPECT_EQ(Run(scripted, env).code, 0);
  // Offscreen with nobody to answer, the Qt presenter's window is saved as a picture beside the runtime
  // folder and the run ends by itself.
  EXPECT_EQ(Run(dda, "timeout -s KILL 60 " + env + " QT_QPA_PLATFORM=offscreen").code, 1);
  // The third run finds the folder the earlier ones left behind and must accept it as it is; a
  // second folder would show up in the list below.
  EXPECT_EQ(Run(scripted, env).code, 0);
  std::vector<std::string> left;
  int pictures = 0;
  // The entries come in no fixed order, so the picture is told apart by its extension and the
  // other names are collected. The comparison with a list of one name then fails on any extra
  // entry as well as on a wrong one.
  for (const auto& e : std::filesystem::directory_iterator(tmp)) {
    if (e.path().extension() == ".png") ++pictures;
    else left.push_back(e.path().filename().string());
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(left, std::vector<std::string>{"velor-host-runtime-" + std::to_string(getuid())});
  const auto perms = std::filesystem::status(tmp / left.front()).permissions();
  // owner_all is mode 0700, as the XDG convention asks of a runtime folder: full access for its
  // owner, none for the group or others.
  EXPECT_EQ(perms, std::filesystem::perms::owner_all);
  std::filesystem::remove_all(tmp);
}

// Every step of the script language, with its syntax, in the host's help.
TEST_F(HostProgram, HelpListsEveryStep) {
  Outcome o = Run({"--help"});
  EXPECT_EQ(o.code, 0);
  // The steps come from the table in Steps.h and not from a list kept here, so a step added there
  // without its help line fails. The newline and two spaces tie the match to the start of a line;
  // a usage quoted in running text does not count.
  for (const uiscript::StepSyntax& s : uiscript::kSteps)
    EXPECT_NE(o.output.find(std::string("\n  ") + s.usage + " "), std::string::npos) << s.verb << "\n" << o.output;
}

TEST_F(HostProgram, ScreenshotWithTheQtPresenter) {
  const std::string png = testsupport::TestFile("shot.png");
  files_.push_back(png);
  Outcome o = Run({"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal",
                   "--screenshot", png},
                  "QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(o.code, 0) << o.output;
  std::ifstream in(png, std::ios::binary);
  // Starts as zeros, so a missing or short picture fails the comparison instead of showing stray
  // bytes. The array has no terminator, hence the explicit length of 8 when it becomes a string.
  char magic[8] = {};
  in.read(magic, 8);
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // Offscreen the module's window opens at a desk's screen size, not at its stored 1100x600.
  unsigned char ihdr[16] = {};
  // The bytes after the signature open the IHDR chunk: its length at 0, its type at 4, the width
  // at 8 and the height at 12.
  in.read(reinterpret_cast<char*>(ihdr), 16);
  // PNG numbers are big-endian. 900 is stored as 00 00 03 84 and comes back as 3 * 256 + 132. The
  // bytes must be unsigned: as a signed char 0x84 would be negative and spoil the bits above it.
  auto be32 = [&](int at) { return (ihdr[at] << 24) | (ihdr[at + 1] << 16) | (ihdr[at + 2] << 8) | ihdr[at + 3]; };
  EXPECT_EQ(be32(8), 1600);
  EXPECT_EQ(be32(12), 900);
}

// The script's screenshot step: the window a person looks at, a dialog over it, a dialog alone.
TEST_F(HostProgram, ScreenshotStepSavesWhatIsOnScreen) {
  PGconn* conn = db.Connect();
  // With this row the caption no longer has to end at the dash, so the scripts below do not use
  // kFechaJanela, which expects that.
  testsupport::Exec(conn, "INSERT INTO velor_fin.parametro_eletronico_dda (utiliza_dda, tipo_banco, layout) "
                          "VALUES (1, 'BR', 'CNAB240')");
  PQfinish(conn);
  const std::string dir = testsupport::TestFile("shots");
  std::filesystem::create_directories(dir);
  const std::string window = dir + "/window.png", file = dir + "/file.png", message = dir + "/message.png",
                    none = dir + "/none.png";
  // The place of the screenshot step matters: in the message row it stands before kAviso, while
  // the warning is still unanswered, and in the last row it follows the click on B_Sair, when
  // nothing is left to draw.
  struct Case {
    std::string script;
    const char* offset;
    int code;
    std::string says;
  } cases[] = {
      {"window F_IntegracaoDDA\nscreenshot \"" + window + "\"\nclick F_IntegracaoDDA.B_Sair\n", "0", 0, ""},
      {"click F_IntegracaoDDA.b_imprime\nscreenshot \"" + file + "\"\nfile cancel\nclick F_IntegracaoDDA.B_Sair\n", "0", 0,
       ""},
      {"screenshot \"" + message + "\"\n" + kAviso, "10801", 0, ""},
      {"click F_IntegracaoDDA.B_Sair\nscreenshot \"" + none + "\"\n", "0", 1,
       ":2: screenshot \"" + none + "\": no window is shown"},
  };
  for (const Case& c : cases) {
    Outcome o = Dda(c.script, {"--clock-offset", c.offset});
    EXPECT_EQ(o.code, c.code) << c.script << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.script << o.output;
  }
  // The pictures are mostly compared with each other, and the fixed bounds are loose, because the
  // exact size of a dialog depends on fonts and style.
  const auto [w, h] = PngSize(window);
  EXPECT_GT(w, 600);
  EXPECT_GT(h, 400);
  EXPECT_EQ(PngSize(file), PngSize(window)) << "the dialog is drawn over its window";
  const auto [mw, mh] = PngSize(message);
  EXPECT_GT(mw, 100);
  EXPECT_LT(mw, w) << "no window behind the message: the dialog alone";
  EXPECT_LT(mh, h);
  EXPECT_FALSE(std::filesystem::exists(none));
  std::filesystem::remove_all(dir);
}

// --screenshot: nobody is there to answer, so a dialog is saved and answered as Esc would, and the
// run fails saying so; it never waits.
TEST_F(HostProgram, ScreenshotOfADialogNobodyCanAnswer) {
  const std::string png = testsupport::TestFile("shot-dialog.png");
  files_.push_back(png);
  // An offset one second past the limit brings the warning in place of the window, and no script
  // is given to answer it. The timeout turns a run that waits into a failure.
  Outcome o = Run({"--db", db.Conninfo(), "--module", FINPAYABLES_SO, "--call", "Ex_F_IntegracaoDDA", "--modal",
                   "--clock-offset", "10801", "--screenshot", png},
                  "timeout 120 env QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(o.code, 1) << o.output;
  EXPECT_EQ(o.output,
            "velor-host: nobody is there to answer the message dialog warning \"Data/hora do servidor é muito diferente "
            "do computador local.\" [OK]: saved to " + png + ", answered as Esc would\n");
  const auto [w, h] = PngSize(png);
  EXPECT_GT(w, 100);
  EXPECT_GT(h, 40);
}

}  // namespace
