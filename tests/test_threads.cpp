// The calculation threads: tasks run on the workers and come back to the
// calling thread strictly in order, a stop or an exception leaves no task
// running behind, and the thread count follows its settings.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/PointChunks.h"
#include "core/Threads.h"

namespace {

// Task i computes i * i (slowly for some), with checks of the contract.
class CSquares : public COrderedJob {
public:
    CSquares(int count, int slots, int stopAfter = -1)
        : count_(count), stopAfter_(stopAfter), value_(slots), task_(slots)
    {
    }

    bool Prepare(int task, int slot) override
    {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        EXPECT_EQ(task, prepared_) << "prepared in order";
        if (task == count_) return false;
        ++prepared_;
        EXPECT_LT(prepared_ - taken_, static_cast<int>(value_.size()) + 1) << "no more outstanding than slots";
        task_[slot] = task;
        return true;
    }
    void Run(int slot, int worker) override
    {
        const int task = task_[slot];
        if (task % 7 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        value_[slot] = static_cast<long long>(task) * task;
        std::lock_guard<std::mutex> lock(m_);
        workers_.push_back(worker);
        if (!OnCallingThread()) offCaller_ = true;
    }
    bool Take(int task, int slot) override
    {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        EXPECT_EQ(task, taken_) << "taken in order";
        EXPECT_EQ(task_[slot], task);
        EXPECT_EQ(value_[slot], static_cast<long long>(task) * task);
        ++taken_;
        if (task == thrownAt) throw std::runtime_error("from Take");
        return task != stopAfter_;
    }

    int thrownAt = -1;
    int prepared_ = 0, taken_ = 0;
    std::vector<int> workers_;
    bool offCaller_ = false;

private:
    std::thread::id caller_ = std::this_thread::get_id();
    int count_, stopAfter_;
    std::vector<long long> value_;
    std::vector<int> task_;
    std::mutex m_;
};

}  // namespace

TEST(Threads, TasksComeBackInOrderWhateverTheWorkers)
{
    const struct {
        int workers, slots;
    } cases[] = {{1, 1}, {1, 8}, {2, 1}, {2, 4}, {7, 14}, {15, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.slots) + " slots");
        CSquares job(200, c.slots);
        TakeWorkerTasks();
        RunOrdered(job, c.workers, c.slots);
        const std::vector<long long> counted = TakeWorkerTasks();
        EXPECT_EQ(job.taken_, 200);
        EXPECT_EQ(job.workers_.size(), 200u);
        std::vector<long long> ran(counted.size(), 0);
        for (int w : job.workers_) {
            EXPECT_GE(w, 0);
            EXPECT_LT(w, c.workers);
            // The count of the workers' own tasks, none of the calling thread's.
            if (c.workers > 1 && w >= 0 && w < static_cast<int>(ran.size())) ++ran[w];
        }
        EXPECT_EQ(counted, ran);
        EXPECT_EQ(job.offCaller_, c.workers > 1);
    }
    // No task at all.
    CSquares none(0, 4);
    RunOrdered(none, 4, 4);
    EXPECT_EQ(none.taken_, 0);
}

TEST(Threads, StopAndExceptionLeaveNothingRunning)
{
    for (int workers : {1, 4}) {
        SCOPED_TRACE(workers);
        {
            CSquares job(500, 8, 10);
            RunOrdered(job, workers, 8);
            EXPECT_EQ(job.taken_, 11);
            EXPECT_TRUE(job.Stopping());
            EXPECT_LE(job.prepared_, 11 + 8);
        }
        {
            CSquares job(500, 8);
            job.thrownAt = 20;
            EXPECT_THROW(RunOrdered(job, workers, 8), std::runtime_error);
            EXPECT_EQ(job.taken_, 21);
        }
        // The workers are free for the next job.
        CSquares after(50, 8);
        RunOrdered(after, workers, 8);
        EXPECT_EQ(after.taken_, 50);
    }
}

namespace {

// One long task that runs until the job stops; Idle stops it after a few
// calls.
class CLongTask : public COrderedJob {
public:
    bool Prepare(int task, int) override { return task == 0; }
    void Run(int, int) override
    {
        while (!Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ended = true;
    }
    bool Take(int, int) override
    {
        ++taken;
        return true;
    }
    bool Idle() override { return ++idles < 3; }
    std::atomic<bool> ended{false};
    int idles = 0, taken = 0;
};

}  // namespace

TEST(Threads, IdleRunsWhileWaitingAndCanStop)
{
    CLongTask job;
    RunOrdered(job, 2, 2);
    EXPECT_EQ(job.idles, 3);
    EXPECT_TRUE(job.ended) << "the running task was waited for";
    EXPECT_EQ(job.taken, 0) << "a stopped task is not taken";
}

TEST(Threads, AJobFromAnotherThreadRunsBesideTheFirst)
{
    CLongTask first;
    std::atomic<bool> secondDone{false};
    std::thread other([&] {
        // Wait until the first job holds the workers.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        CSquares second(30, 4);
        RunOrdered(second, 4, 4);
        EXPECT_EQ(second.taken_, 30);
        secondDone = true;
    });
    struct CWaitForOther : CLongTask {
        std::atomic<bool>* done;
        bool Idle() override { return !*done; }
    } job;
    job.done = &secondDone;
    RunOrdered(job, 3, 3);
    other.join();
    EXPECT_TRUE(secondDone);
}

TEST(Threads, CountFromSettingEnvironmentOrHardware)
{
    const struct {
        const char* text;
        int count;
    } texts[] = {{"4", 4},
                 {"1", 1},
                 {"1024", 1024},
                 {"0", 0},
                 {"1025", 0},
                 {"-2", 0},
                 {" 4", 0},
                 {"4x", 0},
                 {"", 0},
                 {nullptr, 0},
                 {"99999999999999999999", 0}};
    for (const auto& t : texts) EXPECT_EQ(ParseThreadCount(t.text), t.count) << (t.text ? t.text : "null");

    const int old = SetCalculationThreads(0);
    const int standard = CalculationThreads();
    EXPECT_GE(standard, 1);
    EXPECT_EQ(SetCalculationThreads(3), 0);
    EXPECT_EQ(CalculationThreads(), 3);
    EXPECT_EQ(SetCalculationThreads(0), 3);
    EXPECT_EQ(CalculationThreads(), standard);
    SetCalculationThreads(old);
}

// A forked child (as a death test makes one) has none of the parent's
// worker threads: its jobs run on its own thread, and its exit does not
// wait for threads that are not there.
TEST(ThreadsDeathTest, AForkedChildRunsItsJobsOnItsOwnThread)
{
    CSquares warm(50, 8);
    RunOrdered(warm, 4, 8);
    ASSERT_TRUE(warm.offCaller_) << "the parent has its workers";
    EXPECT_EXIT(
        {
            CSquares job(100, 8);
            RunOrdered(job, 4, 8);
            std::exit(job.taken_ == 100 && !job.offCaller_ ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Chunks of the passes over the points: the longest ones for many points or
// where adding a chunk's result costs as much as its points, shorter ones
// (down to kLeastChunk) so that a pass of a few thousand points still has
// work for many threads, never depending on the thread count.
TEST(PointChunks, LengthFollowsThePointsAndTheCosts)
{
    const struct {
        int points;
        double pointCost, takeCost;
        int chunk;
    } cases[] = {
        {0, 1.0, 1.0, 256},
        {1, 1.0, 1.0, 256},
        {10000, 2700.0, 1891.0, 256},
        {16384, 1.0, 0.0, 256},
        {32767, 1.0, 0.0, 256},
        {32768, 1.0, 0.0, 512},
        {65536, 1.0, 0.0, 1024},
        {100000, 2700.0, 1891.0, 1024},
        {262144, 1.0, 0.0, 4096},
        {10000000, 1.0, 1.0, 4096},
        // Per-name parameters: a point touches 41 rows of a triangle of 2021.
        {10000, 1661.0, 2043231.0, 4096},
        // The halving stops where a half's points would cost less than 64
        // times the adding of its result.
        {10000, 1.0, 1.0, 256},
        {10000, 1.0, 16.0, 1024},
        {10000, 1.0, 8.0, 512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " points, costs " + std::to_string(c.pointCost) + " and " +
                     std::to_string(c.takeCost));
        EXPECT_EQ(ChunkPoints(c.points, c.pointCost, c.takeCost), c.chunk);
    }
    for (int threads : {1, 2, 7, 15}) {
        const int old = SetCalculationThreads(threads);
        EXPECT_EQ(ChunkPoints(10000, 2700.0, 1891.0), 256);
        int workers = 0, slots = 0;
        PlanChunks(10000, 256, 8.0, &workers, &slots);
        EXPECT_EQ(workers, threads);
        EXPECT_EQ(slots, threads > 1 ? 2 * threads : 1);
        SetCalculationThreads(old);
    }
}
