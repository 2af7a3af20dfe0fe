/*
 * Checks that jobs handed to BackgroundJobs finish, through handles that can be waited on and
 * asked whether they are done. The tests cover results, a throwing job, and destruction with work
 * still queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "Engine/Jobs/BackgroundJobs.h"

using namespace Engine;

TEST(BackgroundJobsTest, JobsRunAfterTheCallReturnsAndWaitSeesTheirResults) {
    BackgroundJobs jobs(3);
    std::vector<int> out(64, 0);
    std::vector<JobHandle> handles;
    // Each job writes its own element, so out needs no lock. The index is captured by value
    // because the loop has moved on by the time a job runs.
    for (int i = 0; i < 64; ++i) handles.push_back(jobs.Schedule([&out, i] { out[static_cast<size_t>(i)] = i * i; }));
    for (const JobHandle& h : handles) h.Wait();
    for (int i = 0; i < 64; ++i) {
        EXPECT_TRUE(handles[static_cast<size_t>(i)].IsDone());
        EXPECT_EQ(out[static_cast<size_t>(i)], i * i);
    }
    EXPECT_TRUE(JobHandle().IsDone()); // an empty handle never blocks
    JobHandle().Wait();
}

TEST(BackgroundJobsTest, AJobsExceptionComesBackOnWaitAndTheWorkerCarriesOn) {
    BackgroundJobs jobs(1);
    JobHandle bad = jobs.Schedule([] { throw std::runtime_error("build failed"); });
    EXPECT_THROW(bad.Wait(), std::runtime_error);
    std::atomic<int> ran{0};
    // The set has a single worker, so this job can run only if that thread outlived the exception.
    jobs.Schedule([&] { ran = 1; }).Wait();
    EXPECT_EQ(ran.load(), 1);
}

TEST(BackgroundJobsTest, DestroyingTheSetRunsEveryQueuedJob) {
    std::atomic<int> ran{0};
    std::vector<JobHandle> handles;
    {
        // Leaving this block destroys the set, which must finish the queue first. The counter and
        // the handles are declared outside because they are used after that.
        BackgroundJobs jobs(1);
        for (int i = 0; i < 100; ++i) handles.push_back(jobs.Schedule([&] { ++ran; }));
    }
    EXPECT_EQ(ran.load(), 100);
    for (const JobHandle& h : handles) EXPECT_TRUE(h.IsDone());
}
