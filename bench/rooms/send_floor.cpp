// What one small write costs on loopback TCP on the server's cores, with the readers asleep in
// epoll on cores of their own as the load generator's captains are: the floor under any relay
// that sends one frame per write, whatever its own code does. Writer threads pinned to the
// writer cores send a frame to each of their sockets in turn at a paced total rate; reader
// threads pinned to the reader cores wait in epoll and read. Prints the writers' processor time
// per write and the write rate at which the writer cores would be full.
//
//   send_floor --connections 6000 --rate 66000 --frame-bytes 80 --seconds 10
//              --writer-cores 0,1 --reader-cores 2-5

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// The defaults give each socket 66000 / 6000 = 11 frames a second, and each of the two writers
// 33000.
struct Options {
  int connections = 6000;
  double rate = 66000;
  int frame_bytes = 80;
  double seconds = 10;
  std::vector<int> writer_cores{0, 1};
  std::vector<int> reader_cores{2, 3, 4, 5};
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "send_floor: %s\n", what.c_str());
  std::exit(1);
}

// "0,1" or "2-5" or "0,2-3".
std::vector<int> ParseCores(const std::string& text) {
  std::vector<int> cores;
  std::size_t start = 0;
  // The test is <= so that a trailing comma still yields one more, empty part, which is then
  // refused: "0," fails rather than passing as "0".
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::size_t dash = part.find('-');
    char* end = nullptr;
    long first = std::strtol(part.c_str(), &end, 10);
    // A single number is a range of one: "3" gives 3 to 3, while "2-5" gives 2 to 5 and adds four
    // cores.
    long last = first;
    if (dash != std::string::npos) last = std::strtol(part.c_str() + dash + 1, &end, 10);
    // A glibc cpu_set_t has room for cores 0 to 1023, so a higher number could not be pinned by
    // PinTo.
    if (part.empty() || *end != '\0' || first < 0 || last < first || last > 1023) {
      Fail("not a list of cores: " + text);
    }
    for (long c = first; c <= last; ++c) cores.push_back(static_cast<int>(c));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cores;
}

double ParseNumber(const char* flag, const char* text, double low) {
  char* end = nullptr;
  double value = std::strtod(text, &end);
  // Written as !(value >= low) so that "nan" is refused too; value < low would be false for it.
  if (*end != '\0' || !(value >= low)) {
    Fail(std::string(flag) + " needs a number of at least " + std::to_string(low));
  }
  return value;
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    if (i + 1 >= argc) Fail(flag + " needs a value");
    const char* value = argv[++i];
    if (flag == "--connections") {
      o.connections = static_cast<int>(ParseNumber("--connections", value, 1));
    } else if (flag == "--rate") {
      o.rate = ParseNumber("--rate", value, 1);
    } else if (flag == "--frame-bytes") {
      o.frame_bytes = static_cast<int>(ParseNumber("--frame-bytes", value, 1));
    } else if (flag == "--seconds") {
      o.seconds = ParseNumber("--seconds", value, 1);
    } else if (flag == "--writer-cores") {
      o.writer_cores = ParseCores(value);
    } else if (flag == "--reader-cores") {
      o.reader_cores = ParseCores(value);
    } else {
      Fail("unknown option " + flag);
    }
  }
  return o;
}

// Pins the calling thread, so each thread has to call it itself, before the work that is to stay
// on that core. A failure ends the whole program.
void PinTo(int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) != 0) {
    Fail("cannot pin a thread to core " + std::to_string(core));
  }
}

// Counts the calling thread alone, and no time spent asleep. Both readings of a difference must
// therefore come from the same thread.
double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A connected pair over loopback: [0] the writer's end, [1] the reader's.
std::vector<std::pair<int, int>> Connect(int count) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at zero, so bind picks a free one. getsockname then writes it back into
  // address, which the connects below use.
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, 4096) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    Fail(std::string("cannot listen on loopback: ") + std::strerror(errno));
  }
  std::vector<std::pair<int, int>> pairs;
  int one = 1;
  for (int i = 0; i < count; ++i) {
    int reader = socket(AF_INET, SOCK_STREAM, 0);
    // One thread can serve both ends because the kernel completes a loopback connect from the
    // listen backlog, before accept is called. With one connection opened at a time, the accept
    // that follows returns the other end of this very socket.
    if (reader < 0 || connect(reader, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      Fail(std::string("cannot connect: ") + std::strerror(errno) + " (raise ulimit -n?)");
    }
    int writer = accept(listener, nullptr, nullptr);
    if (writer < 0) Fail(std::string("cannot accept: ") + std::strerror(errno));
    // Without TCP_NODELAY the kernel could hold small frames back and join them, and a write would
    // no longer cost what a lone frame costs.
    setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    setsockopt(reader, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A writer with a full send buffer gets an error at once instead of stalling its paced loop. A
    // reader's drain loop likewise ends when the socket is empty instead of blocking there.
    fcntl(writer, F_SETFL, O_NONBLOCK);
    fcntl(reader, F_SETFL, O_NONBLOCK);
    pairs.emplace_back(writer, reader);
  }
  close(listener);
  return pairs;
}

// Filled by one writer thread and read by main after the join, so it needs no lock. A send that
// did not take the whole frame counts as refused.
struct WriterResult {
  long writes = 0;
  long refused = 0;
  double cpu_seconds = 0;
  double wall_seconds = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options o = Parse(argc, argv);
  auto pairs = Connect(o.connections);
  std::atomic<bool> stop{false};

  std::vector<std::thread> readers;
  for (std::size_t r = 0; r < o.reader_cores.size(); ++r) {
    int ep = epoll_create1(0);
    // Deals the sockets out in turn: with four reader cores, reader 1 watches pairs 1, 5, 9 and so
    // on.
    for (std::size_t i = r; i < pairs.size(); i += o.reader_cores.size()) {
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.fd = pairs[i].second;
      epoll_ctl(ep, EPOLL_CTL_ADD, pairs[i].second, &event);
    }
    // The epoll descriptor and core are copied since both change with the loop; the thread closes
    // the descriptor itself when it ends.
    readers.emplace_back([ep, core = o.reader_cores[r], &stop] {
      PinTo(core);
      std::vector<epoll_event> events(256);
      std::vector<char> buffer(65536);
      while (!stop.load(std::memory_order_relaxed)) {
        // The 100 ms limit lets a reader with no traffic wake up and see the stop flag.
        int n = epoll_wait(ep, events.data(), static_cast<int>(events.size()), 100);
        for (int i = 0; i < n; ++i) {
          // Reads until the socket is empty and discards the bytes, which keeps room in the
          // buffers for the writers.
          while (read(events[i].data.fd, buffer.data(), buffer.size()) > 0) {
          }
        }
      }
      close(ep);
    });
  }

  // Sized before any writer starts, since each thread keeps a reference to its own element.
  std::vector<WriterResult> results(o.writer_cores.size());
  std::vector<std::thread> writers;
  double rate_each = o.rate / static_cast<double>(o.writer_cores.size());
  for (std::size_t w = 0; w < o.writer_cores.size(); ++w) {
    writers.emplace_back([&, w] {
      PinTo(o.writer_cores[w]);
      std::vector<int> mine;
      for (std::size_t i = w; i < pairs.size(); i += o.writer_cores.size()) {
        mine.push_back(pairs[i].first);
      }
      std::vector<char> frame(static_cast<std::size_t>(o.frame_bytes), 'x');
      WriterResult& result = results[w];
      std::size_t next = 0;
      double cpu_start = ThreadCpuSeconds();
      auto start = std::chrono::steady_clock::now();
      auto end = start + std::chrono::duration<double>(o.seconds);
      for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
        // Frames that should have been tried since the start, not since the last round, so time
        // lost to a late wake-up is caught up. At 33000 a second, 33 are due after 1 ms.
        double due = std::chrono::duration<double>(now - start).count() * rate_each;
        // A writer that cannot keep up looks at the clock every 256 writes.
        for (int burst = 0;
             burst < 256 && static_cast<double>(result.writes + result.refused) < due; ++burst) {
          // MSG_NOSIGNAL turns a write to a closed connection into an error; otherwise SIGPIPE
          // would end the process.
          ssize_t sent = send(mine[next], frame.data(), frame.size(), MSG_NOSIGNAL);
          // Both outcomes count toward the pace, so a refused frame is not retried and the turn
          // passes to the next socket.
          sent == static_cast<ssize_t>(frame.size()) ? ++result.writes : ++result.refused;
          next = (next + 1) % mine.size();
        }
        // Sleeps only when nothing is overdue; at 33000 a second about 16 frames fall due in 500
        // microseconds. After a burst cut off at 256 it goes straight round again.
        if (static_cast<double>(result.writes + result.refused) >= due) {
          std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
      }
      result.cpu_seconds = ThreadCpuSeconds() - cpu_start;
      result.wall_seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
  }
  // The writers finish before the stop flag is set, so the readers keep draining for the whole
  // measured time.
  for (auto& t : writers) t.join();
  stop = true;
  for (auto& t : readers) t.join();

  WriterResult total;
  for (const auto& r : results) {
    total.writes += r.writes;
    total.refused += r.refused;
    total.cpu_seconds += r.cpu_seconds;
    // Processor time is summed but wall time is the longest, since the writers run side by side.
    // Two writers using 8 s each over 10 s give 16 / 10 = 1.6 busy cores.
    total.wall_seconds = std::max(total.wall_seconds, r.wall_seconds);
  }
  double per_write_us = total.cpu_seconds / static_cast<double>(total.writes) * 1e6;
  double busy = total.cpu_seconds / total.wall_seconds;
  // full_at divides the writer cores by the cost of a write: at 10 microseconds each, two cores
  // would be full at 200000 writes a second.
  std::printf(
      "connections=%d frame_bytes=%d asked=%.0f/s written=%.0f/s refused=%ld writer_cpu=%.2f "
      "cores cpu_per_write_us=%.2f full_at=%.0f writes/s on %zu cores\n",
      o.connections, o.frame_bytes, o.rate, static_cast<double>(total.writes) / total.wall_seconds,
      total.refused, busy, per_write_us,
      static_cast<double>(o.writer_cores.size()) / per_write_us * 1e6, o.writer_cores.size());
  // Closed only after all threads are joined, so none of them can still be using a descriptor.
  for (auto& p : pairs) {
    close(p.first);
    close(p.second);
  }
  return 0;
}
