#include "driver/open_files.h"

#include "driver/qualify.h"
#include "errors/dos_failure.h"
#include "platform/names/dos_name.h"

namespace quillmar {
namespace {

bool refused(DosError e) {
  return e == DosError::access_denied || e == DosError::sharing_violation ||
         e == DosError::lock_violation;
}

// What ends an open whatever the open's own rules say: a device-level
// condition, or no storage left for the channel.
void raise_if_host_failure(DosFiles& dos, DosError e, const CallSite& site) {
  raise_if_device_level(dos, e, site);
  if (e == DosError::insufficient_memory) raise_refusal(dos, ReportNumber::out_of_memory, site);
}

// A missing file is created empty with ordinary attributes and closed.
// Creation refused for want of a directory entry is "Too many files"; DOS
// before 3 cannot tell that reason from others and always reports it so.
void create_empty(DosFiles& dos, std::string_view qualified, ReportNumber other_failure,
                  const CallSite& site) {
  const DosResult<Handle> created = dos.create(qualified);
  if (!created.ok()) {
    raise_if_host_failure(dos, created.error, site);
    if (created.error == DosError::cannot_make_entry)
      raise_refusal(dos, ReportNumber::too_many_files, site);
    if (created.error == DosError::access_denied) {
      const bool no_entry =
          dos.version() < DosVersion{3, 0} || dos.extended_error() == DosError::cannot_make_entry;
      raise_refusal(dos,
                    no_entry ? ReportNumber::too_many_files : ReportNumber::path_file_access_error,
                    site);
    }
    raise_refusal(dos, other_failure, site);
  }
  raise_if_device_level(dos, dos.close(created.value), site);
}

Handle open_list_handle(DosFiles& dos, std::string_view qualified, bool may_create, bool& created,
                        const CallSite& site) {
  DosResult<Handle> opened = dos.open(qualified, Access::read_write);
  raise_if_host_failure(dos, opened.error, site);
  if (opened.error == DosError::path_not_found)
    raise_refusal(dos, ReportNumber::path_not_found, site);
  if (opened.error == DosError::file_not_found && may_create) {
    create_empty(dos, qualified, ReportNumber::path_file_access_error, site);
    created = true;
    return open_list_handle(dos, qualified, false, created, site);
  }
  for (const Access fallback : {Access::write_only, Access::read_only}) {
    if (!refused(opened.error)) break;
    opened = dos.open(qualified, fallback);
    raise_if_host_failure(dos, opened.error, site);
  }
  if (opened.ok()) return opened.value;
  if (refused(opened.error)) raise_access_refusal(dos, site);
  raise_refusal(dos, ReportNumber::path_file_access_error, site);
}

Handle open_report_handle(DosFiles& dos, std::string_view qualified, bool may_create,
                          const CallSite& site) {
  const DosResult<Handle> opened = dos.open(qualified, Access::write_only);
  if (opened.ok()) return opened.value;
  raise_if_host_failure(dos, opened.error, site);
  if (opened.error == DosError::file_not_found && may_create) {
    create_empty(dos, qualified, ReportNumber::too_many_files, site);
    return open_report_handle(dos, qualified, false, site);
  }
  if (refused(opened.error)) raise_access_refusal(dos, site);
  raise_refusal(dos, ReportNumber::too_many_files, site);
}

// A directory the platform gave out is qualified already, and like the
// current directory it is the host's, of any depth: the 129 characters are
// not counted over it.
Bytes qualified_list_name(DosFiles& dos, const UserListName& name, Purpose purpose,
                          const CallSite& site) {
  if (!name.typed_directory.empty()) return name.typed_directory + "USER.LST";
  return qualify(dos, name.shown, purpose, site);
}

std::string_view directory_of(std::string_view qualified) {
  return qualified.substr(0, qualified.find_last_of(separators) + 1);
}

}  // namespace

UserList open_user_list(DosFiles& dos, const UserListName& name, bool& created,
                        const CallSite& site) {
  const Bytes qualified = qualified_list_name(dos, name, Purpose::open, site);
  created = false;
  return UserList(dos, open_list_handle(dos, qualified, true, created, site));
}

TextReport open_text_report(DosFiles& dos, const UserList& list, const CallSite& site) {
  const Bytes qualified = qualify(dos, "USERLIST.TXT", Purpose::open, site);
  const Handle handle = open_report_handle(dos, qualified, true, site);
  // The first write-out would cut the list the run is reading.
  if (dos.same_file(handle, list.handle())) {
    HostAccount account{dos.host_path(handle), "the listing would be the list being read"};
    // Nothing was written through it: the close has nothing to lose.
    static_cast<void>(dos.close(handle));
    throw RunFailure(ReportNumber::path_file_access_error, site, std::move(account));
  }
  return TextReport(dos, handle);
}

void delete_user_list(DosFiles& dos, const UserListName& name, const CallSite& site) {
  const Bytes qualified = qualified_list_name(dos, name, Purpose::remove, site);
  DosResult<FoundFile> found = dos.find_first(qualified, 0);
  raise_if_device_level(dos, found.error, site);
  if (!found.ok()) raise_refusal(dos, ReportNumber::file_not_found, site);
  const Bytes directory(directory_of(qualified));
  while (found.ok()) {
    const DosError removed = dos.remove(directory + found.value.name);
    raise_if_device_level(dos, removed, site);
    if (removed == DosError::access_denied)
      raise_refusal(dos, ReportNumber::path_file_access_error, site);
    if (removed != DosError::none) raise_refusal(dos, ReportNumber::file_not_found, site);
    found = dos.find_next();
    raise_if_device_level(dos, found.error, site);
  }
}

}  // namespace quillmar
