/*
 * Turns DOS names into host paths, one directory entry at a time. place_on_host resolves the
 * directories through match_entry and leaves the last part as written; look_up then resolves that
 * part and fills in entry and status. A missing entry comes back as no error with an empty name,
 * so callers must test for both.
 */
#include "platform/posix/host_path.h"

#include <cerrno>

#include "platform/posix/dos_name.h"
#include "platform/posix/errno_to_dos.h"
#include "platform/posix/host_directory.h"
#include "platform/posix/interrupted.h"
#include "platform/posix/name_match.h"

namespace quillmar::posix {
namespace {

constexpr char host_drive = 'C';

}  // namespace

DosResult<std::string> match_entry(const std::string& directory, std::string_view part,
                                   struct stat& status) {
  std::string exact = directory + std::string(part);
  // An entry spelled just as the part wins at once, without the directory being listed.
  if (retry_on_interrupt([&] { return ::stat(exact.c_str(), &status); }) == 0) {
    return {DosError::none, std::string(part)};
  }
  // Only a missing entry leads on to the search regardless of case; other errors end the lookup.
  if (errno != ENOENT) return {errno_to_dos(errno, HostCall::look_up), {}};
  auto names = list_directory(directory);
  if (!names.ok()) return {names.error, {}};
  const std::string* best = nullptr;
  for (const std::string& name : names.value) {
    // The byte-wise smallest wins whatever order the host lists them in: for "Foo", "FOO" comes
    // before "foo".
    if (same_name(name, part) && (best == nullptr || name < *best)) best = &name;
  }
  if (best == nullptr) return {DosError::none, {}};
  const std::string path = directory + *best;
  if (retry_on_interrupt([&] { return ::stat(path.c_str(), &status); }) != 0) {
    // A link to nothing names nothing.
    if (errno == ENOENT) return {DosError::none, {}};
    return {errno_to_dos(errno, HostCall::look_up), {}};
  }
  return {DosError::none, *best};
}

DosResult<HostName> place_on_host(std::string_view name, const std::string& working_directory) {
  DosName dos = split_dos_name(name);
  if (dos.drive != 0 && dos.drive != host_drive) return {DosError::path_not_found, {}};
  for (const std::string& part : dos.parts) {
    // Doubled or trailing separators and an empty name all give an empty part, so "A\" is refused.
    if (part.empty()) return {DosError::path_not_found, {}};
  }
  // From here on the directory is empty or ends in a slash, so that entry names can be appended
  // directly.
  HostName host;
  if (dos.from_root) {
    host.directory = "/";
  } else if (!working_directory.empty()) {
    host.directory = working_directory.back() == '/' ? working_directory : working_directory + '/';
  }
  // The last part is not looked up, so a name that does not exist yet can still be placed.
  for (std::size_t i = 0; i + 1 < dos.parts.size(); ++i) {
    struct stat status {};
    const auto entry = match_entry(host.directory, dos.parts[i], status);
    if (!entry.ok()) return {entry.error, {}};
    if (entry.value.empty() || !S_ISDIR(status.st_mode)) return {DosError::path_not_found, {}};
    host.directory += entry.value + '/';
  }
  host.part = std::move(dos.parts.back());
  return {DosError::none, std::move(host)};
}

DosError look_up(HostName& name) {
  auto entry = match_entry(name.directory, name.part, name.status);
  if (entry.ok()) name.entry = std::move(entry.value);
  return entry.error;
}

// The owner's write bit alone decides, not whether this process may write.
bool is_read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

std::uint8_t host_attributes(std::string_view host_name, const struct stat& status) {
  std::uint8_t attributes = 0;
  if (is_read_only(status)) attributes |= attribute::read_only;
  if (host_name.starts_with('.')) attributes |= attribute::hidden;
  if (S_ISDIR(status.st_mode)) attributes |= attribute::directory;
  return attributes;
}

Bytes dos_directory_of(std::string_view host_directory) {
  while (host_directory.starts_with('/')) host_directory.remove_prefix(1);
  while (host_directory.ends_with('/')) host_directory.remove_suffix(1);
  // "/srv/bbs/" becomes "SRV\BBS", and "/" becomes "".
  Bytes dos = upper_case(host_directory);
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

}  // namespace quillmar::posix
