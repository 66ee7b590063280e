// A file's length as DOS measures every file: ask the position, seek to
// the end, seek back. It works for any file the host can seek in, and the
// position is left where it was.
#pragma once

#include <cstdint>

#include "platform/dos.h"

namespace quillmar {

// Where a host seek counts its offset from, in this order.
enum class SeekFrom : std::uint8_t { start, current, end };

// `seek(offset, from)` is the host's seek of the file; it answers with the
// position it reached, or the error that stopped it.
template <class Seek>
DosResult<std::uint32_t> length_by_seeks(Seek seek) {
  const auto here = seek(0, SeekFrom::current);
  if (!here.ok()) return here;
  const auto end = seek(0, SeekFrom::end);
  if (!end.ok()) return end;
  const auto back = seek(here.value, SeekFrom::start);
  if (!back.ok()) return back;
  return end;
}

}  // namespace quillmar
