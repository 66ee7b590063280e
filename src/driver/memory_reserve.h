// Running out of memory is a failure the run reports, never an abort.
#pragma once

namespace quillmar {

// Sets memory aside and installs a handler that gives it back the first
// time an allocation fails, then lets that allocation fail with
// std::bad_alloc. The room given back is what raising and reporting the
// failure need: where the address space is nearly used up, throwing itself
// takes memory, and without it the process would abort. Later failures are
// plain std::bad_alloc. Call once, first thing in main. False when not even
// the reserve could be had: then no failure can be raised at all.
bool set_memory_reserve_aside();

}  // namespace quillmar
