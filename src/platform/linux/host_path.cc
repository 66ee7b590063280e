#include "platform/linux/host_path.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/errno_to_dos.h"
#include "platform/linux/host_directory.h"
#include "platform/linux/interrupted.h"
#include "platform/names/dos_form.h"
#include "platform/names/dos_name.h"
#include "platform/names/name_match.h"

namespace quillmar::linux_host {
namespace {

constexpr char host_drive = 'C';

// 0 when the entry is there, else errno; ENOENT for a link to nothing too.
int stat_entry(int directory, const std::string& name, struct stat& status) {
  if (retry_on_interrupt([&] { return ::fstatat(directory, name.c_str(), &status, 0); }) == 0) {
    return 0;
  }
  return errno;
}

// Where the directories of `dos` begin to be followed: `host` in `base`,
// and how many of them that place already stands for.
// - A relative name begins at the working directory.
// - A rooted one whose first directories are those of a directory handed
//   out (the current directory, a typed one) begins at the host directory
//   they were made of. Where it shares fewer parts, that is the ancestor as
//   many ".." up as the directory handed out goes deeper. Of several, the
//   one that stands for most parts wins, the current directory first among
//   equals.
// - Other rooted names begin at the root.
struct StartingDirectory {
  int base = AT_FDCWD;
  std::string host;
  std::size_t directories = 0;
};

StartingDirectory starting_directory(const DosName& dos, const WorkingDirectory& working) {
  const std::string working_host = working.host.empty() ? "." : working.host;
  if (!dos.from_root) return {AT_FDCWD, working_host, 0};
  StartingDirectory start{AT_FDCWD, "/", 0};
  const auto consider = [&](std::string_view given, int base, const std::string& host) {
    const std::size_t directories = directories_in_current(dos, given);
    if (directories <= start.directories) return;
    start = {base, host, directories};
    const std::size_t depth = split_dos_name(given).parts.size();
    for (std::size_t up = directories; up < depth; ++up) start.host += "/..";
  };
  const HandedOutDirectories& handed_out = working.handed_out;
  if (handed_out.current) consider(*handed_out.current, AT_FDCWD, working_host);
  for (const TypedDirectory& typed : handed_out.typed) consider(typed.dos, typed.host.get(), ".");
  return start;
}

}  // namespace

DosResult<std::string> match_among(int directory, const std::vector<std::string>& names,
                                   std::string_view part, struct stat& status) {
  for (const std::string& name : names_matching(names, part)) {
    const int host_error = stat_entry(directory, name, status);
    if (host_error == 0) return {DosError::none, name};
    if (host_error != ENOENT) return {errno_to_dos(host_error, HostCall::look_up), {}};
  }
  return {DosError::none, {}};
}

DosResult<std::string> match_entry(int directory, std::string_view part, struct stat& status) {
  // The two best matches need no listing.
  for (const std::string& spelling : {std::string(part), lower_case(part)}) {
    const int host_error = stat_entry(directory, spelling, status);
    if (host_error == 0) return {DosError::none, spelling};
    if (host_error != ENOENT) return {errno_to_dos(host_error, HostCall::look_up), {}};
  }
  const auto names = list_directory(directory);
  if (!names.ok()) return {names.error, {}};
  return match_among(directory, names.value, part, status);
}

DosResult<std::string> known_name(int directory, const std::vector<std::string>& names,
                                  const std::string& host_name) {
  for (const std::string& name : {dos_form(host_name), fallback_form(host_name)}) {
    struct stat status {};
    const auto reached = match_among(directory, names, name, status);
    if (!reached.ok()) return reached;
    if (reached.value == host_name) return {DosError::none, name};
  }
  return {DosError::none, {}};
}

DosResult<Bytes> current_directory_of(WorkingDirectory& working) {
  if (working.handed_out.current) return {DosError::none, *working.handed_out.current};
  std::string host = working.host;
  if (host.empty()) {
    host.resize(256);
    while (::getcwd(host.data(), host.size()) == nullptr) {
      if (errno != ERANGE) return {errno_to_dos(errno, HostCall::list), {}};
      host.resize(host.size() * 2);
    }
    host.resize(std::strlen(host.c_str()));
  }
  working.handed_out.current = dos_directory_of(host);
  return {DosError::none, *working.handed_out.current};
}

Bytes typed_directory_of(WorkingDirectory& working, std::string_view typed) {
  if (!typed.ends_with('/') || typed.find('\0') != std::string_view::npos) return {};
  std::string path(typed);
  if (!typed.starts_with('/') && !working.host.empty()) path = working.host + "/" + path;
  auto directory = open_directory(AT_FDCWD, path);
  if (!directory.ok()) return {};
  // The DOS name only labels the directory: the names handed out in it are
  // followed from the descriptor held, whatever the path does meanwhile.
  const std::unique_ptr<char, decltype(&std::free)> host(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!host) return {};
  Bytes dos = dos_directory_of(host.get());
  working.handed_out.typed.push_back({dos, std::move(directory.value)});
  return "C:\\" + (dos.empty() ? dos : dos + '\\');
}

DosResult<HostName> place_on_host(std::string_view name, const WorkingDirectory& working) {
  DosName dos = split_dos_name(name);
  if (dos.drive != 0 && dos.drive != host_drive) return {DosError::path_not_found, {}};
  for (const std::string& part : dos.parts) {
    if (part.empty()) return {DosError::path_not_found, {}};
  }
  const StartingDirectory start = starting_directory(dos, working);
  auto directory = open_directory(start.base, start.host);
  if (!directory.ok()) return {directory.error, {}};
  HostName host;
  host.dos_name = name.substr(0, name.find('\0'));
  host.directory = std::move(directory.value);
  for (std::size_t i = start.directories; i + 1 < dos.parts.size(); ++i) {
    struct stat status {};
    const auto entry = match_entry(host.directory.get(), dos.parts[i], status);
    if (!entry.ok()) return {entry.error, {}};
    if (entry.value.empty() || !S_ISDIR(status.st_mode)) return {DosError::path_not_found, {}};
    directory = open_directory(host.directory.get(), entry.value);
    if (!directory.ok()) return {directory.error, {}};
    host.directory = std::move(directory.value);
  }
  host.part = std::move(dos.parts.back());
  return {DosError::none, std::move(host)};
}

DosError look_up(HostName& name) {
  auto entry = match_entry(name.directory.get(), name.part, name.status);
  if (entry.ok()) name.entry = std::move(entry.value);
  return entry.error;
}

bool is_read_only(const struct stat& status) { return (status.st_mode & S_IWUSR) == 0; }

std::uint8_t host_attributes(std::string_view host_name, const struct stat& status) {
  std::uint8_t attributes = 0;
  if (is_read_only(status)) attributes |= attribute::read_only;
  if (host_name.starts_with('.') && host_name != "." && host_name != "..") {
    attributes |= attribute::hidden;
  }
  if (S_ISDIR(status.st_mode)) attributes |= attribute::directory;
  return attributes;
}

Bytes dos_directory_of(std::string_view host_directory) {
  Bytes dos;
  auto parent = open_directory(AT_FDCWD, "/");
  while (!host_directory.empty()) {
    const std::size_t end = host_directory.find('/');
    const std::string part(host_directory.substr(0, end));
    host_directory.remove_prefix(end == std::string_view::npos ? host_directory.size() : end + 1);
    if (part.empty()) continue;
    std::string known;
    if (parent.ok()) {
      if (const auto names = list_directory(parent.value.get()); names.ok()) {
        known = known_name(parent.value.get(), names.value, part).value;
      }
      parent = open_directory(parent.value.get(), part);
    }
    if (!dos.empty()) dos += '\\';
    dos += known.empty() ? dos_form(part) : known;
  }
  return dos;
}

}  // namespace quillmar::linux_host
