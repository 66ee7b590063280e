// What every host tells the program of DOS and of itself: the DOS version
// whose services it gives, and the segment the program's code was loaded at.
#pragma once

#include <cstdint>

#include "platform/dos.h"

namespace quillmar {

inline constexpr DosVersion host_dos_version{5, 0};

// Address randomisation places the program's image at a page chosen anew for
// every run: the page number is the host's load segment.
inline std::uint16_t image_load_segment() {
  // This function is in the image: its address moves with the image.
  return static_cast<std::uint16_t>((reinterpret_cast<std::uintptr_t>(&image_load_segment) >> 12) &
                                    0xFFFF);
}

}  // namespace quillmar
