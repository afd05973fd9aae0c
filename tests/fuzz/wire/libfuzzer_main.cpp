// libFuzzer entry point (built with clang and -fsanitize=fuzzer).

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/wire/wire_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bs::net::wire::FuzzOneFrame(data, size);
  return 0;
}
