// Worker threads for the long calculations (spectra, noise, fits).
//
// The calling thread (the GUI thread) stays in charge: it cuts the work
// into tasks, hands them to the workers a few at a time, and takes their
// results back strictly in task order. Everything that reaches the user
// interface (progress, CheckInterrupt, emitting results) happens on the
// calling thread while it takes a result; workers only compute into the
// buffers of their task. Since each task's arithmetic does not depend on
// which thread runs it, and the results are combined in task order, a
// calculation gives the same bits for any number of threads.
#pragma once
#include <atomic>
#include <vector>

// The number of threads the calculations use: the one set by
// SetCalculationThreads, else the environment variable LUMIVAR7_THREADS
// when it holds a whole number from 1 to 1024, else
// std::thread::hardware_concurrency() (1 when that is unknown).
int CalculationThreads();
// Sets the number for tests and benchmarks (0: back to the default above)
// and returns the previous setting (0 when there was none).
int SetCalculationThreads(int threads);
// The thread count a text such as LUMIVAR7_THREADS gives: a whole number
// from 1 to 1024 in decimal digits alone, else 0 (not given).
int ParseThreadCount(const char* text);

// The tasks that each worker thread has run since the last call, worker g
// at [g] (tasks run on the calling thread are not counted); the counts
// start again from 0. Benchmarks and tests show with it how a
// calculation spread over the threads.
std::vector<long long> TakeWorkerTasks();

// Work that RunOrdered spreads over the workers. Tasks are numbered 0, 1,
// ... and each runs in one of `slots` buffers that the job owns.
class COrderedJob {
public:
    virtual ~COrderedJob() = default;
    // Calling thread: sets up task `task` in buffer `slot`; false when
    // there is no such task (the previous one was the last).
    virtual bool Prepare(int task, int slot) = 0;
    // A worker (or the calling thread itself when the work runs there):
    // computes the task in buffer `slot`. worker is 0 .. Workers() - 1 and
    // names the per-worker scratch that the job may keep. Must not call
    // any hook of the user interface; may end early once Stopping().
    virtual void Run(int slot, int worker) = 0;
    // Calling thread, in task order: uses the result of task `task`;
    // false stops the job (no further task is prepared, and tasks already
    // running are finished and dropped).
    virtual bool Take(int task, int slot) = 0;
    // Calling thread, about every 10 ms while it waits for a result;
    // false stops the job as Take does.
    virtual bool Idle() { return true; }

    // True once the job is being stopped: a long Run may leave its task
    // unfinished then, since its result is dropped.
    bool Stopping() const { return stop_.load(std::memory_order_relaxed); }
    // When true, Run is called on the calling thread, not on a worker,
    // so that it may poll the user interface.
    bool OnCallingThread() const { return inline_; }

private:
    friend void RunOrdered(COrderedJob& job, int workers, int slots);
    std::atomic<bool> stop_{false};
    bool inline_ = false;
};

// Runs the job with up to `workers` worker threads and `slots` task
// buffers (at most `slots` tasks are prepared and not yet taken). With
// workers <= 1 every task runs on the calling thread in turn (Prepare,
// Run, Take). Returns when the last task was taken or the job stopped.
// An exception from Prepare or Take stops the job and is passed on once
// the workers have left its tasks.
void RunOrdered(COrderedJob& job, int workers, int slots);
