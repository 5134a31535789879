#pragma once
// The toolkit's own texts (its stock dialogs and buttons) in the module's language: a presenter that
// shows them follows each change of the translation dispatcher's language.

#include <functional>

namespace ui {

using LanguageFollower = std::function<void(int language)>;  // 1 Portuguese, 2 Spanish, 3 English

// One follower per owner; an empty one removes the owner's.
void SetLanguageFollower(const void* owner, LanguageFollower follower);
// Tells every follower (the dispatcher does, on each switch of the active language).
void ToolkitLanguageChanged(int language);

}  // namespace ui
