/*
 * Builds the host path and error text that describe a refused call. A name is resolved through the
 * deepest directory that opens, and the kernel's link for that descriptor supplies the path.
 */
#include "platform/linux/host_account.h"

#include <unistd.h>

#include <cstring>

#include "platform/linux/errno_to_dos.h"
#include "platform/names/dos_name.h"

namespace quillmar::linux_host {
namespace {

std::string joined(std::string directory, std::string_view entry) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  directory += entry;
  return directory;
}

}  // namespace

std::string descriptor_path(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(4096, '\0');
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
  if (length <= 0) return {};
  path.resize(static_cast<std::size_t>(length));
  return path;
}

std::string name_path(std::string_view name, const WorkingDirectory& working) {
  auto placed = place_on_host(name, working);
  if (placed.ok()) {
    // A failed look-up is ignored, since the open directory alone gives the path up to the last
    // part.
    static_cast<void>(look_up(placed.value));
    const std::string directory = descriptor_path(placed.value.directory.get());
    if (!directory.empty()) return joined(directory, placed.value.name());
  }
  // A directory on the way is missing: the part before it leads as far as
  // the host goes, and the rest stays as given.
  const std::size_t last = name.find_last_of(separators);
  // Ends the recursion. With B missing, A\B\C.TXT is retried as A\B, which resolves in A, and
  // C.TXT is then joined on.
  if (last == std::string_view::npos || last == 0 || name.substr(0, last).ends_with(':')) {
    return std::string(name);
  }
  return joined(name_path(name.substr(0, last), working), name.substr(last + 1));
}

const char* reason_text(DosError extended, int host_error) {
  // A stale ENOENT beside sharing_violation does not translate to it, so ETXTBSY's text is used.
  const int shown = host_error != 0 && translates_to(host_error, extended)
                        ? host_error
                        : typical_host_error(extended);
  return std::strerror(shown);
}

}  // namespace quillmar::linux_host
