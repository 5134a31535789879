#pragma once
// The characters a clerk does not see, or sees as a blank, as a PDF, a web page or an e-mail brings them
// into a pasted text: the one table the checks of codes, keys and numbers walk.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Strings.h"

namespace testsupport {

struct Marca {
  const char* nome;
  const char* texto;
};

// Format characters: no part of the text they sit in.
inline constexpr Marca kInvisiveis[] = {
    {"zero-width blank", "\u200B"}, {"soft hyphen", "\u00AD"},    {"right-to-left mark", "\u200F"},
    {"word joiner", "\u2060"},      {"byte-order mark", "\uFEFF"},
};
// Blanks of other widths: each one a blank.
inline constexpr Marca kBrancos[] = {
    {"non-breaking blank", "\u00A0"}, {"figure blank", "\u2007"}, {"ideographic blank", "\u3000"}};

// A code of plain letters and digits as the table brings it, each with what it reads as: every
// invisible mark in its middle and before it, every other blank around it, and the code in
// full-width letters and digits, and in digits of another script.
inline std::vector<std::pair<std::string, std::string>> ComMarcas(const std::string& codigo) {
  std::vector<std::pair<std::string, std::string>> r;
  const std::string a = codigo.substr(0, codigo.size() / 2), b = codigo.substr(codigo.size() / 2);
  for (const Marca& m : kInvisiveis) {
    r.push_back({a + m.texto + b, codigo});
    r.push_back({m.texto + codigo, codigo});
  }
  for (const Marca& m : kBrancos) r.push_back({std::string(m.texto) + codigo + m.texto, codigo});
  std::string largo;
  for (const char c : codigo) {
    if (c == ' ') {
      largo += "\u3000";
      continue;
    }
    // U+FF01 + (c - '!'): the full-width form of a printable ASCII character.
    rtl::AppendUtf8(largo, 0xFF01 + static_cast<char32_t>(c - '!'));
  }
  r.push_back({largo, codigo});
  // Its digits in Arabic-Indic, U+0660 to U+0669, read as their values.
  std::string arabe;
  for (const char c : codigo) {
    if (c < '0' || c > '9') {
      arabe += c;
      continue;
    }
    rtl::AppendUtf8(arabe, 0x0660 + static_cast<char32_t>(c - '0'));
  }
  if (arabe != codigo) r.push_back({arabe, codigo});
  return r;
}

}  // namespace testsupport
