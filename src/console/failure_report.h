// The reports that end a failed run, written one character at a time through
// direct console output, never through the console text output or a channel.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "errors/run_error.h"
#include "platform/dos.h"

namespace quillmar {

inline constexpr std::string_view module_name = "QUILLMAR";

// The pieces of a text through direct console output: the reports and the
// key-wait prompt never go through the console text output. They are joined
// with no memory taken (the report may be the one of running out of it) and
// reach the host as one piece, however the platform sends it.
void write_direct(DosConsole& dos, std::initializer_list<std::string_view> pieces);

// The text of an error number, "Unprintable error" when it has none, and
// "String space corrupt" for the internal failure.
std::string_view message_text(ReportNumber number);

// CR LF, the message, " in module QUILLMAR at address SSSS:OOOO", CR LF.
void write_run_failure_report(DosConsole& dos, const RunFailure& failure, std::uint16_t segment);

// CR LF, the text, CR LF: a failure before the run has begun.
void write_start_up_failure_report(DosConsole& dos, std::string_view text);

}  // namespace quillmar
