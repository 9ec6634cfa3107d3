/*
 * Splits a frame's rows between the calling thread and helper threads that sleep between frames.
 * SetFrameThreads joins the old helpers before it starts new ones; DrawBands passes them a frame
 * through shared state under the mutex and blocks until they finish. Both must be called from one
 * thread at a time, because they use the thread count without the lock.
 */
#include "pipeline/frame_bands.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The helpers and the frame they draw. A frame is announced by raising `generation`; helper k
// draws band k + 1 and counts `pending` down; the caller draws band 0 and waits for zero.
struct BandWorkers {
    std::vector<std::thread> threads;
    std::mutex lock;
    std::condition_variable start, finished;
    unsigned long long generation = 0;
    int pending = 0;
    int count = 1;
    bool stopping = false;
    BandDraw draw = nullptr;
    void* context = nullptr;
    RasterTarget target{};
};
BandWorkers Workers;

// Band k of n: rows height * k / n up to height * (k + 1) / n.
RasterTarget BandOf(const RasterTarget& target, int k, int n)
{
    RasterTarget band = target;
    // Each bottom is the next band's top, so no row is lost or drawn twice: 400 rows in 3 bands
    // give 0..133, 133..266 and 266..400, ends excluded.
    band.bandTop = int16_t(int32_t(target.height) * k / n);
    band.bandBottom = int16_t(int32_t(target.height) * (k + 1) / n);
    return band;
}

// The starter passes in `seen`, so a helper that first gets the lock after a frame was announced
// still finds the generation changed and draws its band.
void Helper(int band, unsigned long long seen)
{
    std::unique_lock<std::mutex> held(Workers.lock);
    for (;;) {
        Workers.start.wait(held, [&] { return Workers.stopping || Workers.generation != seen; });
        if (Workers.stopping)
            return;
        seen = Workers.generation;
        const RasterTarget target = BandOf(Workers.target, band, Workers.count);
        const BandDraw draw = Workers.draw;
        void* const context = Workers.context;
        // Drawing runs unlocked, on copies taken under the lock; otherwise the helpers would draw
        // one after another.
        held.unlock();
        draw(context, target, band);
        held.lock();
        if (--Workers.pending == 0)
            Workers.finished.notify_one();
    }
}

void StopHelpers()
{
    {
        std::lock_guard<std::mutex> held(Workers.lock);
        Workers.stopping = true;
    }
    Workers.start.notify_all();
    for (std::thread& t : Workers.threads)
        t.join();
    Workers.threads.clear();
    // Reset only after the joins, or the next helpers would exit at once.
    Workers.stopping = false;
    Workers.count = 1;
}

// Joins the helpers when the program ends.
struct HelperReaper {
    // Destroying a thread that is still joinable would terminate the program.
    ~HelperReaper() { StopHelpers(); }
} Reaper;

} // namespace

bool SetFrameThreads(int n)
{
    StopHelpers();
    if (n < 1 || n > MaxFrameThreads)
        return false;
    try {
        Workers.threads.reserve(size_t(n - 1));
        for (int k = 1; k < n; ++k)
            Workers.threads.emplace_back(Helper, k, Workers.generation);
    } catch (const std::exception&) {
        StopHelpers();
        return false;
    }
    Workers.count = n;
    return true;
}

int FrameThreads() { return Workers.count; }

void DrawBands(const RasterTarget& target, BandDraw draw, void* context)
{
    if (Workers.count == 1) {
        draw(context, target, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> held(Workers.lock);
        Workers.draw = draw;
        Workers.context = context;
        Workers.target = target;
        Workers.pending = Workers.count - 1;
        ++Workers.generation;
    }
    Workers.start.notify_all();
    draw(context, BandOf(target, 0, Workers.count), 0);
    std::unique_lock<std::mutex> held(Workers.lock);
    // Waiting here keeps the context in use only during the call, and lets no new generation
    // overtake a helper still drawing.
    Workers.finished.wait(held, [] { return Workers.pending == 0; });
}
