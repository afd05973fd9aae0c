#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bs::backend {

// Argon2id password hashes in libsodium's self-describing text form. Interactive limits for the
// service; the minimum limits only where a test suite needs thousands of accounts quickly.
class PasswordHasher {
 public:
  enum class Limits { kInteractive, kMinimum };
  explicit PasswordHasher(Limits limits);

  std::string Hash(std::string_view password) const;
  bool Verify(std::string_view hash, std::string_view password) const;

  // "interactive" or "minimum".
  static std::optional<Limits> ParseLimits(std::string_view text);

 private:
  unsigned long long ops_limit_;
  std::size_t mem_limit_;
};

}  // namespace bs::backend
