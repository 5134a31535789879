#pragma once
// A file that appears whole or not at all: written beside its target under a temporary name, synced and
// renamed over the target at the end. Dropped without Commit, the temporary file goes away.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace xport::detail {

class AtomicFile {
 public:
  // Raises EInOutError when the target cannot be written (a folder, a file without write access, a
  // folder that does not exist or does not let us create files).
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Removes from the folder the temporary files that writers killed before Commit left behind: names
  // of this class's pattern whose process no longer runs and whose target name `target` accepts.
  // Returns how many went.
  static int RemoveAbandoned(const std::string& folder, const std::function<bool(std::string_view)>& target);

  const std::string& TempPath() const { return temp_; }
  void Write(const void* data, size_t size);
  // Lets another writer fill the temporary file by its path; Commit still publishes it.
  void ReleaseHandle();
  void Commit();
  [[noreturn]] void Fail(const std::string& reason);

 private:
  void Flush();
  void Discard() noexcept;

  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool committed_ = false;
  std::vector<char> buffer_;
};

}  // namespace xport::detail
