// A platform with a directory that a test fills, so that one suite can hold
// the real host and the in-memory fake to the same contract.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fake/fake_dos.h"
#include "platform/dos.h"

namespace quillmar::test {

class DosWorld {
 public:
  virtual ~DosWorld() = default;
  virtual Dos& dos() = 0;
  // The qualified name of `relative` ("SUB\FILE.TXT") in the test directory.
  virtual std::string name(std::string_view relative) const = 0;
  // Attributes of the attribute namespace; a hidden file's name begins with
  // a dot, since that is what hides a file on the host.
  virtual void make_file(std::string_view relative, std::string_view bytes,
                         std::uint8_t attributes = 0) = 0;
  virtual void make_directory(std::string_view relative) = 0;
  // The bytes of a file; nothing when there is no file of that name.
  virtual std::optional<std::string> read_file(std::string_view relative) = 0;
};

class FakeWorld final : public DosWorld {
 public:
  FakeWorld() { dos_.add_directory(root); }
  Dos& dos() override { return dos_; }
  std::string name(std::string_view relative) const override {
    return std::string(root) + '\\' + std::string(relative);
  }
  void make_file(std::string_view relative, std::string_view bytes,
                 std::uint8_t attributes) override {
    dos_.add_file(name(relative), Bytes(bytes), attributes);
  }
  void make_directory(std::string_view relative) override { dos_.add_directory(name(relative)); }
  std::optional<std::string> read_file(std::string_view relative) override {
    return dos_.file_bytes(name(relative));
  }

 private:
  static constexpr std::string_view root = "C:\\WORK";
  FakeDos dos_;
};

struct WorldKind {
  std::string label;
  std::function<std::unique_ptr<DosWorld>()> make;
  friend void PrintTo(const WorldKind& kind, std::ostream* out) { *out << kind.label; }
};

// The worlds the contract holds: the host's platform and the fake.
std::vector<WorldKind> contract_worlds();

}  // namespace quillmar::test
