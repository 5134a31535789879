/*
 * Connects a module's window layer to the host that loaded it. HostAttach checks the options, sets
 * up either a Qt presenter or a headless one driven by a script, and hands back the finish, state
 * and unload functions. These share one record, gAttached, which a successful attach leaves in
 * place until HostDetach drops it; a further attach replaces it. Finish plays the rest of the
 * script or waits for the windows to close, and Unload must come last. Failures reach the host as
 * return codes and reports.
 */
#include "platform/ui/script/HostAttach.h"

#include <QApplication>
#include <QThread>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/HeadlessPresenter.h"
#include "platform/ui/qt/MeasuredHeadlessPresenter.h"
#include "platform/ui/qt/QtPresenter.h"
#include "platform/ui/script/Script.h"

namespace uiscript {

namespace {

struct Attached {
  VelorHostOptions options{};
  ModuleHooks hooks;
  std::unique_ptr<ui::HeadlessPresenter> headless;
  std::unique_ptr<ui::qt::QtPresenter> qt;
  // Declared after headless and so destroyed before it: the runner's destructor still clears its
  // handlers on that presenter.
  std::unique_ptr<ScriptRunner> runner;
  // Keeps the text behind the pointer State returned, which holds until the next State call or the
  // detach.
  std::string stateText;
  bool screenshotFailed = false;
  bool unattended = false;  // offscreen with neither a script nor a screenshot asked for
};

std::unique_ptr<Attached> gAttached;

// The process id keeps hosts running side by side from writing over each other's picture.
std::string UnattendedShot() {
  return (std::filesystem::temp_directory_path() / ("velor-host-" + std::to_string(getpid()) + ".png")).string();
}

// Reads the callback from gAttached, so HostAttach reports a failure before it resets the record.
void Report(int kind, const std::string& text) {
  if (gAttached && gAttached->options.report)
    gAttached->options.report(gAttached->options.report_context, kind, text.c_str());
}

// Handed to ensureLoaded as a plain function pointer, which can carry no context, so the presenter
// is taken from gAttached.
void SetPresenterOn(ui::Application& app) {
  if (!gAttached) return;
  if (gAttached->qt) app.SetPresenter(gAttached->qt.get());
  else if (gAttached->headless) app.SetPresenter(gAttached->headless.get());
}

// Gives 0 for a good run and 1 for a failed one or when nothing is attached.
int Finish() {
  if (!gAttached) return 1;
  if (gAttached->runner) return gAttached->runner->Finish() ? 0 : 1;
  if (gAttached->qt) {
    // A person works with the modeless windows until the last one closes.
    while (ui::Application::Current() && !ui::Screen().ShownForms().empty()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      ui::App().ProcessMessages();
      // A short pause in each round keeps the wait from using a whole processor core.
      QThread::msleep(5);
    }
    // A picture still pending once no window is left means that none was taken. The unattended
    // case is kept out because it has no screenshot_path to name.
    if (gAttached->qt->ScreenshotPending() && !gAttached->unattended) {
      Report(VELOR_REPORT_MISMATCH, "nothing was shown: no screenshot was saved to " +
                                        std::string(gAttached->options.screenshot_path));
      return 1;
    }
    return gAttached->screenshotFailed ? 1 : 0;
  }
  return 0;
}

// Answers with an empty string, not null, when there is no hook or key or when the hook throws.
const char* State(const char* key) {
  if (!gAttached || !gAttached->hooks.state || !key) return "";
  try {
    gAttached->stateText = gAttached->hooks.state(key);
  } catch (...) {
    gAttached->stateText.clear();
  }
  return gAttached->stateText.c_str();
}

void Unload() {
  // The module's own unload runs while the presenter still exists; only then is the presenter
  // dropped.
  if (gAttached && gAttached->hooks.unload) gAttached->hooks.unload();
  HostDetach();
}

}  // namespace

// Returns 0 when attached, -2 for a script syntax error and -1 for any other failure. The module
// structure is filled in only on success.
int HostAttach(const VelorHostOptions* o, VelorHostModule* m, ModuleHooks hooks) noexcept {
  try {
    if (!o || !m || o->abi_version != VELOR_HOST_ABI_VERSION) return -1;
    gAttached = std::make_unique<Attached>();
    // The structure is copied but the strings it points to are not. Finish reads screenshot_path
    // later, so the host must keep them alive.
    gAttached->options = *o;
    gAttached->hooks = hooks;
    if (o->presenter == VELOR_PRESENTER_QT) {
      if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        Report(VELOR_REPORT_NOTE, "the Qt presenter needs the host's QApplication");
        gAttached.reset();
        return -1;
      }
      gAttached->qt = std::make_unique<ui::qt::QtPresenter>();
      gAttached->qt->OpenFirstShownLarge();
      if (o->screenshot_path && *o->screenshot_path) {
        const std::string path = o->screenshot_path;
        gAttached->qt->ScreenshotFirstShown(path, [](bool failure, const std::string& text) {
          if (!gAttached) return;
          if (failure) gAttached->screenshotFailed = true;
          Report(failure ? VELOR_REPORT_MISMATCH : VELOR_REPORT_NOTE, text);
        });
      } else if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // Nobody could ever answer a window or a dialog here: it is saved as --screenshot saves it
        // and dealt with unseen, and the run says so instead of waiting for good.
        gAttached->unattended = true;
        const std::string path = UnattendedShot();
        gAttached->qt->ScreenshotFirstShown(path, [](bool, const std::string& text) {
          if (!gAttached) return;
          // Set even when the picture was saved, so that Finish returns 1 for an unattended run
          // that showed something.
          gAttached->screenshotFailed = true;
          Report(VELOR_REPORT_MISMATCH, "offscreen without --script or --screenshot nobody can answer: " + text);
        });
      }
    } else {
      const std::string scriptName = o->script_name && *o->script_name ? o->script_name : "script";
      std::vector<Step> steps = ParseScript(o->script_text ? o->script_text : "", scriptName);
      if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        gAttached->headless = std::make_unique<ui::qt::MeasuredHeadlessPresenter>();
      else
        gAttached->headless = std::make_unique<ui::HeadlessPresenter>();
      gAttached->runner = std::make_unique<ScriptRunner>(std::move(steps), scriptName, *gAttached->headless);
      gAttached->runner->OnMismatch = [](const std::string& text) { Report(VELOR_REPORT_MISMATCH, text); };
    }
    if (hooks.ensureLoaded) hooks.ensureLoaded(&SetPresenterOn);
    // Covers an application object that already existed, when loading may have had no reason to
    // call back.
    if (ui::Application* app = ui::Application::Current()) SetPresenterOn(*app);
    m->finish = &Finish;
    m->state = &State;
    m->unload = &Unload;
    return 0;
  } catch (const EScriptSyntax& e) {
    Report(VELOR_REPORT_NOTE, e.what());
    gAttached.reset();
    return -2;
  } catch (const std::exception& e) {
    Report(VELOR_REPORT_NOTE, e.what());
  } catch (...) {
    Report(VELOR_REPORT_NOTE, "the module could not attach the presenter");
  }
  gAttached.reset();
  return -1;
}

void HostDetach() noexcept {
  if (!gAttached) return;
  // The application lets go of its presenter pointer before the presenter is destroyed. A second
  // call finds no record and does nothing.
  if (ui::Application* app = ui::Application::Current()) app->SetPresenter(nullptr);
  gAttached->runner.reset();
  gAttached.reset();
}

}  // namespace uiscript
