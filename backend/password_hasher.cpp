/*
 * Makes and checks libsodium password hashes, with the cost of new ones fixed at construction.
 */
#include "backend/password_hasher.h"

#include <sodium.h>

#include <stdexcept>

namespace bs::backend {

PasswordHasher::PasswordHasher(Limits limits) {
  // sodium_init returns 1 when the library is already running, so further hashers can be built;
  // only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium failed to start");
  if (limits == Limits::kInteractive) {
    ops_limit_ = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    mem_limit_ = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  } else {
    ops_limit_ = crypto_pwhash_OPSLIMIT_MIN;
    mem_limit_ = crypto_pwhash_MEMLIMIT_MIN;
  }
}

std::string PasswordHasher::Hash(std::string_view password) const {
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops_limit_, mem_limit_,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    throw std::runtime_error("password hashing ran out of memory");
  }
  return out;
}

bool PasswordHasher::Verify(std::string_view hash, std::string_view password) const {
  // libsodium expects a NUL-terminated hash, which a string_view doesn't promise. The cost is read
  // from the hash itself, so hashes made under other limits still verify.
  std::string text(hash);
  return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

std::optional<PasswordHasher::Limits> PasswordHasher::ParseLimits(std::string_view text) {
  if (text == "interactive") return Limits::kInteractive;
  if (text == "minimum") return Limits::kMinimum;
  return std::nullopt;
}

}  // namespace bs::backend
