// Jobs made on several threads and taken in order on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

namespace zel {

// Calls make(k) for every k in [0, count) on up to `threads` threads (the
// calling one among them) and take(k) on the calling thread in the order of
// k, each as soon as its job and all before it are made. No more than
// `ahead` jobs are made and not yet taken, which bounds what waits in
// memory. make must be safe to call from several threads at once.
void RunOrderedJobs(size_t count, unsigned threads, size_t ahead, const std::function<void(size_t)>& make,
                    const std::function<void(size_t)>& take);

}  // namespace zel
