// The wire fuzz target without libFuzzer: replays the seed frames, then mutates them with a
// seeded generator for a bounded time. Runs under any compiler; a failing input is written to
// wire-fuzz-failure.
//
// usage: wire_fuzz_replay [--seconds S] [--seed N] [--write-seeds DIR] [FILE...]

#include <fcntl.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/wire/seed_frames.h"
#include "tests/fuzz/wire/wire_fuzz_target.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The input being run, written out by the abort handler so that a failure can be replayed.
const Bytes* g_current = nullptr;

// Runs inside a signal handler, so it keeps to plain open, write and close, with no streams and no
// allocation. The file is truncated first, leaving just the latest failing input in it.
extern "C" void WriteFailingInput(int) {
  if (g_current != nullptr) {
    int fd = open("wire-fuzz-failure", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ssize_t ignored = write(fd, g_current->data(), g_current->size());
      (void)ignored;
      close(fd);
    }
  }
  // With the default action restored, the second SIGABRT ends the process, so the caller still
  // sees an abort and not a normal exit.
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

// Applies one to four random edits to a copy of the input, so pool frames are never changed. The
// pool must not be empty, because the splice case takes a remainder by its size.
Bytes Mutate(const Bytes& in, const std::vector<Bytes>& pool, std::mt19937_64& rng) {
  Bytes out = in;
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    // Always an existing index, or 0 for an empty frame, so insertions land before a byte and
    // never after the last one.
    std::size_t at = out.empty() ? 0 : rng() % out.size();
    switch (rng() % 7) {
      case 0:  // flip a bit
        if (!out.empty()) out[at] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // a random byte
        if (!out.empty()) out[at] = static_cast<std::uint8_t>(rng());
        break;
      case 2:  // insert bytes
        // One random value, repeated 1 to 8 times.
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), 1 + rng() % 8,
                   static_cast<std::uint8_t>(rng()));
        break;
      case 3:  // cut bytes
        if (!out.empty()) {
          // Clamped to what is left: at index 8 of 10 bytes, a wish for 5 cuts only 2.
          std::size_t n = std::min<std::size_t>(out.size() - at, 1 + rng() % 8);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                    out.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 4:  // a boundary value in a 32-bit field, where counts and lengths live
        if (out.size() >= 4) {
          static const std::uint32_t kEdges[] = {0,          1,          0x7f, 0xff, 0x7fffffff,
                                                 0x80000000, 0xffffffff, 4096, 4097, 65536};
          std::uint32_t v = kEdges[rng() % std::size(kEdges)];
          // Chosen anew so that four bytes fit: a 6-byte frame allows offsets 0 to 2, the last
          // covering bytes 2 to 5. The offset need not be aligned, hence memcpy.
          at = rng() % (out.size() - 3);
          std::memcpy(out.data() + at, &v, 4);
        }
        break;
      case 5: {  // splice in a piece of another frame
        const Bytes& other = pool[rng() % pool.size()];
        if (!other.empty()) {
          std::size_t from = rng() % other.size();
          std::size_t n = std::min<std::size_t>(other.size() - from, 1 + rng() % 16);
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), other.begin() + from,
                     other.begin() + from + n);
        }
        break;
      }
      default:  // truncate
        // Drops at least the last byte of a non-empty frame, and index 0 empties it.
        out.resize(at);
        break;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 5;
  std::uint64_t seed = 20261223;
  std::string write_seeds;
  std::vector<Bytes> pool = bs::net::wire::SeedFrames();
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--seconds" && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = std::stoull(argv[++i]);
    } else if (arg == "--write-seeds" && i + 1 < argc) {
      write_seeds = argv[++i];
    } else {
      // Anything that is not an option with a value is read as an extra seed file; one that cannot
      // be opened adds an empty frame, which Mutate accepts.
      std::ifstream file(arg, std::ios::binary);
      pool.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
  }
  // Writing the seeds replaces the fuzz run. Files named on the command line are written out too,
  // after the built-in frames.
  if (!write_seeds.empty()) {
    std::filesystem::create_directories(write_seeds);
    for (std::size_t i = 0; i < pool.size(); ++i) {
      std::ofstream out(std::filesystem::path(write_seeds) / ("seed-" + std::to_string(i)),
                        std::ios::binary);
      out.write(reinterpret_cast<const char*>(pool[i].data()),
                static_cast<std::streamsize>(pool[i].size()));
    }
    return 0;
  }
  std::signal(SIGABRT, WriteFailingInput);
  for (const Bytes& frame : pool) bs::net::wire::FuzzOneFrame(frame.data(), frame.size());
  std::mt19937_64 rng(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::uint64_t runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    // The clock is read once per 256 inputs to keep its cost low, so a run may end slightly late
    // and the count is a multiple of 256.
    for (int batch = 0; batch < 256; ++batch, ++runs) {
      Bytes input = Mutate(pool[rng() % pool.size()], pool, rng);
      g_current = &input;
      bs::net::wire::FuzzOneFrame(input.data(), input.size());
      // Cleared before the input is moved into the pool or destroyed, so the handler never follows
      // a stale pointer.
      g_current = nullptr;
      // About one input in 64 joins the pool, so later edits build on earlier ones; the cap bounds
      // memory. Growing the pool here is fine because Mutate has already returned and no reference
      // into it is held.
      if (rng() % 64 == 0 && pool.size() < 4096) pool.push_back(std::move(input));
    }
  }
  std::printf("wire fuzz: %llu inputs from seed %llu, no failure\n",
              static_cast<unsigned long long>(runs), static_cast<unsigned long long>(seed));
  return 0;
}
