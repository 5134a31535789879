#pragma once
// What a modal box asks before it waits for a person (a message, a question, a modal window, a file dialog): in the
// tests, the data layer answers whether a session of the module holds a lock that other desks would wait on meanwhile
// (platform/data/LockTrap.cpp). The window layer calls it; neither layer knows the other.

#include <string_view>

namespace rtl {

// what: the message's text, or the window's name and caption.
using ModalWatch = void (*)(std::string_view what);

void SetModalWatch(ModalWatch watch);  // nullptr: no watch
void BeforeModal(std::string_view what);

}  // namespace rtl
