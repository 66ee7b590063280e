// A library preloaded into runs of the built program to make the host fail
// or change under it in ways a real disk or another process would, steered
// by the environment:
//
//   QUILLMAR_FAIL_TRANSFER=pread:OFFSET:ERRNO (or pwrite:...)
//       a positioned transfer that reaches byte OFFSET of a file stops there
//       (the bytes before it are transferred); one that starts at OFFSET
//       fails with ERRNO: a bad block, or a disk that fails mid-write.
//   QUILLMAR_TERMINATE_IN=pwrite:OFFSET (or pread:...)
//       the first positioned transfer that starts at byte OFFSET of a file
//       raises SIGTERM and fails with EINTR, as a FUSE or a network file
//       system answers a transfer that a signal cut short.
//   QUILLMAR_FAIL_OPEN=NAME:ERRNO
//       every open of an entry whose last name part is NAME fails with ERRNO.
//   QUILLMAR_BEFORE_CREATE=PATH
//       just before the first open that may create a file, another writer
//       puts "board" into PATH.
//   QUILLMAR_AFTER_CLOSE=PATH:COUNT:append (or :replace)
//       after the COUNT-th close of a descriptor open on PATH, another writer
//       appends to PATH, or puts a new empty file in its place.
//   QUILLMAR_AFTER_GETCWD=FROM:TO
//       once the program has learnt its working directory, another process
//       renames FROM, a directory on the way to it, to TO.
//   QUILLMAR_HOLD_READ=OFFSET:DIRECTORY
//       the first read that reaches byte OFFSET of a file pauses for longer
//       than the screen waits between two refreshes; the first that reaches
//       100 KB further, when the screen has been refreshed since, puts the
//       file "held" into DIRECTORY and waits until "go" is there: a run held
//       up in the middle of its conversion for as long as a test wants.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

template <class Function>
Function* next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

constexpr off_t hold_distance = 100 * 1024;

using OpenAt = int(int, const char*, int, ...);
using Transfer = ssize_t(int, void*, size_t, off_t);
using ConstTransfer = ssize_t(int, const void*, size_t, off_t);
using Close = int(int);
using GetCwd = char*(char*, size_t);

// The fields of a "a:b:c" setting; empty when it is not set.
struct Setting {
  std::string fields[3];
  bool set = false;
};

Setting setting(const char* name) {
  Setting s;
  const char* value = getenv(name);
  if (value == nullptr) return s;
  s.set = true;
  std::string_view text(value);
  for (std::string& field : s.fields) {
    const std::size_t colon = text.find(':');
    field = std::string(text.substr(0, colon));
    text.remove_prefix(colon == std::string_view::npos ? text.size() : colon + 1);
  }
  return s;
}

std::string_view last_part(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string path_of(int fd) {
  char link[PATH_MAX];
  const std::string proc = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
  return n < 0 ? std::string() : std::string(link, static_cast<std::size_t>(n));
}

void put_file(const std::string& path, std::string_view bytes, int flags) {
  const int fd = next<OpenAt>("openat")(AT_FDCWD, path.c_str(), O_WRONLY | O_CREAT | flags, 0666);
  if (fd < 0) return;
  if (write(fd, bytes.data(), bytes.size()) < 0) {
  }
  next<Close>("close")(fd);
}

// Before an open of `path` with `flags`: 0 to go on, else the errno to fail with.
int before_open(const char* path, int flags) {
  const Setting fail = setting("QUILLMAR_FAIL_OPEN");
  if (fail.set && last_part(path) == fail.fields[0]) return std::atoi(fail.fields[1].c_str());
  static bool created = false;
  const Setting create = setting("QUILLMAR_BEFORE_CREATE");
  if (create.set && (flags & O_CREAT) != 0 && !created) {
    created = true;
    put_file(create.fields[0], "board", O_TRUNC);
  }
  return 0;
}

int open_at(int directory, const char* path, int flags, va_list arguments) {
  const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(arguments, mode_t) : 0;
  if (const int error = before_open(path, flags); error != 0) {
    errno = error;
    return -1;
  }
  return next<OpenAt>("openat")(directory, path, flags, mode);
}

// How much of a transfer of `count` bytes at `offset` may go through; -1
// when it fails at once.
ssize_t allowed(const char* call, size_t count, off_t offset) {
  const Setting fail = setting("QUILLMAR_FAIL_TRANSFER");
  if (!fail.set || fail.fields[0] != call) return static_cast<ssize_t>(count);
  const off_t bad = std::atoll(fail.fields[1].c_str());
  if (offset + static_cast<off_t>(count) <= bad || offset > bad) return static_cast<ssize_t>(count);
  if (offset == bad) {
    errno = std::atoi(fail.fields[2].c_str());
    return -1;
  }
  return static_cast<ssize_t>(bad - offset);
}

// Whether a transfer of `call` at `offset` is the one a termination cuts
// short; it has then raised SIGTERM and set errno.
bool terminated_in(const char* call, off_t offset) {
  static bool raised = false;
  const Setting terminate = setting("QUILLMAR_TERMINATE_IN");
  if (raised || !terminate.set || terminate.fields[0] != call ||
      offset != std::atoll(terminate.fields[1].c_str())) {
    return false;
  }
  raised = true;
  raise(SIGTERM);
  errno = EINTR;
  return true;
}

void pause_for(long milliseconds) {
  const timespec pause{.tv_sec = 0, .tv_nsec = milliseconds * 1'000'000};
  nanosleep(&pause, nullptr);
}

void hold_at(size_t count, off_t offset) {
  static int step = 0;
  const Setting hold = setting("QUILLMAR_HOLD_READ");
  if (!hold.set || step == 2) return;
  const off_t at = std::atoll(hold.fields[0].c_str()) + (step == 0 ? 0 : hold_distance);
  if (offset + static_cast<off_t>(count) <= at) return;
  if (step++ == 0) {
    pause_for(200);
    return;
  }
  put_file(hold.fields[1] + "/held", "", O_TRUNC);
  const std::string go = hold.fields[1] + "/go";
  while (access(go.c_str(), F_OK) != 0) pause_for(20);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = open_at(AT_FDCWD, path, flags, arguments);
  va_end(arguments);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = open_at(AT_FDCWD, path, flags, arguments);
  va_end(arguments);
  return fd;
}

int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = open_at(directory, path, flags, arguments);
  va_end(arguments);
  return fd;
}

int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const int fd = open_at(directory, path, flags, arguments);
  va_end(arguments);
  return fd;
}

ssize_t pread(int fd, void* into, size_t count, off_t offset) {
  hold_at(count, offset);
  if (terminated_in("pread", offset)) return -1;
  const ssize_t n = allowed("pread", count, offset);
  return n < 0 ? n : next<Transfer>("pread")(fd, into, static_cast<size_t>(n), offset);
}

ssize_t pread64(int fd, void* into, size_t count, off_t offset) {
  return pread(fd, into, count, offset);
}

ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  if (terminated_in("pwrite", offset)) return -1;
  const ssize_t n = allowed("pwrite", count, offset);
  return n < 0 ? n : next<ConstTransfer>("pwrite")(fd, bytes, static_cast<size_t>(n), offset);
}

ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
  return pwrite(fd, bytes, count, offset);
}

char* getcwd(char* buffer, size_t size) {
  char* const result = next<GetCwd>("getcwd")(buffer, size);
  const Setting after = setting("QUILLMAR_AFTER_GETCWD");
  if (result != nullptr && after.set) rename(after.fields[0].c_str(), after.fields[1].c_str());
  return result;
}

int close(int fd) {
  const Setting after = setting("QUILLMAR_AFTER_CLOSE");
  const bool watched = after.set && path_of(fd) == after.fields[0];
  const int result = next<Close>("close")(fd);
  static int closes = 0;
  if (watched && ++closes == std::atoi(after.fields[1].c_str())) {
    if (after.fields[2] == "replace") {
      const std::string fresh = after.fields[0] + ".new";
      put_file(fresh, "", O_TRUNC);
      rename(fresh.c_str(), after.fields[0].c_str());
    } else {
      put_file(after.fields[0], "board", O_APPEND);
    }
  }
  return result;
}
}
