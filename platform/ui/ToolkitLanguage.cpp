/*
 * Keeps one table of callbacks keyed by owner address and calls them with the new language number
 * on each switch.
 */
#include "platform/ui/ToolkitLanguage.h"

#include <map>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Built on first call, so a registration during static initialisation finds the map ready.
std::map<const void*, LanguageFollower>& Followers() {
  static std::map<const void*, LanguageFollower> followers;
  return followers;
}

}  // namespace

void SetLanguageFollower(const void* owner, LanguageFollower follower) {
  if (follower) Followers()[owner] = std::move(follower);
  else Followers().erase(owner);
}

void ToolkitLanguageChanged(int language) {
  // Copies: a follower may register or remove another.
  std::vector<LanguageFollower> all;
  for (const auto& [owner, f] : Followers()) all.push_back(f);
  for (const LanguageFollower& f : all) f(language);
}

}  // namespace ui
