#pragma once

namespace bs::backend {

// The cores this process may run on (its CPU affinity, as taskset or a container sets it), at
// least 1.
int UsableCores();

}  // namespace bs::backend
