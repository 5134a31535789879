// A window of 200 controls built, shown by the Qt presenter and freed, against building the same
// widgets directly with Qt. Runs on the offscreen platform unless another one is chosen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtPresenter.h"

namespace {

// Both benchmarks take their row count from here: 50 * 4 = 200 controls in a window 50 * 24 + 8 =
// 1208 pixels high.
constexpr int kRows = 50;  // four controls a row

class TF_Grande : public ui::Form {
 public:
  explicit TF_Grande(rtl::Component* owner) : Form(owner) {
    SetName("F_Grande");
    SetCaption("Duzentos controles");
    SetBounds(0, 0, 800, kRows * 24 + 8);
    for (int i = 0; i < kRows; ++i) {
      // Rows are 24 pixels apart: row 0 starts at 4 and row 49 at 1180. Its button, 23 high, ends
      // at 1203, inside the 1208 of the window. BM_DirectQtWindow repeats these positions and
      // texts, so a change here belongs there too.
      int y = 4 + i * 24;
      auto* l = new ui::Label(this);
      l->SetName("L" + std::to_string(i));
      l->SetCaption("Campo " + std::to_string(i));
      l->SetParent(this);
      l->SetBounds(8, y + 3, 80, 16);
      auto* e = new ui::Edit(this);
      e->SetName("E" + std::to_string(i));
      e->SetText("valor " + std::to_string(i));
      e->SetParent(this);
      e->SetBounds(96, y, 200, 21);
      auto* c = new ui::CheckBox(this);
      c->SetName("C" + std::to_string(i));
      c->SetCaption("Ativo");
      c->SetParent(this);
      c->SetBounds(304, y, 80, 17);
      auto* b = new ui::Button(this);
      b->SetName("B" + std::to_string(i));
      b->SetCaption("Botão " + std::to_string(i));
      b->SetParent(this);
      b->SetBounds(392, y, 90, 23);
    }
  }
};

void BM_QtPresenterWindow(benchmark::State& state) {
  // Declared before the application, so it outlives the application that holds a pointer to it.
  ui::qt::QtPresenter presenter;
  ui::Application app;
  app.SetPresenter(&presenter);
  for (auto _ : state) {
    auto* f = ui::CreateForm<TF_Grande>(&app);
    f->Show();
    QCoreApplication::processEvents();
    f->Free();
    // Deletions queued with deleteLater are carried out now, so each pass pays for its own
    // teardown and widgets do not pile up across passes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_QtPresenterWindow)->Unit(benchmark::kMillisecond);

void BM_DirectQtWindow(benchmark::State& state) {
  for (auto _ : state) {
    auto* top = new QWidget();
    top->setWindowTitle("Duzentos controles");
    // A separate client widget inside the top window holds the controls, so this side creates two
    // containers besides the 200 controls.
    auto* client = new QWidget(top);
    top->resize(800, kRows * 24 + 8);
    client->setGeometry(0, 0, 800, kRows * 24 + 8);
    for (int i = 0; i < kRows; ++i) {
      int y = 4 + i * 24;
      auto* l = new QLabel(QString("Campo %1").arg(i), client);
      l->setGeometry(8, y + 3, 80, 16);
      auto* e = new QLineEdit(QString("valor %1").arg(i), client);
      e->setGeometry(96, y, 200, 21);
      auto* c = new QCheckBox("Ativo", client);
      c->setGeometry(304, y, 80, 17);
      auto* b = new QPushButton(QString::fromUtf8("Botão %1").arg(i), client);
      b->setGeometry(392, y, 90, 23);
      // The empty handler puts the cost of one signal connection per button into the measurement.
      QObject::connect(b, &QPushButton::clicked, b, [] {});
    }
    top->show();
    QCoreApplication::processEvents();
    // Deleting the top widget deletes the client and, through it, every control, because Qt
    // parents own their children.
    delete top;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
BENCHMARK(BM_DirectQtWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A variable that is set but empty also gets the offscreen platform. It has to be in place
  // before QApplication is constructed, which is when Qt picks the platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
