// The conversion run, from the banner to the closing of the channels.
#pragma once

#include "console/console.h"
#include "driver/run_end.h"
#include "formats/channels.h"
#include "platform/dos.h"

namespace quillmar {

// Runs what the argument asks for: the help, the version, or the conversion;
// returns at every normal end (the help or the version, the usage text, the
// empty list, a finished listing), telling which. A failure leaves it as a
// `RunFailure`, with the channels still open in `channels` for the failure
// path to close.
RunEnd convert(Dos& dos, Console& console, Channels& channels);

}  // namespace quillmar
