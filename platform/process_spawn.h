// Starting another program without a shell: the arguments reach it
// exactly as given, whatever quotes, spaces or "$(...)" they hold.
#pragma once

#include <string>
#include <vector>

namespace zel {

// Starts argv[0] (searched on PATH when it has no slash) and does not wait
// for it; the child is reaped in the background when it ends. False, with
// the reason in *error, when it cannot be started.
bool SpawnDetached(const std::vector<std::string>& argv, std::string* error);

}  // namespace zel
