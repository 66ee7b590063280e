// The Windows platform in a directory of its own, for the contract suite.
#include <memory>

#include "platform/dos_world.h"
#include "platform/windows/windows_dos.h"
#include "windows/windows_directory.h"

namespace quillmar::test {
namespace {

// Pairs a directory of its own with a WindowsDos, so that shared contract tests run against the
// real file system. The tests' relative names go through the directory's helpers, while DOS calls
// go to dos_ under the names that name() gives.
class WindowsWorld final : public DosWorld {
 public:
  Dos& dos() override { return dos_; }
  std::string name(std::string_view relative) const override { return directory_.dos(relative); }
  // Win32 keeps DOS's attribute bits.
  void make_file(std::string_view relative, std::string_view bytes,
                 std::uint8_t attributes) override {
    directory_.make_file(relative, bytes, attributes);
  }
  void make_directory(std::string_view relative) override { directory_.make_directory(relative); }
  std::optional<std::string> read_file(std::string_view relative) override {
    return directory_.read_file(relative);
  }

 private:
  WindowsDirectory directory_;
  // Declared after directory_, so it is destroyed first, while the directory object still exists.
  windows::WindowsDos dos_{Bytes{}};
};

}  // namespace

std::vector<WorldKind> contract_worlds() {
  // Each factory call builds a new world.
  return {WorldKind{"Windows", [] { return std::make_unique<WindowsWorld>(); }},
          WorldKind{"Fake", [] { return std::make_unique<FakeWorld>(); }}};
}

}  // namespace quillmar::test
