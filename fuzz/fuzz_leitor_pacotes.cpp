// The reader's byte stream on any bytes, cut into reads of the sizes the first bytes give: no packet
// longer than the limit or holding its stop string, a bounded buffer, and clean text for the edit.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/serial/PacketSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  serial::PacketSplitter s(data[0] % 4 == 0 ? "\x03" : "\r\n", 1 + data[1] * 8u);
  size_t i = 2;
  while (i < size) {
    const size_t n = 1 + data[i] % 64;
    const std::string_view chunk(reinterpret_cast<const char*>(data) + i + 1,
                                 std::min(n, size - std::min(size, i + 1)));
    i += 1 + n;
    for (const std::string& p : s.Feed(chunk)) {
      if (p.size() > s.MaxSize() || p.find(s.StopString()) != std::string::npos) std::abort();
      const std::string limpo = serial::CleanPacket(p);
      for (char c : limpo)
        if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
      if (!limpo.empty() && (limpo.front() == ' ' || limpo.back() == ' ')) std::abort();
    }
    if (s.Buffered() > s.MaxSize() + s.StopString().size()) std::abort();
  }
  return 0;
}
