#pragma once
// Cuts a byte stream into packets at a stop string. Pure: the port feeds it what it read, in the
// order read, and hands each complete packet on.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace serial {

class PacketSplitter {
 public:
  // A reader that never sends a stop string must not make the buffer grow without bound: a packet
  // longer than this is dropped whole, up to and including its stop string.
  static constexpr size_t kDefaultMaxSize = 1024;

  explicit PacketSplitter(std::string stopString = "\r\n", size_t maxSize = kDefaultMaxSize);

  const std::string& StopString() const { return stop_; }
  // An empty stop string makes every chunk fed a packet of its own.
  void SetStopString(std::string stop);
  size_t MaxSize() const { return max_; }
  void SetMaxSize(size_t max);

  // The packets that the bytes complete, without their stop strings, in order.
  std::vector<std::string> Feed(std::string_view bytes);
  // Forgets what is buffered (the port was closed or reopened).
  void Reset();
  size_t Buffered() const { return buffer_.size(); }

 private:
  std::string stop_;
  size_t max_;
  std::string buffer_;
  bool discarding_ = false;  // inside a packet that grew too long: dropped up to its stop string
};

// The packet as text for a field: control characters (below 32, and DEL) removed, then the blanks at
// both ends.
std::string CleanPacket(std::string_view packet);

}  // namespace serial
