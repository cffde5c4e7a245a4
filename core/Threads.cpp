#include "core/Threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kMostThreads = 1024;

std::atomic<int> g_override{0};

}  // namespace

int ParseThreadCount(const char* text)
{
    if (!text || !*text) return 0;
    long n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        n = n * 10 + (*p - '0');
        if (n > kMostThreads) return 0;
    }
    return static_cast<int>(n);
}

namespace {

int DefaultThreads()
{
    static const int threads = [] {
        int n = ParseThreadCount(std::getenv("LUMIVAR7_THREADS"));
        if (n > 0) return n;
        unsigned h = std::thread::hardware_concurrency();
        return h > 0 ? static_cast<int>(h < static_cast<unsigned>(kMostThreads) ? h : kMostThreads) : 1;
    }();
    return threads;
}

enum SlotState { Free, Queued, Running, Finished };

// The worker threads. One job at a time: RunOrdered holds `busy` for the
// whole job, and worker g takes part when g < workers. Idle threads wait on
// a condition variable; they are started when a job first needs them and
// live as long as the process.
class CPool {
public:
    std::mutex busy;  // held by the one running job

    // True in the process that started the threads (or before any was).
    bool Owned() const { return threads_.empty() || owner_ == getpid(); }

    // Starts threads up to n; returns how many there are (fewer when the
    // system refuses more).
    int Grow(int n)
    {
        if (threads_.empty()) owner_ = getpid();
        try {
            while (static_cast<int>(threads_.size()) < n) {
                const int g = static_cast<int>(threads_.size());
                {
                    // The count is there before the thread that uses it.
                    std::lock_guard<std::mutex> lock(m_);
                    if (static_cast<int>(tasks_.size()) <= g) tasks_.resize(g + 1, 0);
                }
                threads_.reserve(threads_.size() + 1);
                threads_.push_back(new std::thread([this, g] { Work(g); }));
            }
        } catch (...) {
            // No more threads (or no memory for one): work with those there are.
        }
        return static_cast<int>(threads_.size());
    }

    void Start(COrderedJob* job, int workers, int slots)
    {
        std::lock_guard<std::mutex> lock(m_);
        job_ = job;
        workers_ = workers;
        state_.assign(slots, Free);
        queue_.clear();
    }

    void Queue(int slot)
    {
        bool all;
        {
            std::lock_guard<std::mutex> lock(m_);
            state_[slot] = Queued;
            queue_.push_back(slot);
            all = workers_ < static_cast<int>(threads_.size());
        }
        // A thread that takes no part in this job could swallow a single
        // wake-up.
        if (all)
            work_.notify_all();
        else
            work_.notify_one();
    }

    // Waits until the slot's task is finished; idle() runs every 10 ms
    // meanwhile (without the lock) and may ask to stop waiting (false).
    template <class Idle>
    bool WaitFor(int slot, Idle idle)
    {
        std::unique_lock<std::mutex> lock(m_);
        while (state_[slot] != Finished) {
            if (done_.wait_for(lock, std::chrono::milliseconds(10)) == std::cv_status::timeout &&
                state_[slot] != Finished) {
                lock.unlock();
                const bool go = idle();
                lock.lock();
                if (!go) return false;
            }
        }
        state_[slot] = Free;
        return true;
    }

    // Drops the queued tasks and waits for the running ones.
    void Drain()
    {
        std::unique_lock<std::mutex> lock(m_);
        for (int slot : queue_) state_[slot] = Free;
        queue_.clear();
        done_.wait(lock, [this] {
            for (int s : state_)
                if (s == Running) return false;
            return true;
        });
    }

    void Finish()
    {
        std::lock_guard<std::mutex> lock(m_);
        job_ = nullptr;
        workers_ = 0;
        queue_.clear();
    }

    std::vector<long long> TakeTasks()
    {
        std::lock_guard<std::mutex> lock(m_);
        std::vector<long long> tasks = tasks_;
        std::fill(tasks_.begin(), tasks_.end(), 0);
        return tasks;
    }

private:
    void Work(int g)
    {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            work_.wait(lock, [&] { return job_ && g < workers_ && !queue_.empty(); });
            const int slot = queue_.front();
            queue_.pop_front();
            state_[slot] = Running;
            COrderedJob* job = job_;
            lock.unlock();
            job->Run(slot, g);
            lock.lock();
            ++tasks_[g];
            state_[slot] = Finished;
            done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable work_, done_;
    std::vector<std::thread*> threads_;  // running until the process ends
    pid_t owner_ = 0;
    COrderedJob* job_ = nullptr;
    int workers_ = 0;
    std::vector<int> state_;
    std::deque<int> queue_;
    std::vector<long long> tasks_;  // per worker, since TakeTasks
};

// Never destroyed: its threads wait until the process ends, and a forked
// child (a death test) holds a copy of condition variables with waiters
// that do not exist there, which could not be destroyed.
CPool& Pool()
{
    static CPool* pool = new CPool;
    return *pool;
}

}  // namespace

int CalculationThreads()
{
    const int n = g_override.load();
    return n > 0 ? n : DefaultThreads();
}

std::vector<long long> TakeWorkerTasks() { return Pool().TakeTasks(); }

int SetCalculationThreads(int threads)
{
    if (threads < 0) threads = 0;
    if (threads > kMostThreads) threads = kMostThreads;
    return g_override.exchange(threads);
}

void RunOrdered(COrderedJob& job, int workers, int slots)
{
    job.stop_.store(false);
    if (slots < 1) slots = 1;
    CPool& pool = Pool();
    // One job at a time on the workers; a job started while another runs
    // (from another thread) computes on its own thread.
    std::unique_lock<std::mutex> busy(pool.busy, std::defer_lock);
    if (workers > 1 && busy.try_lock()) {
        // Threads that the system refuses, or that a fork left behind, are
        // not there: fewer workers, or none.
        workers = pool.Owned() ? std::min(workers, pool.Grow(workers)) : 1;
        if (workers <= 1) busy.unlock();
    }
    if (!busy.owns_lock()) {
        job.inline_ = true;
        for (int task = 0;; ++task) {
            if (!job.Prepare(task, 0)) return;
            job.Run(0, 0);
            if (!job.Take(task, 0)) {
                job.stop_.store(true);
                return;
            }
        }
    }
    job.inline_ = false;
    pool.Start(&job, workers, slots);
    auto stop = [&] {
        job.stop_.store(true);
        pool.Drain();
    };
    try {
        int next = 0, taken = 0;
        bool last = false;
        for (;;) {
            while (!last && next - taken < slots) {
                const int slot = next % slots;
                if (!job.Prepare(next, slot)) {
                    last = true;
                    break;
                }
                pool.Queue(slot);
                ++next;
            }
            if (taken == next) break;
            const int slot = taken % slots;
            if (!pool.WaitFor(slot, [&] { return job.Idle(); }) || !job.Take(taken, slot)) {
                stop();
                break;
            }
            ++taken;
        }
    } catch (...) {
        stop();
        pool.Finish();
        throw;
    }
    pool.Finish();
}
