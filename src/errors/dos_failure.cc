/*
 * Turns a platform error into a thrown RunFailure. raise_if_device_level and raise_access_refusal
 * choose the number, and both throw through raise_refusal, which adds the host's account. The
 * extended error and the account are asked for afterwards, so call these before anything else is
 * asked of the platform.
 */
#include "errors/dos_failure.h"

#include <new>

namespace quillmar {

ReportNumber device_level_error(DosError e) {
  switch (e) {
    case DosError::write_protected:
      return ReportNumber::permission_denied;
    case DosError::unknown_unit:
      return ReportNumber::device_unavailable;
    case DosError::out_of_paper:
      return ReportNumber::out_of_paper;
    case DosError::write_fault:
      return ReportNumber::device_fault;
    case DosError::drive_not_ready:
      return ReportNumber::disk_not_ready;
    case DosError::unknown_medium:
      return ReportNumber::disk_media_error;
    // Codes without a case of their own end here; raise_if_device_level lets only device-level
    // ones through.
    default:
      return ReportNumber::device_io_error;
  }
}

bool sharing_or_lock_violation(DosFiles& dos) {
  if (dos.version() < DosVersion{3, 0}) return false;
  const DosError reason = dos.extended_error();
  return reason == DosError::sharing_violation || reason == DosError::lock_violation;
}

void raise_refusal(DosFiles& dos, ReportNumber number, const CallSite& site) {
  HostAccount account;
  // The account is for the log: without the memory for it the failure is
  // raised all the same, as the one it is.
  try {
    account = dos.host_account();
  } catch (const std::bad_alloc&) {
    raise_failure(number, site);
  }
  throw RunFailure(number, site, std::move(account));
}

void raise_if_device_level(DosFiles& dos, DosError e, const CallSite& site) {
  if (!is_device_level(e)) return;
  // Checked before the code itself: a write_fault whose extended error is lock_violation is
  // reported as permission_denied, not device_fault.
  if (sharing_or_lock_violation(dos)) raise_refusal(dos, ReportNumber::permission_denied, site);
  raise_refusal(dos, device_level_error(e), site);
}

void raise_access_refusal(DosFiles& dos, const CallSite& site) {
  raise_refusal(dos,
                sharing_or_lock_violation(dos) ? ReportNumber::permission_denied
                                               : ReportNumber::path_file_access_error,
                site);
}

}  // namespace quillmar
