#pragma once
// Qt's own texts (the print, page set-up and file dialogs, the standard buttons) in the session's
// language, from the catalogs of Qt's translations package.

#include <QLocale>

namespace ui::qt {

// 1 Portuguese (Brazil), 2 Spanish, 3 English; another number is Portuguese, as the windows take it.
// Needs a QCoreApplication; without one, or without the catalog, Qt's texts stay as built.
// The language's locale becomes the default one. Returns whether the language's catalog is in force.
bool FollowLanguage(int language);
// The locale whose names and formats go with the language (numbered as above): Brazil's for Portuguese.
QLocale LanguageLocale(int language);

}  // namespace ui::qt
