#pragma once

#include <vector>

namespace bs::backend {

// The cores this process may run on (its CPU affinity, as taskset or a container sets it), at
// least 1.
int UsableCores();
// Their numbers, lowest first; empty when the system does not tell.
std::vector<int> UsableCoreIds();

// The core each of `loops` event loops keeps to, given the process's cores: one each when there
// are exactly as many cores as loops, so that two loops never wait for each other on one core
// while the other core serves something else. Otherwise none (empty): with cores to spare the
// system places the loops better than a fixed choice would.
std::vector<int> CoresForLoops(int loops, const std::vector<int>& usable);

// Keeps the calling thread on one core; false when the system refuses.
bool KeepThisThreadOn(int core);

}  // namespace bs::backend
