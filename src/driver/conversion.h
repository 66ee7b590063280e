// The conversion run, from the banner to the closing of the channels.
#pragma once

#include "console/console.h"
#include "formats/channels.h"
#include "platform/dos.h"

namespace quillmar {

// Runs the conversion; returns at every normal end (the usage text, the
// empty list, a finished listing). A failure leaves it as a `RunFailure`,
// with the channels still open in `channels` for the failure path to close.
void convert(Dos& dos, Console& console, Channels& channels);

}  // namespace quillmar
