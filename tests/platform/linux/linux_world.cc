// The Linux platform in a directory of its own, for the contract suite.
#include <memory>
#include <stdexcept>

#include "fixtures/temporary_directory.h"
#include "platform/dos_world.h"
#include "platform/linux/linux_dos.h"

namespace quillmar::test {
namespace {

// Lets the contract suite run on real host files through LinuxDos, each world with a temporary
// directory of its own to which all its relative names refer; contract_worlds offers it beside
// FakeWorld as factories, so every call of one makes a fresh world.
class LinuxWorld final : public DosWorld {
 public:
  Dos& dos() override { return dos_; }
  std::string name(std::string_view relative) const override { return directory_.dos(relative); }
  void make_file(std::string_view relative, std::string_view bytes,
                 std::uint8_t attributes) override {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // the base. In "sub\\.x" the base is ".x", which must come with the hidden attribute.
    const std::string_view base = relative.substr(relative.find_last_of("\\/") + 1);
    if (((attributes & attribute::hidden) != 0) != base.starts_with('.')) {
      throw std::invalid_argument("a host file is hidden exactly when its name begins with a dot");
    }
    directory_.make_file(relative, bytes, (attributes & attribute::read_only) != 0);
  }
  void make_directory(std::string_view relative) override { directory_.make_directory(relative); }
  std::optional<std::string> read_file(std::string_view relative) override {
    return directory_.read_file(relative);
  }

 private:
  TemporaryDirectory directory_;
  linux_host::LinuxDos dos_{{}, ""};
};

}  // namespace

std::vector<WorldKind> contract_worlds() {
  return {WorldKind{"Linux", [] { return std::make_unique<LinuxWorld>(); }},
          WorldKind{"Fake", [] { return std::make_unique<FakeWorld>(); }}};
}

}  // namespace quillmar::test
