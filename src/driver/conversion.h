// The conversion run, from the banner to the closing of the channels.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "formats/channels.h"
#include "platform/dos.h"

namespace quillmar {

// The share of the list read, in whole percent: the exact product divided
// by the list length, a quotient halfway between two integers going to the
// even one.
std::int32_t percentage(std::int32_t bytes_read, std::int32_t list_length);

// Runs the conversion; returns at every normal end (the usage text, the
// empty list, a finished listing). A failure leaves it as a `RunFailure`,
// with the channels still open in `channels` for the failure path to close.
void convert(Dos& dos, Console& console, Channels& channels);

}  // namespace quillmar
