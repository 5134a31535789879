#pragma once
// The platform's own messages in the language of the module's session: 1 Portuguese (the default),
// 2 Spanish, 3 English. The module's translation dispatcher sets the language; every module links its
// own copy, so the two modules may speak different languages.

#include <initializer_list>
#include <string>
#include <string_view>

namespace rtl {

int MessageLanguage();
void SetMessageLanguage(int language);  // outside 1..3: Portuguese

// One message in the three languages; "%1", "%2"... stand for the arguments.
struct Texts {
  const char* pt;
  const char* es;
  const char* en;
};

std::string Localize(const Texts& texts, std::initializer_list<std::string_view> args = {});

// What a text failed to be read as.
enum class Conversion { Integer, Number, Date, DateTime, Time, Boolean };

// "'abc' não é um número válido", naming the field when there is one.
std::string ConversionMessage(Conversion kind, std::string_view value, std::string_view field = {});
[[noreturn]] void RaiseConversion(Conversion kind, std::string_view value, std::string_view field = {});

// The operating system's reason for a failed file operation (errno), in the session's language.
std::string SystemErrorText(int error);

// A file that could not be opened, read, created or written: its path and the system's reason.
enum class FileAction { Open, Read, Create, Write };
std::string FileErrorMessage(FileAction action, std::string_view path, std::string_view reason = {});

}  // namespace rtl
