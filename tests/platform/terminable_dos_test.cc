// When the platform acts on a request to end from outside.
#include "platform/terminable_dos.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake/fake_dos.h"
#include "fake/scripted_termination.h"

namespace quillmar {
namespace {

struct CallCase {
  // Also becomes the end of the test's name, so it must be unique among the cases and hold only
  // letters and digits, as GoogleTest demands.
  const char* name;
  std::function<void(Dos&)> call;
  bool acts;
  friend void PrintTo(const CallCase& c, std::ostream* out) { *out << c.name; }
};

class TerminableCall : public testing::TestWithParam<CallCase> {};

// A request is pending from the start; the hook counts its runs and gives
// the state back, as the program's closing does.
TEST_P(TerminableCall, ActsAtEveryCallButAWriteACloseAndTheQuestions) {
  FakeDos fake;
  fake.add_file("C:\\F", "bytes");
  ScriptedTermination termination(fake, 1);
  TerminableDos dos(fake, termination);
  // The request is already pending here, but taking the state over does not act on it, as the
  // TakeOverState case shows. The tested call is therefore the first that can, and it starts with
  // the state held.
  dos.take_over_state();
  int hooks = 0;
  dos.set_termination_hook([&] {
    ++hooks;
    dos.give_back_state();
  });
  if (GetParam().acts) {
    // Acting means that the hook runs first and the end follows, here as an exception. The state
    // can only be back afterwards because the hook gave it back, so the last check also shows that
    // the hook's own call got through to the fake.
    EXPECT_THROW(GetParam().call(dos), ScriptedTermination::Ended);
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(fake.state_taken());
  } else {
    // A call that does not act returns normally and leaves the request pending, with the hook not
    // run and the state still held.
    GetParam().call(dos);
    EXPECT_EQ(hooks, 0);
    EXPECT_TRUE(fake.state_taken());
  }
}

// No case looks at what its call returns, so handle 5 is passed without being opened here. The
// split does not follow from the names alone: current_directory acts while current_drive does not,
// and seek_to_end acts while write does not. A new call of the interface needs a row here with its
// side chosen on purpose.
INSTANTIATE_TEST_SUITE_P(
    Calls, TerminableCall,
    testing::Values(CallCase{"Open", [](Dos& d) { d.open("C:\\F", Access::read_only); }, true},
                    CallCase{"Create", [](Dos& d) { d.create("C:\\G"); }, true},
                    CallCase{"ReadAt",
                             [](Dos& d) {
                               char b[2];
                               d.read_at(5, 0, b);
                             },
                             true},
                    CallCase{"FileLength", [](Dos& d) { d.file_length(5); }, true},
                    CallCase{"FindFirst", [](Dos& d) { d.find_first("C:\\*.*", 0); }, true},
                    CallCase{"Remove", [](Dos& d) { d.remove("C:\\F"); }, true},
                    CallCase{"CurrentDirectory", [](Dos& d) { d.current_directory(0); }, true},
                    CallCase{"TypedDirectory", [](Dos& d) { d.typed_directory("/srv/"); }, true},
                    CallCase{"StreamOutput", [](Dos& d) { d.stream_output("x"); }, true},
                    CallCase{"DirectOutput", [](Dos& d) { d.direct_console_output('x'); }, true},
                    CallCase{"DirectText", [](Dos& d) { d.direct_console_text("xy"); }, true},
                    CallCase{"ScreenPut", [](Dos& d) { d.screen_put(1, 1, 'x'); }, true},
                    CallCase{"ScreenWrite", [](Dos& d) { d.screen_write(1, 1, "xy"); }, true},
                    CallCase{"ConsoleFlush", [](Dos& d) { d.console_flush(); }, true},
                    CallCase{"Pause", [](Dos& d) { d.pause(); }, true},
                    CallCase{"KeyRead", [](Dos& d) { d.flush_keyboard_and_read_key(); }, true},
                    CallCase{"GiveBack", [](Dos& d) { d.give_back_state(); }, true},
                    CallCase{"StandardErrorLine", [](Dos& d) { d.standard_error_line("x"); }, true},
                    CallCase{"Write", [](Dos& d) { d.write(5, std::span<const char>("x", 1)); },
                             false},
                    CallCase{"Close", [](Dos& d) { d.close(5); }, false},
                    CallCase{"Version", [](Dos& d) { d.version(); }, false},
                    CallCase{"DeviceInfo", [](Dos& d) { d.device_info(standard_output); }, false},
                    CallCase{"ScreenInfo", [](Dos& d) { d.screen_info(); }, false},
                    CallCase{"ExtendedError", [](Dos& d) { d.extended_error(); }, false},
                    CallCase{"HostAccount", [](Dos& d) { d.host_account(); }, false},
                    CallCase{"HostPath", [](Dos& d) { d.host_path(5); }, false},
                    CallCase{"StandardErrorApart", [](Dos& d) { d.standard_error_apart(); }, false},
                    CallCase{"SeekToEnd", [](Dos& d) { d.seek_to_end(5); }, true},
                    CallCase{"FindNext", [](Dos& d) { d.find_next(); }, true},
                    CallCase{"ScreenScrollUp", [](Dos& d) { d.screen_scroll_up(1, 24); }, true},
                    CallCase{"ScreenSetCursor", [](Dos& d) { d.screen_set_cursor(1, 1); }, true},
                    CallCase{"ScreenShowCursor", [](Dos& d) { d.screen_show_cursor(true); }, true},
                    CallCase{"CommandTail", [](Dos& d) { d.command_tail(); }, false},
                    CallCase{"LoadSegment", [](Dos& d) { d.load_segment(); }, false},
                    CallCase{"SameFile", [](Dos& d) { d.same_file(5, 6); }, false},
                    CallCase{"CurrentDrive", [](Dos& d) { d.current_drive(); }, false},
                    CallCase{"TakeOverState", [](Dos& d) { d.take_over_state(); }, false}),
    [](const testing::TestParamInfo<CallCase>& info) { return std::string(info.param.name); });

// The request is still pending while the hook runs. If its calls acted on it as others do, the
// hook would start again from inside itself, or the end would come before the closing was done.
TEST(TerminableDos, TheHooksOwnCallsPassStraightOn) {
  FakeDos fake;
  ScriptedTermination termination(fake, 1);
  TerminableDos dos(fake, termination);
  std::vector<std::string> seen;
  dos.set_termination_hook([&] {
    dos.stream_output("closing");
    dos.console_flush();
    dos.give_back_state();
    // Added last, so that a single entry proves both that the hook got through its three calls and
    // that it ran only once.
    seen.push_back("hook");
  });
  EXPECT_THROW(dos.console_flush(), ScriptedTermination::Ended);
  EXPECT_EQ(seen, std::vector<std::string>{"hook"});
  EXPECT_EQ(fake.stdout_bytes(), "closing");
}

// Units nest and are counted: after two begins the first end leaves one open, so "b" still goes
// out. The outer end does not act on the request either; that is left to the next call, which ends
// before its "c" is written. No hook is set, and the end comes all the same.
TEST(TerminableDos, ARequestWaitsForTheOutermostConsoleUnitToEnd) {
  FakeDos fake;
  ScriptedTermination termination(fake, 1);
  TerminableDos dos(fake, termination);
  dos.begin_console_unit();
  dos.begin_console_unit();
  dos.stream_output("a");
  dos.end_console_unit();
  dos.stream_output("b");
  dos.end_console_unit();
  EXPECT_FALSE(termination.ended());
  EXPECT_THROW(dos.stream_output("c"), ScriptedTermination::Ended);
  EXPECT_EQ(fake.stream_bytes(), "ab");
}

// Gives the state back and then makes the fake's first counted call, at
// which the scripted request comes.
class RequestDuringGiveBack final : public ForwardingDos {
 public:
  using ForwardingDos::ForwardingDos;
  void give_back_state() override {
    ForwardingDos::give_back_state();
    // Goes to the wrapped target directly, not through TerminableDos, so the request turns up
    // while TerminableDos is still inside its own give_back_state.
    static_cast<void>(target().find_next());
  }
};

// The run is over, but the parent is told how it ended.
TEST(TerminableDos, ARequestDuringTheGiveBackEndsTheProcessAfterIt) {
  FakeDos fake;
  // With 1 the request would be pending before the give-back starts and the hook would run, as in
  // the GiveBack case. With 2 it comes only at the first counted call, the find_next made after
  // the state is back.
  ScriptedTermination termination(fake, 2);
  RequestDuringGiveBack host(fake);
  // The calls pass from dos through host to the fake, so host can slip its extra call in beneath
  // the object under test.
  TerminableDos dos(host, termination);
  dos.take_over_state();
  int hooks = 0;
  dos.set_termination_hook([&] { ++hooks; });
  EXPECT_THROW(dos.give_back_state(), ScriptedTermination::Ended);
  // With the state already given back there is nothing left for the hook to close, so it is passed
  // over, yet the end still happens.
  EXPECT_EQ(hooks, 0);
  EXPECT_FALSE(fake.state_taken());
}

TEST(TerminableDos, AnImmediateEndClosesOnceAndARequestDuringItWaits) {
  FakeDos fake;
  ScriptedTermination termination(fake, 1);
  TerminableDos dos(fake, termination);
  int hooks = 0;
  dos.set_termination_hook([&] {
    ++hooks;
    // A request noted during this closing is not acted on: the end that
    // runs it goes on as it began.
    dos.console_flush();
  });
  // This runs the hook without throwing, so the test goes on after it. The second call finds the
  // closing already done and leaves the count at 1.
  termination.close_at_once();
  termination.close_at_once();
  EXPECT_EQ(hooks, 1);
  EXPECT_FALSE(termination.ended());
}

TEST(TerminableDos, NoClosingOnceTheHookIsGone) {
  FakeDos fake;
  // The scripted request lies far beyond the calls made here, so only close_at_once could start a
  // closing.
  ScriptedTermination termination(fake, 1000);
  int hooks = 0;
  {
    TerminableDos dos(fake, termination);
    dos.set_termination_hook([&] { ++hooks; });
    // An empty function takes the hook away, so the closing right after it finds nothing to run,
    // although dos still exists.
    dos.set_termination_hook({});
    termination.close_at_once();
  }
  // The termination object outlives dos, and must no longer reach into it once it is destroyed.
  termination.close_at_once();
  EXPECT_EQ(hooks, 0);
}

}  // namespace
}  // namespace quillmar
