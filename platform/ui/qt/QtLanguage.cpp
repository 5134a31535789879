#include "platform/ui/qt/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace ui::qt {

QLocale LanguageLocale(int language) {
  switch (language) {
    case 2: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 3: return QLocale(QLocale::English, QLocale::UnitedStates);
    default: return QLocale(QLocale::Portuguese, QLocale::Brazil);
  }
}

namespace {

// The catalog in force, owned by the application object it was installed on.
struct Installed {
  QPointer<QCoreApplication> app;
  QPointer<QTranslator> translator;
  int language = 0;
};

Installed& Current() {
  static Installed installed;
  return installed;
}

}  // namespace

bool FollowLanguage(int language) {
  if (language < 1 || language > 3) language = 1;
  // The names Qt's widgets take from the locale (months and weekdays of its calendar, the kinds of
  // file of its file dialog) in the same language.
  QLocale::setDefault(LanguageLocale(language));
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  Installed& now = Current();
  if (now.app == app && now.language == language) return now.translator != nullptr;
  if (now.app == app && now.translator) {
    QCoreApplication::removeTranslator(now.translator);
    delete now.translator;
  }
  now = Installed{app, nullptr, language};
  auto* t = new QTranslator(app);
  if (!t->load(LanguageLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  now.translator = t;
  return true;
}

}  // namespace ui::qt
