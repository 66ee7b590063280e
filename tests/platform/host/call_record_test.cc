// What a host records of a failed call, over a host that only tells its
// words.
#include "platform/host/call_record.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace quillmar {
namespace {

struct ScriptedHost {
  std::string reason = "the host's reason";
  bool reason_takes_memory_there_is_not = false;

  Bytes name_path(std::string_view name) { return "/named/" + std::string(name); }
  Bytes host_path(Handle handle) { return "/handle/" + std::to_string(handle); }
  std::string last_error_reason(DosError) {
    if (reason_takes_memory_there_is_not) throw std::bad_alloc();
    return reason;
  }
};

class CallRecordTest : public ::testing::Test {
 protected:
  CallRecordTest() { calls.concern().name("USER.LST"); }

  ScriptedHost host;
  CallRecord<ScriptedHost> calls{host};
};

// The extended error is the precise one, the call's answer DOS's coarser
// one; the reason is the caller's when it gives one, else the host's.
TEST_F(CallRecordTest, NotesThePreciseErrorAndTheReason) {
  const auto failed = calls.failed<Handle>(DosError::sharing_violation);
  EXPECT_EQ(failed.error, DosError::access_denied);
  EXPECT_EQ(calls.extended_error(), DosError::sharing_violation);
  EXPECT_EQ(calls.account().reason, "the host's reason");

  EXPECT_EQ(calls.note_error(DosError::file_not_found, "given"), DosError::file_not_found);
  EXPECT_EQ(calls.extended_error(), DosError::file_not_found);
  EXPECT_EQ(calls.account().reason, "given");
}

// The account names what the call concerned, as the host names it.
TEST_F(CallRecordTest, TheAccountNamesWhatTheCallConcerned) {
  struct Case {
    void (*concern)(CallConcern&);
    const char* path;
  };
  for (const Case& c :
       {Case{[](CallConcern& call) { call.name("USER.LST"); }, "/named/USER.LST"},
        Case{[](CallConcern& call) { call.handle(7); }, "/handle/7"},
        Case{[](CallConcern& call) { call.host_path("/as/given"); }, "/as/given"}}) {
    c.concern(calls.concern());
    static_cast<void>(calls.note_error(DosError::access_denied));
    EXPECT_EQ(calls.account().path, c.path);
  }
  // A call that succeeds keeps the account of the last that failed.
  EXPECT_EQ(calls.noted(DosResult<int>{DosError::none, 3}).value, 3);
  EXPECT_EQ(calls.account().path, "/as/given");
}

// Without the memory for the host's reason there is no account, and the
// error is noted all the same.
TEST_F(CallRecordTest, NoAccountWithoutTheMemoryForIt) {
  static_cast<void>(calls.note_error(DosError::access_denied));
  host.reason_takes_memory_there_is_not = true;
  static_cast<void>(calls.note_error(DosError::lock_violation));
  EXPECT_EQ(calls.extended_error(), DosError::lock_violation);
  EXPECT_EQ(calls.account().path, "");
  EXPECT_EQ(calls.account().reason, "");
}

}  // namespace
}  // namespace quillmar
