// Passes over the selected points of a time string on the calculation
// threads (core/Threads.h), in fixed chunks: each chunk's sums are formed
// from zero in point order and the chunks are added in chunk order, so the
// chunking, not the number of threads, fixes the order of every sum.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Threads.h"

// Points per chunk: a power of two from kLeastChunk to kMostChunk.
constexpr int kLeastChunk = 256;
constexpr int kMostChunk = 4096;
// Chunks that a pass should have, so that many threads share it evenly.
constexpr int kChunksWanted = 64;
// The points of a chunk cost at least this many times the adding of its
// partial result on the calling thread, which adds the chunks of every
// worker one after another.
constexpr double kChunkWorkRatio = 64.0;
// Memory the per-chunk partial results of one pass may take, in bytes.
constexpr double kSlotBudget = 67108864.0;

// The chunk length for a pass over `points` points whose sums cost about
// pointCost per point and takeCost per chunk for adding its partial result
// (in the same units): kMostChunk, halved while the pass has fewer than
// kChunksWanted chunks and the halves still cost kChunkWorkRatio times
// their adding. It depends on these numbers alone, never on the threads.
inline int ChunkPoints(int points, double pointCost, double takeCost)
{
    int chunk = kMostChunk;
    while (chunk > kLeastChunk && static_cast<double>(points) < static_cast<double>(kChunksWanted) * chunk &&
           (chunk / 2) * pointCost >= kChunkWorkRatio * takeCost)
        chunk /= 2;
    return chunk;
}

// Work over the selected points in chunks of `chunk` points: run (first,
// end, slot, worker) sums one chunk into its slot on a calculation thread,
// take (slot) adds the slot into the result on the calling thread, in chunk
// order, and may stop the job (false); idle () runs while the calling
// thread waits and may stop it too. The chunks, not the threads, fix the
// order of every sum.
template <class RunF, class TakeF, class IdleF>
class CChunkJob : public COrderedJob {
public:
    CChunkJob(int points, int chunk, RunF run, TakeF take, IdleF idle)
        : points_(points), chunk_(std::max(chunk, 1)), run_(run), take_(take), idle_(idle)
    {
    }
    bool Prepare(int task, int slot) override
    {
        if (static_cast<long long>(task) * chunk_ >= points_) return false;
        first_[slot] = task * chunk_;
        return true;
    }
    void Run(int slot, int worker) override
    {
        const int first = first_[slot];
        const int end = points_ - first < chunk_ ? points_ : first + chunk_;
        run_(first, end, slot, worker, *this);
    }
    bool Take(int, int slot) override { return take_(slot); }
    bool Idle() override { return idle_(); }
    void Slots(int slots) { first_.assign(slots, 0); }

private:
    int points_;
    int chunk_;
    RunF run_;
    TakeF take_;
    IdleF idle_;
    std::vector<int> first_;
};

template <class RunF, class TakeF, class IdleF>
CChunkJob<RunF, TakeF, IdleF> MakeChunkJob(int points, int chunk, RunF run, TakeF take, IdleF idle)
{
    return CChunkJob<RunF, TakeF, IdleF>(points, chunk, run, take, idle);
}

inline int ChunkCount(int points, int chunk) { return points / chunk + (points % chunk ? 1 : 0); }

// Threads and slots for a pass over `points` points in chunks of `chunk`
// whose slots take slotBytes each.
inline void PlanChunks(int points, int chunk, double slotBytes, int* workers, int* slots)
{
    const int chunks = ChunkCount(points, chunk);
    int w = CalculationThreads();
    if (w > chunks) w = chunks;
    int s = w > 1 ? 2 * w : 1;
    if (s > chunks) s = chunks;
    const double fit = std::floor(kSlotBudget / std::max(slotBytes, 1.0));
    if (fit < s) s = fit < 2.0 ? 1 : static_cast<int>(fit);
    if (w > s) w = s;
    *workers = s > 1 ? w : 1;
    *slots = s > 0 ? s : 1;
}
