/*
 * Reads and sets thread CPU affinity, and decides when event loops get a core each.
 */
#include "backend/usable_cores.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <thread>

namespace bs::backend {

int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  // Pid 0 asks for the calling thread's mask, so a thread that KeepThisThreadOn has already bound
  // counts 1 here.
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::vector<int> UsableCoreIds() {
  std::vector<int> ids;
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return ids;
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &cores)) ids.push_back(core);
  }
  return ids;
}

std::vector<int> CoresForLoops(int loops, const std::vector<int>& usable) {
  // Two loops on cores 0 and 3 get {0, 3}; two loops on four cores get none.
  if (loops < 2 || static_cast<std::size_t>(loops) != usable.size()) return {};
  return usable;
}

bool KeepThisThreadOn(int core) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(core, &one);
  return ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) == 0;
}

}  // namespace bs::backend
