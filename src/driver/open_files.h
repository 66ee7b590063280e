// Opening the user list and the text report, and deleting an empty list.
#pragma once

#include <string_view>

#include "errors/run_error.h"
#include "formats/text_report.h"
#include "formats/user_list.h"
#include "platform/dos.h"

namespace quillmar {

// The user list's name: what the console shows, and where the list lies.
struct UserListName {
  Bytes shown;  // the path prefix followed by "USER.LST"
  // The host directory the typed argument names, as the platform gave it out
  // (DosFiles::typed_directory): the list lies there, whatever the prefix says.
  // "" when it names none: `shown` is then the name qualified.
  Bytes typed_directory;
};

// Opens the list for reading and writing, falling back to write-only and
// then read-only access; a missing list is created empty first, and
// `created` tells so.
UserList open_user_list(DosFiles& dos, const UserListName& name, bool& created,
                        const CallSite& site = CallSite::current());

// Opens "USERLIST.TXT" in the current directory write-only, creating it when
// missing. An earlier report stays as it is until the first write-out. A
// report that is the open `list` itself (a link to it, or the list's own
// directory named another way) is refused as an access refusal before
// anything is written.
TextReport open_text_report(DosFiles& dos, const UserList& list,
                            const CallSite& site = CallSite::current());

// Deletes every ordinary file the qualified `name` matches (one, since it
// holds no wildcard).
void delete_user_list(DosFiles& dos, const UserListName& name,
                      const CallSite& site = CallSite::current());

}  // namespace quillmar
