// Scoreboard load: save-score, rank and top-10 in turn over keep-alive connections against
// broadside-backend and against Redis sorted sets (ZADD, ZREVRANK, ZREVRANGE) holding the same
// million scores: one Redis kept in memory only and, when given, one that also appends every
// write to its log (flushed to disk once a second). The servers take turns, round after round
// (backend, Redis, Redis with its log, then again), so that whatever else the machine does falls
// on all of them alike. Prints each run, then the median and range of each server's requests per
// second and the ratios.
//
//   backend_load_bench seed --db PATH|postgresql://... [--scores N]
//   backend_load_bench run --backend-port P --redis-port R [--redis-aof-port R2]
//                          --api-key K --api-secret S [--backend-storage NAME]
//                          [--scores N] [--connections C] [--seconds S] [--rounds N]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/backend/bench_seed.h"
#include "bench/backend/load_clients.h"

namespace bs::backend::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Command-line flags as text, keyed without their leading dashes. A missing flag gives the
// fallback; a value that does not start with a number makes Int throw, which main reports as an
// error.
struct Options {
  std::map<std::string, std::string> values;
  std::string Get(const std::string& name, const std::string& fallback = "") const {
    auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
  }
  int Int(const std::string& name, int fallback) const {
    auto found = values.find(name);
    return found == values.end() ? fallback : std::stoi(found->second);
  }
};

// Latency samples of the three operations and the number of requests, for one server.
struct Result {
  // One entry per request, in microseconds. The sizes of these vectors are also the request
  // counts, so there is no separate counter to keep in step.
  std::vector<double> save_us, rank_us, top_us;
  double seconds = 0;
  std::size_t Requests() const { return save_us.size() + rank_us.size() + top_us.size(); }
  double PerSecond() const { return static_cast<double>(Requests()) / seconds; }
};

// Picks the sample at p * (n - 1), rounded down, without interpolating: for 10 samples and p =
// 0.99 that is 8.91, so index 8, the second largest. The vector is taken by value because
// nth_element reorders it. No samples gives 0.
double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0;
  std::size_t at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(at), samples.end());
  return samples[at];
}

// Runs `connections` workers for `seconds`; each does op(worker, step) and the step's kind is
// step % 3 (0 save, 1 rank, 2 top ten).
template <typename MakeWorker>
Result RunLoad(int connections, int seconds, MakeWorker make_worker) {
  std::atomic<bool> stop{false};
  std::atomic<int> ready{0};
  // Sized before the threads start and not resized later, so each worker can keep a reference to
  // its own part and write to it without a lock.
  std::vector<Result> parts(static_cast<std::size_t>(connections));
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    // The index is captured by value, since the loop variable changes while the thread starts; the
    // rest is shared by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, c] {
      // Built on the worker's own thread and before it reports ready, so connecting stays out of
      // the measured time.
      auto op = make_worker(c);
      Result& mine = parts[static_cast<std::size_t>(c)];
      ++ready;
      while (ready < connections) std::this_thread::yield();
      // Relaxed is enough for the stop flag because it guards no data; the samples are handed over
      // by the joins.
      for (std::uint64_t step = 0; !stop.load(std::memory_order_relaxed); ++step) {
        auto started = Clock::now();
        op(step);
        double us = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
        (step % 3 == 0 ? mine.save_us : step % 3 == 1 ? mine.rank_us : mine.top_us).push_back(us);
      }
    });
  }
  while (ready < connections) std::this_thread::yield();
  // The clock starts once all workers have reported ready, so the run is not charged for slow
  // starters.
  auto started = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (std::thread& thread : threads) thread.join();
  Result total;
  // Read after the joins, not after the sleep: requests under way when stop is set still finish
  // and are counted, so the time they take must be in the divisor as well.
  total.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  for (Result& part : parts) {
    total.save_us.insert(total.save_us.end(), part.save_us.begin(), part.save_us.end());
    total.rank_us.insert(total.rank_us.end(), part.rank_us.begin(), part.rank_us.end());
    total.top_us.insert(total.top_us.end(), part.top_us.begin(), part.top_us.end());
  }
  return total;
}

// A linear congruential generator that relies on unsigned wrap-around at 64 bits. The shift drops
// the low bits, which repeat after short cycles and would show through the modulo taken by the
// callers.
std::uint64_t NextRandom(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return state >> 17;
}

// Replaces the board in one Redis server with the scores the seeding gave the backend. The old key
// goes first, so members and scores left by an earlier run cannot mix in.
void LoadRedis(int port, int scores) {
  BenchRedisClient redis(port);
  redis.Command({"DEL", kBenchBoard});
  std::vector<std::vector<std::string>> batch;
  for (int i = 0; i < scores; ++i) {
    batch.push_back({"ZADD", kBenchBoard, std::to_string(BenchValue(i)), BenchUserName(i)});
    // Sends full batches of 1000 and whatever remains at the last index: 2500 scores go as 1000,
    // 1000 and 500. Batching saves a round trip per score and bounds the replies waiting to be
    // read.
    if (batch.size() == 1000 || i + 1 == scores) {
      redis.Pipeline(batch);
      batch.clear();
    }
  }
  std::vector<std::string> count = redis.Command({"ZCARD", kBenchBoard});
  std::printf("redis-server holds %s scores on %s\n", count.at(0).c_str(), kBenchBoard);
}

void PrintRow(const std::string& name, const Result& r) {
  // The column widths match those of the header line printed in Run; change them together.
  std::printf("%-28s %11.0f   %7.1f / %7.1f   %7.1f / %7.1f   %7.1f / %7.1f\n", name.c_str(),
              r.PerSecond(), Percentile(r.save_us, 0.5), Percentile(r.save_us, 0.99),
              Percentile(r.rank_us, 0.5), Percentile(r.rank_us, 0.99), Percentile(r.top_us, 0.5),
              Percentile(r.top_us, 0.99));
}

// One server under test and its runs, one per round.
struct Contender {
  std::string name;
  std::function<Result()> run;
  // One entry per round in both vectors, in round order. PrintRatio relies on that to pair the
  // runs of two servers by index.
  std::vector<double> per_second;
  std::vector<double> rank_p99_us;
};

// With an even number of values this is the lower of the middle two: 1, 2, 3, 4 gives 2.
double Median(std::vector<double> values) {
  return Percentile(std::move(values), 0.5);
}

void PrintSummary(const Contender& c) {
  // Both iterators are dereferenced below, so there must be at least one round; Run sees to that.
  auto [low, high] = std::minmax_element(c.per_second.begin(), c.per_second.end());
  auto [rank_low, rank_high] = std::minmax_element(c.rank_p99_us.begin(), c.rank_p99_us.end());
  std::printf("%-28s %11.0f  (%.0f to %.0f)   rank p99 %.1f us (%.1f to %.1f)\n", c.name.c_str(),
              Median(c.per_second), *low, *high, Median(c.rank_p99_us), *rank_low, *rank_high);
}

// The ratio of the backend to another server round by round: its median and range.
void PrintRatio(const Contender& backend, const Contender& other) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < backend.per_second.size(); ++i) {
    // Divides runs of the same round, which lie close together in time, instead of dividing the
    // two medians. Above 1 means the backend served more requests per second.
    ratios.push_back(backend.per_second[i] / other.per_second[i]);
  }
  auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf("ratio %s / %s: throughput %.2f (%.2f to %.2f)\n", backend.name.c_str(),
              other.name.c_str(), Median(ratios), *low, *high);
}

// Loads Redis, checks that it agrees with the backend, logs the players in, runs the rounds and
// ends with a single-client comparison. The backend must be running already, seeded with the same
// number of scores. Returns 1 when the data differ, a login fails or a request under load was not
// answered with 200.
int Run(const Options& options) {
  int backend_port = options.Int("backend-port", 0);
  int redis_port = options.Int("redis-port", 0);
  int redis_aof_port = options.Int("redis-aof-port", 0);
  // At least one round, because the summaries take the minimum and maximum of the collected runs.
  int rounds = std::max(1, options.Int("rounds", 3));
  int scores = options.Int("scores", 1'000'000);
  int connections = options.Int("connections", 32);
  int seconds = options.Int("seconds", 10);
  std::string key = options.Get("api-key");
  std::string backend_name = "backend " + options.Get("backend-storage", "sqlite");
  std::string secret = options.Get("api-secret");
  std::string top_target =
      std::string("/v1/boards/") + kBenchBoard + "/top?n=10&db=USERDETAILS&collection=UserName";
  std::string rank_prefix = std::string("/v1/boards/") + kBenchBoard + "/ranks/";
  std::string save_target = std::string("/v1/boards/") + kBenchBoard + "/scores";

  LoadRedis(redis_port, scores);
  // Port 0 stands for no second Redis, here and where the contenders are listed.
  if (redis_aof_port != 0) LoadRedis(redis_aof_port, scores);

  // Both servers must show the same top ten values before they are compared.
  BenchHttpClient check(backend_port, key, secret);
  std::string answer;
  check.Send("GET", top_target, "", &answer);
  nlohmann::json top = nlohmann::json::parse(answer)["scores"];
  BenchRedisClient redis_check(redis_port);
  std::vector<std::string> redis_top =
      redis_check.Command({"ZREVRANGE", kBenchBoard, "0", "9", "WITHSCORES"});
  // WITHSCORES makes Redis answer member, score, member, score, so the score of place i + 1 is at
  // 2 * i + 1: second place is at index 3. Values alone are compared, as text, and the loop ends
  // with the shorter list.
  for (std::size_t i = 0; i < top.size() && 2 * i + 1 < redis_top.size(); ++i) {
    if (std::to_string(top[i]["value"].get<long long>()) != redis_top[2 * i + 1]) {
      std::printf("the two servers hold different data (place %zu)\n", i + 1);
      return 1;
    }
  }

  // Each connection plays one bench player, logged in once.
  std::vector<std::string> sessions;
  // Player c belongs to connection c, so the database needs at least as many users as there are
  // connections. The logins run one after another before any clock starts.
  for (int c = 0; c < connections; ++c) {
    nlohmann::json login = {{"user_name", BenchUserName(c)}, {"password", kBenchPassword}};
    if (check.Send("POST", "/v1/sessions", login.dump(), &answer) != 200) {
      std::printf("login failed: %s\n", answer.c_str());
      return 1;
    }
    sessions.push_back(nlohmann::json::parse(answer)["session_id"]);
  }

  std::printf("\n%d scores on board %s, %d keep-alive connections, %d s per run, %d rounds\n",
              scores, kBenchBoard, connections, seconds, rounds);
  std::printf("each connection in turn: save its player's score, its rank, the top ten\n\n");

  // Shared by all backend workers over all rounds, hence atomic. It also decides the exit code.
  std::atomic<int> http_errors{0};
  auto backend_run = [&] {
    return RunLoad(connections, seconds, [&](int c) {
      // Held by a shared pointer because the operation returned below captures by copy, while a
      // client owns a connection that cannot be copied.
      auto client = std::make_shared<BenchHttpClient>(backend_port, key, secret);
      client->SetSession(sessions[static_cast<std::size_t>(c)]);
      std::string user = BenchUserName(c);
      std::string rank_target = rank_prefix + user;
      // The seed depends on the connection alone, 15839 for connection 2. The Redis workers use
      // the same formula, so both kinds of server are sent the same sequence of scores, restarted
      // in each run.
      std::uint64_t random = static_cast<std::uint64_t>(c) * 7919 + 1;
      return [=, &http_errors, random = random](std::uint64_t step) mutable {
        std::string body;
        int status = 0;
        // The order save, rank, top ten must follow the step % 3 split in RunLoad, or times would
        // be filed under the wrong operation.
        if (step % 3 == 0) {
          // Written by hand to keep JSON building out of the timing; bench names hold letters,
          // digits and a dash, so nothing needs escaping.
          std::string save = "{\"user_name\":\"" + user +
                             "\",\"score\":" + std::to_string(NextRandom(random) % 1'000'000) + "}";
          status = client->Send("POST", save_target, save, &body);
        } else if (step % 3 == 1) {
          status = client->Send("GET", rank_target, "", &body);
        } else {
          status = client->Send("GET", top_target, "", &body);
        }
        // A failed request is counted here, but RunLoad still records its time as a sample.
        if (status != 200) ++http_errors;
      };
    });
  };
  auto redis_run = [&](int port) {
    // The port is captured by value because this function outlives the call that made it; the
    // references lead to variables of Run, which last until the rounds are over.
    return [&, port] {
      return RunLoad(connections, seconds, [&, port](int c) {
        auto client = std::make_shared<BenchRedisClient>(port);
        std::string user = BenchUserName(c);
        std::uint64_t random = static_cast<std::uint64_t>(c) * 7919 + 1;
        return [=, random = random](std::uint64_t step) mutable {
          if (step % 3 == 0) {
            client->Command(
                {"ZADD", kBenchBoard, std::to_string(NextRandom(random) % 1'000'000), user});
          } else if (step % 3 == 1) {
            client->Command({"ZREVRANK", kBenchBoard, user});
          } else {
            client->Command({"ZREVRANGE", kBenchBoard, "0", "9", "WITHSCORES"});
          }
        };
      });
    };
  };
  std::vector<Contender> contenders;
  // The backend has to stay first, since the ratios below divide contenders[0] by the others.
  contenders.push_back({backend_name, backend_run, {}, {}});
  contenders.push_back({"redis in memory", redis_run(redis_port), {}, {}});
  if (redis_aof_port != 0) {
    contenders.push_back({"redis aof everysec", redis_run(redis_aof_port), {}, {}});
  }

  std::printf("%-28s %11s   %17s   %17s   %17s\n", "run", "requests/s", "save p50/p99 us",
              "rank p50/p99 us", "top10 p50/p99 us");
  for (int round = 1; round <= rounds; ++round) {
    for (Contender& c : contenders) {
      Result result = c.run();
      c.per_second.push_back(result.PerSecond());
      c.rank_p99_us.push_back(Percentile(result.rank_us, 0.99));
      PrintRow(c.name + " #" + std::to_string(round), result);
      // Shows each row as soon as its run ends, even when the output goes to a pipe or file.
      std::fflush(stdout);
    }
  }
  std::printf("\nmedian requests/s over %d rounds (range):\n", rounds);
  for (const Contender& c : contenders) PrintSummary(c);
  for (std::size_t i = 1; i < contenders.size(); ++i) PrintRatio(contenders[0], contenders[i]);
  std::printf("%s errors: %d\n", backend_name.c_str(), http_errors.load());

  // One client alone: the time a rank query takes when nothing queues in front of it.
  constexpr int kAlone = 5000;
  std::vector<double> backend_alone, redis_alone;
  BenchHttpClient alone(backend_port, key, secret);
  BenchRedisClient redis_client(redis_port);
  for (int i = 0; i < kAlone; ++i) {
    // Strides through the players instead of taking neighbours: with a million scores, i = 200
    // gives 1583800 % 1000000, so bench-0583800. The largest product, 4999 * 7919, still fits an
    // int.
    std::string user = BenchUserName((i * 7919) % scores);
    auto started = Clock::now();
    alone.Send("GET", rank_prefix + user, "", &answer);
    // One reading ends the backend's time and starts that of Redis, so the two queries for a
    // player run back to back.
    auto middle = Clock::now();
    redis_client.Command({"ZREVRANK", kBenchBoard, user});
    auto ended = Clock::now();
    backend_alone.push_back(std::chrono::duration<double, std::micro>(middle - started).count());
    redis_alone.push_back(std::chrono::duration<double, std::micro>(ended - middle).count());
  }
  std::printf("\nrank of a random player, one client alone (%d queries):\n", kAlone);
  std::printf(
      "  %s p50 %.1f us, p99 %.1f us; redis-server p50 %.1f us, p99 %.1f us;"
      " ratio p50 %.2f\n",
      backend_name.c_str(), Percentile(backend_alone, 0.5), Percentile(backend_alone, 0.99),
      Percentile(redis_alone, 0.5), Percentile(redis_alone, 0.99),
      Percentile(backend_alone, 0.5) / Percentile(redis_alone, 0.5));
  std::printf(
      "(backend: JSON over HTTP, top ten with display-name documents; redis: its own protocol)\n");
  return http_errors == 0 ? 0 : 1;
}

}  // namespace
}  // namespace bs::backend::bench

// Exit codes: 0 for success, 1 when the work failed, 2 for a wrong command line.
int main(int argc, char** argv) {
  using namespace bs::backend::bench;
  if (argc < 2) {
    std::fprintf(stderr, "usage: backend_load_bench seed|run --flag value ...\n");
    return 2;
  }
  Options options;
  // Flags are read in pairs after the mode. A last flag without a value is left out, a pair whose
  // name lacks the dashes is skipped, and a repeated flag keeps its last value.
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name.rfind("--", 0) == 0) options.values[name.substr(2)] = argv[i + 1];
  }
  std::string mode = argv[1];
  try {
    if (mode == "seed") {
      auto started = Clock::now();
      std::string db = options.Get("db");
      // Tests for the prefix; any other text is taken as the path of a SQLite file.
      if (db.rfind("postgresql://", 0) == 0) {
        SeedBenchPostgres(db, options.Int("scores", 1'000'000));
      } else {
        SeedBenchDatabase(db, options.Int("scores", 1'000'000));
      }
      std::printf("seeded %d scores in %.1f s\n", options.Int("scores", 1'000'000),
                  std::chrono::duration<double>(Clock::now() - started).count());
      return 0;
    }
    if (mode == "run") return Run(options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "backend_load_bench: %s\n", error.what());
    return 1;
  }
  std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
  return 2;
}
