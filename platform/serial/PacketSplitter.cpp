/*
 * Cuts a byte stream into packets at a stop string, carrying an unfinished packet over to the next
 * Feed, and drops packets longer than the maximum.
 */
#include "platform/serial/PacketSplitter.h"

#include <algorithm>

namespace serial {

PacketSplitter::PacketSplitter(std::string stopString, size_t maxSize)
    : stop_(std::move(stopString)), max_(std::max<size_t>(maxSize, 1)) {}

void PacketSplitter::SetStopString(std::string stop) {
  stop_ = std::move(stop);
  Reset();
}

void PacketSplitter::SetMaxSize(size_t max) { max_ = std::max<size_t>(max, 1); }

void PacketSplitter::Reset() {
  buffer_.clear();
  discarding_ = false;
}

std::vector<std::string> PacketSplitter::Feed(std::string_view bytes) {
  std::vector<std::string> packets;
  // Without a stop string each read is a packet, cut to the maximum length.
  if (stop_.empty()) {
    if (!bytes.empty()) packets.emplace_back(bytes.substr(0, std::min(bytes.size(), max_)));
    return packets;
  }
  buffer_.append(bytes);
  size_t start = 0;
  for (;;) {
    // A stop string may straddle two reads: search from where the unread part could begin.
    const size_t end = buffer_.find(stop_, start);
    if (end == std::string::npos) break;
    // This stop string ends an oversized packet whose start is already gone, so its tail is
    // dropped too.
    if (discarding_) discarding_ = false;
    else if (end - start <= max_) packets.emplace_back(buffer_, start, end - start);
    start = end + stop_.size();
  }
  buffer_.erase(0, start);
  // With a maximum of 4 and a two-byte stop string, 5 bytes may still be a full packet plus half a
  // stop; at 6 all but the last byte go.
  if (buffer_.size() > max_ + stop_.size() - 1) {
    // Too long for a packet whatever follows: keep only what could begin the stop string.
    discarding_ = true;
    buffer_.erase(0, buffer_.size() - (stop_.size() - 1));
  }
  return packets;
}

// Control characters go before the trimming, so spaces next to them are trimmed too; bytes above
// 127 are kept.
std::string CleanPacket(std::string_view packet) {
  std::string out;
  out.reserve(packet.size());
  for (char c : packet) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) out.push_back(c);
  }
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = out.find_last_not_of(' ');
  return out.substr(first, last - first + 1);
}

}  // namespace serial
