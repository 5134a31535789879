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

// Texts Qt's dialogs show that its catalogs leave in English: by context, text and disambiguation,
// in Portuguese and Spanish (English is the text itself).
struct Lacuna {
  const char* context;
  const char* source;
  const char* disambiguation;  // "" for none
  const char* pt;
  const char* es;
};

constexpr Lacuna kLacunas[] = {
    {"QAbstractFileIconProvider", "Folder", "All other platforms", "Pasta", "Carpeta"},
    {"QAbstractFileIconProvider", "Drive", "", "Unidade", "Unidad"},
    {"QPrintSettingsOutput", "Pages", "", "Páginas", "Páginas"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "",
     "Indique páginas ou intervalos separados por vírgulas. Um intervalo são dois números separados por um hífen. "
     "Ex.: 3,5-7,9 imprime as páginas 3, 5, 6, 7 e 9.",
     "Indique páginas o intervalos separados por comas. Un intervalo son dos números separados por un guion. "
     "Ej.: 3,5-7,9 imprime las páginas 3, 5, 6, 7 y 9."},
    {"QPrintSettingsOutput", "Double Sided Printing", "", "Impressão frente e verso", "Impresión a doble cara"},
    {"QPrintSettingsOutput", "Off", "", "Desligada", "Desactivada"},
    {"QPrintSettingsOutput", "Long side binding", "", "Encadernação na borda longa", "Encuadernación por el lado largo"},
    {"QPrintSettingsOutput", "Short side binding", "", "Encadernação na borda curta", "Encuadernación por el lado corto"},
};

// Answers the texts of kLacunas in its language and leaves every other to the catalogs installed
// before it (Qt asks the last installed first).
class Lacunas : public QTranslator {
 public:
  Lacunas(int language, QObject* parent) : QTranslator(parent), language_(language) {}
  bool isEmpty() const override { return language_ == 3; }
  QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
    if (language_ == 3 || !context || !source) return {};
    for (const Lacuna& l : kLacunas)
      if (qstrcmp(context, l.context) == 0 && qstrcmp(source, l.source) == 0 &&
          qstrcmp(disambiguation ? disambiguation : "", l.disambiguation) == 0)
        return QString::fromUtf8(language_ == 2 ? l.es : l.pt);
    return {};
  }

 private:
  int language_;
};

// The catalogs in force, owned by the application object they were installed on.
struct Installed {
  QPointer<QCoreApplication> app;
  QPointer<QTranslator> translator;
  QPointer<QTranslator> gaps;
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
  if (now.app == app)
    for (QPointer<QTranslator>* t : {&now.gaps, &now.translator})
      if (*t) {
        QCoreApplication::removeTranslator(*t);
        delete t->data();
      }
  now = Installed{app, nullptr, nullptr, language};
  auto* t = new QTranslator(app);
  if (!t->load(LanguageLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  now.translator = t;
  now.gaps = new Lacunas(language, app);
  QCoreApplication::installTranslator(now.gaps);
  return true;
}

}  // namespace ui::qt
