/*
 * Runs make for every job on worker threads plus the caller, and take on the caller in job order.
 * All threads share next, taken and made under one mutex, and changed is signalled whenever a job
 * is made or taken. Workers wait until the ahead window allows another job; the caller makes jobs
 * itself while it waits for the one it needs.
 */
#include "docformat/ordered_jobs.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zel {

void RunOrderedJobs(size_t count, unsigned threads, size_t ahead, const std::function<void(size_t)>& make,
                    const std::function<void(size_t)>& take) {
  // With ahead 0, mayMake could never hold and no job would ever be made.
  ahead = std::max<size_t>(ahead, 1);
  std::mutex m;
  std::condition_variable changed;
  size_t next = 0;   // the next job to make
  size_t taken = 0;  // jobs taken so far
  std::vector<char> made(count, 0);

  auto makeOne = [&](std::unique_lock<std::mutex>& held) {
    const size_t k = next++;
    held.unlock();
    make(k);
    held.lock();
    made[k] = 1;
    changed.notify_all();
  };
  auto mayMake = [&] { return next < count && next < taken + ahead; };

  std::vector<std::thread> others;
  // Example: threads 4 and count 2 give min(4, 2) - 1 = 1 extra thread; count 0 gives none.
  const unsigned extra = std::min<size_t>(std::max(threads, 1u), std::max<size_t>(count, 1)) - 1;
  for (unsigned w = 0; w < extra; ++w) {
    try {
      others.emplace_back([&] {
        std::unique_lock<std::mutex> held(m);
        for (;;) {
          changed.wait(held, [&] { return next >= count || mayMake(); });
          if (next >= count) return;
          makeOne(held);
        }
      });
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer do the work
    }
  }

  for (size_t t = 0; t < count; ++t) {
    std::unique_lock<std::mutex> held(m);
    // Because the caller also makes jobs, every job gets made even when no extra thread could be
    // started.
    while (!made[t]) {
      if (mayMake()) {
        makeOne(held);
      } else {
        changed.wait(held, [&] { return made[t] || mayMake(); });
      }
    }
    held.unlock();
    take(t);
    held.lock();
    // Raising taken widens the window, which lets waiting workers make further jobs.
    taken = t + 1;
    changed.notify_all();
  }
  for (std::thread& t : others) t.join();
}

}  // namespace zel
