#pragma once
// The peak resident memory of one benchmark inside a process that runs several: Linux keeps the
// high-water mark (VmHWM) and lets a process reset it through /proc/self/clear_refs.

#include <fstream>
#include <sstream>
#include <string>

namespace bench {

inline double StatusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) {
      std::istringstream fields(line.substr(key.size()));
      double kb = 0;
      fields >> kb;
      return kb / 1024.0;
    }
  return 0;
}

// Resets the high-water mark to what the process holds now, and returns that (MB).
inline double ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusMb("VmRSS:");
}

// Megabytes since the last reset (or since the start).
inline double PeakMemoryMb() { return StatusMb("VmHWM:"); }

}  // namespace bench
