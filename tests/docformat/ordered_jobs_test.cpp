// Jobs made on several threads are taken in order, each made once, and no
// more than the allowed number wait between making and taking.
#include <atomic>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "docformat/ordered_jobs.h"

namespace zel {
namespace {

TEST(OrderedJobsTest, TakesInOrderWithBoundedLookahead) {
  for (unsigned threads : {1u, 2u, 4u}) {
    for (size_t ahead : {size_t(1), size_t(3), size_t(50)}) {
      const size_t count = 200;
      std::vector<std::atomic<int>> made(count);
      std::atomic<size_t> waiting{0}, mostWaiting{0};
      std::vector<size_t> taken;
      RunOrderedJobs(
          count, threads, ahead,
          [&](size_t k) {
            // Uneven work, so later jobs often finish first.
            volatile unsigned spin = 0;
            for (unsigned i = 0; i < (k % 7) * 20000; ++i) spin = spin + i;
            ++made[k];
            const size_t now = ++waiting;
            for (size_t seen = mostWaiting; now > seen && !mostWaiting.compare_exchange_weak(seen, now);) {
            }
          },
          [&](size_t k) {
            EXPECT_EQ(made[k].load(), 1) << k;
            --waiting;
            taken.push_back(k);
          });
      ASSERT_EQ(taken.size(), count);
      for (size_t k = 0; k < count; ++k) EXPECT_EQ(taken[k], k);
      EXPECT_LE(mostWaiting.load(), ahead) << threads << " threads";
    }
  }
  // Nothing to do is no work at all.
  RunOrderedJobs(0, 4, 4, [](size_t) { FAIL(); }, [](size_t) { FAIL(); });
}

}  // namespace
}  // namespace zel
