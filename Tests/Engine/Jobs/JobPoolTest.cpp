/*
 * Checks JobPool, which splits index ranges into batches run by its workers and the calling
 * thread, or runs one job on a worker. The calls block until their work is done, which is why the
 * jobs can capture locals by reference and the results can be read straight after. Counting each
 * index or summing the results shows lost, repeated or mixed-up work. The last test goes through
 * the shared pool of JobSystem instead.
 */
#include "Engine/Jobs/JobPool.h"
#include "Engine/Jobs/JobSystem.h"

#include <chrono>
#include <limits>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

namespace Engine {
namespace {

TEST(JobPool, ParallelForCoversEveryIndexExactlyOnce) {
    JobPool pool(3);
    struct Case {
        int count, batch;
    };
    // Counts of 63, 64 and 65 lie on both sides of one full batch, and 10007 leaves a partial last
    // batch. Batch sizes of 0 and -5 must still cover every index, and so must one larger than the
    // count.
    const Case cases[] = {{0, 64}, {1, 64}, {63, 64}, {64, 64}, {65, 64}, {10007, 64},
                          {1000, 1}, {100, 0}, {100, -5}, {100, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " in batches of " << c.batch);
        // At least one counter is allocated, even for a count of 0. make_unique value-initialises
        // the array, so the counters start at zero.
        auto hits = std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(std::max(c.count, 1)));
        pool.ParallelFor(c.count, c.batch, [&](int i) { hits[static_cast<std::size_t>(i)].fetch_add(1); });
        int wrong = 0;
        for (int i = 0; i < c.count; ++i) wrong += hits[static_cast<std::size_t>(i)].load() != 1;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(JobPool, BatchesAreContiguousRangesOfTheGivenSize) {
    JobPool pool(2);
    std::mutex m;
    std::set<std::pair<int, int>> ranges;
    // Batches run on several threads at once, so the set is filled under a lock. 200 indices in
    // batches of 64 leave 8 for the last.
    pool.ParallelForBatches(200, 64, [&](int begin, int end) {
        std::lock_guard lock(m);
        ranges.emplace(begin, end);
    });
    EXPECT_EQ(ranges, (std::set<std::pair<int, int>>{{0, 64}, {64, 128}, {128, 192}, {192, 200}}));

    ranges.clear();
    constexpr int kMax = std::numeric_limits<int>::max();
    // The second batch starts at 2^30, and adding the batch size gives 2^31, one more than an int
    // holds. Its end must be cut to kMax without computing that sum as an int.
    pool.ParallelForBatches(kMax, 1 << 30, [&](int begin, int end) {
        std::lock_guard lock(m);
        ranges.emplace(begin, end);
    });
    EXPECT_EQ(ranges, (std::set<std::pair<int, int>>{{0, 1 << 30}, {1 << 30, kMax}}));
}

TEST(JobPool, RunUsesAWorkerThreadAndWaitsForIt) {
    JobPool pool(2);
    // Neither variable is atomic: they are read only after Run has returned, when the worker has
    // finished writing.
    std::thread::id ranOn;
    int result = 0;
    pool.Run([&] {
        ranOn = std::this_thread::get_id();
        result = 42;
    });
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_EQ(result, 42);
}

// Each batch holds its thread until all batches run at once, which needs every worker and the
// caller busy at the same time.
TEST(JobPool, BatchesRunConcurrentlyOnAllWorkersAndTheCaller) {
    JobPool pool(3);
    // There are as many batches of one index as threads, so with 3 workers all 4 threads must each
    // hold one.
    const int threads = pool.workerCount() + 1;
    std::atomic<int> arrived{0};
    std::atomic<bool> allMet{true};
    pool.ParallelFor(threads, 1, [&](int) {
        arrived.fetch_add(1);
        // The deadline turns a pool that uses too few threads into a failed expectation instead of
        // a test that never ends.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (arrived.load() < threads) {
            if (std::chrono::steady_clock::now() > deadline) {
                allMet = false;
                return;
            }
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(allMet.load());
}

// Back-to-back short jobs: a lost wake-up hangs, a job let go too early trips the sanitizer.
TEST(JobPool, ManyShortJobsInARow) {
    JobPool pool(4);
    long long total = 0;
    for (int round = 0; round < 3000; ++round) {
        // The counter lives for one round only, so a job still running after its call returned
        // would touch a dead object. Every third round uses Run; the others use batches of 2 or 3
        // over 1 to 17 indices.
        std::atomic<int> sum{0};
        int count = 1 + round % 17;
        if (round % 3 == 0) pool.Run([&] { sum.store(count); });
        else pool.ParallelFor(count, 1 + round % 3, [&](int) { sum.fetch_add(1); });
        total += sum.load();
        ASSERT_EQ(sum.load(), count) << "round " << round;
    }
    EXPECT_GT(total, 0);
}

TEST(JobPool, AnExceptionReachesTheCallerAndThePoolGoesOn) {
    JobPool pool(2);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.ParallelFor(1000, 10,
                                  [&](int i) {
                                      ran.fetch_add(1);
                                      // Index 15 lies in the second batch, 10 to 19, so most of
                                      // the range is still ahead when it throws.
                                      if (i == 15) throw std::runtime_error("bad cell");
                                  }),
                 std::runtime_error);
    EXPECT_LT(ran.load(), 1000); // later batches are skipped
    // The type survives the trip between threads: the caller can still catch a logic_error as
    // such.
    EXPECT_THROW(pool.Run([] { throw std::logic_error("bad job"); }), std::logic_error);

    std::atomic<int> after{0};
    pool.ParallelFor(100, 7, [&](int) { after.fetch_add(1); });
    EXPECT_EQ(after.load(), 100);
}

TEST(JobPool, JobsInsideJobsRunInlineWithoutDeadlock) {
    JobPool pool(2);
    std::atomic<int> inner{0};
    // Eight outer jobs of ten inner ones give 80. If the inner calls waited for free workers, the
    // threads busy with the outer jobs could wait for each other without end.
    pool.ParallelFor(8, 1, [&](int) { pool.ParallelFor(10, 3, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 80);
    pool.Run([&] { pool.Run([&] { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 81);
}

TEST(JobPool, CallersOnSeveralThreadsEachGetTheirOwnJob) {
    JobPool pool(2);
    constexpr int kCallers = 4, kRounds = 50, kCount = 300;
    std::vector<long long> sums(kCallers, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([&, c] {
            for (int r = 0; r < kRounds; ++r) {
                std::atomic<long long> sum{0};
                // Adding c marks each caller's job, so an index run with another caller's function
                // would change the sums. Each caller adds to its own element of sums, so no lock
                // is needed.
                pool.ParallelFor(kCount, 16, [&](int i) { sum.fetch_add(i + c); });
                sums[static_cast<std::size_t>(c)] += sum.load();
            }
        });
    }
    for (auto& t : callers) t.join();
    for (int c = 0; c < kCallers; ++c) {
        // The indices 0 to 299 add up to 44850. Caller 1 adds 300 more a round, so its 50 rounds
        // give 50 * 45150 = 2257500. The LL operands keep the arithmetic in 64 bits.
        EXPECT_EQ(sums[static_cast<std::size_t>(c)], kRounds * (kCount * (kCount - 1LL) / 2 + 1LL * c * kCount));
    }
}

TEST(JobSystem, SharedPoolHasAtLeastOneWorker) {
    EXPECT_GE(JobSystem::WorkerCount(), 1);
    std::vector<int> cells(4096, 0);
    JobSystem::ParallelFor(static_cast<int>(cells.size()), 64, [&](int i) { cells[static_cast<std::size_t>(i)] = i * 2; });
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(cells[static_cast<std::size_t>(i)], i * 2);
}

} // namespace
} // namespace Engine
