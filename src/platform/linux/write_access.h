// Write access that a file opened for reading and writing gets only when a
// write asks for it.
//
// The list is opened for reading and writing, as DOS opens it, and then only
// read. Held open for writing on the host, a file that is only read is still
// copied up by an overlay, reported as written to watchers (IN_CLOSE_WRITE)
// and refused on a read-only disk. So such a file is opened for reading, the
// host is asked whether it could be written without opening it so, and the
// file is opened anew for writing at its first write, in place of the
// descriptor it had. Every DOS outcome stays: an open that the host would
// refuse for writing is refused as before (the fallbacks of the list's open
// follow); a read-only disk opens, as DOS opens a write-protected one, and its
// writes are refused.
#pragma once

#include "platform/dos.h"
#include "platform/linux/open_file.h"

namespace quillmar::linux_host {

// Why the host would not let the file open on `fd` be opened for writing:
// `none` when it would, or when only the disk is read-only.
DosError write_refusal(int fd);

// Gives `file`, held open for reading, its write access: the same file is
// opened anew for reading and writing under the same descriptor.
DosError gain_write_access(OpenFile& file);

}  // namespace quillmar::linux_host
