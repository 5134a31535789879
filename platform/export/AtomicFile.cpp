/*
 * Gathers output in a memory buffer and a uniquely named temporary file, then renames that file
 * over the target. Write fills the buffer, Flush empties it into the descriptor, and Commit
 * flushes, syncs, closes and renames, in that order. Errors go through Fail, which drops the
 * temporary file before it raises. The process number in the temporary name lets RemoveAbandoned
 * tell a dead writer's file from a live one's.
 */
#include "platform/export/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Messages.h"

namespace xport::detail {
namespace {

std::string Reason(int err) { return rtl::SystemErrorText(err); }

constexpr size_t kBufferSize = 1 << 20;

bool Digits(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

// ".<target>.<pid>-<n>.tmp": the target's name and the writer's process, or false.
bool ParseTemp(std::string_view name, std::string_view* target, long* pid) {
  constexpr std::string_view kTmp = ".tmp";
  if (name.size() < 1 + kTmp.size() || name.front() != '.' || !name.ends_with(kTmp)) return false;
  std::string_view mid = name.substr(1, name.size() - 1 - kTmp.size());
  // The last dot is used because the target may hold dots itself: ".a.xls.812-3.tmp" gives target
  // "a.xls" and process 812.
  const size_t dot = mid.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string_view tag = mid.substr(dot + 1);
  const size_t dash = tag.find('-');
  if (dash == std::string_view::npos || !Digits(tag.substr(0, dash)) || !Digits(tag.substr(dash + 1))) return false;
  // At most nine digits, so the conversion to long below cannot overflow.
  if (dash > 9) return false;
  *target = mid.substr(0, dot);
  *pid = std::stol(std::string(tag.substr(0, dash)));
  return true;
}

// Signal 0 delivers nothing and tests whether the process exists; EPERM means it does, under
// another user.
bool Running(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) Fail(Reason(EISDIR));
    // Checked here because rename asks for write access to the folder, not to the file it
    // replaces.
    if (::access(target_.c_str(), W_OK) != 0) Fail(Reason(errno));
  }
  size_t slash = target_.rfind('/');
  std::string dir = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // In the target's own folder, since rename cannot cross file systems. O_EXCL turns a name
    // already taken into EEXIST, and the next number is tried.
    temp_ = dir + "." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) {
      temp_.clear();
      Fail(Reason(errno));
    }
  }
  if (fd_ < 0) {
    // The last name tried is another writer's file; clearing it keeps Discard from deleting that
    // file.
    temp_.clear();
    Fail(Reason(EEXIST));
  }
  buffer_.reserve(kBufferSize);
}

int AtomicFile::RemoveAbandoned(const std::string& folder, const std::function<bool(std::string_view)>& target) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return 0;
  std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  int removed = 0;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name, of;
    long pid = 0;
    if (!ParseTemp(name, &of, &pid) || !target(of) || Running(pid)) continue;
    if (::unlink((dir + e->d_name).c_str()) == 0) ++removed;
  }
  ::closedir(d);
  return removed;
}

AtomicFile::~AtomicFile() {
  if (!committed_) Discard();
}

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

// The reason is made into text before the call, since the close and unlink in Discard may change
// errno. The constructor depends on this cleanup too: no destructor runs after it throws.
void AtomicFile::Fail(const std::string& reason) {
  Discard();
  throw rtl::EInOutError(rtl::FileErrorMessage(rtl::FileAction::Write, target_, reason));
}

void AtomicFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  // What is already buffered goes out first, which keeps the bytes in order.
  if (buffer_.size() + size > kBufferSize) Flush();
  if (size >= kBufferSize) {
    buffer_.assign(p, p + size);
    Flush();
    return;
  }
  buffer_.insert(buffer_.end(), p, p + size);
}

void AtomicFile::Flush() {
  const char* p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as an I/O error; otherwise the loop would never end.
    if (n <= 0) Fail(Reason(n < 0 ? errno : EIO));
    p += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
}

// Write nothing through this object afterwards: Commit then publishes the file as it stands on
// disk, without flushing the buffer.
void AtomicFile::ReleaseHandle() {
  if (fd_ >= 0) {
    Flush();
    ::close(fd_);
    fd_ = -1;
  }
}

void AtomicFile::Commit() {
  if (fd_ >= 0) {
    Flush();
  } else {
    // After ReleaseHandle the file is opened again by name, just to have a descriptor to sync.
    fd_ = ::open(temp_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(Reason(errno));
  }
  // Synced before the rename, so a crash leaves the old file or the whole new one.
  if (::fsync(fd_) != 0) Fail(Reason(errno));
  int fd = fd_;
  // Forgotten before the close, so that a failing close does not make Discard close the same
  // number twice.
  fd_ = -1;
  if (::close(fd) != 0) Fail(Reason(errno));
  if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(Reason(errno));
  committed_ = true;
}

}  // namespace xport::detail
