#pragma once

// DiskWriter: the one thread that puts durable writes on disk, so a frame never
// waits for a flush. The main loop hands over a job and goes on; the writer
// runs the jobs one at a time in the order they were handed over. Whatever a
// job has to tell the game (a failure to log, a field to set) it returns as a
// follow-up, which runs back on the main loop: at the next Post, Flush or
// Deliver (the engine delivers once per frame). The writer touches nothing but
// what its jobs were given.
//
//   uint64_t n = writer.Post([text] { WriteFile(text); return DiskWriter::FollowUp{}; });
//   writer.WaitFor(n);   // that job, and every one before it, has run
//   writer.Flush();      // everything handed over so far has run
//
// Post, WaitFor, Flush and Deliver belong to the main loop. Destroying the
// writer runs every job still waiting first: nothing handed over is dropped.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class DiskWriter {
public:
    // Runs on the main loop after its job, in job order; may be empty.
    using FollowUp = std::function<void()>;
    // Runs on the writer thread. An exception escaping it is lost: catch and
    // report through the follow-up.
    using Job = std::function<FollowUp()>;

    // `background` false runs every job inside Post, as the store did before
    // writes moved off the main loop; benchmarks measure against it.
    explicit DiskWriter(bool background = true);
    ~DiskWriter();
    DiskWriter(const DiskWriter&) = delete;
    DiskWriter& operator=(const DiskWriter&) = delete;

    // Hands over a job; returns its number (1, 2, 3 ... in order).
    uint64_t Post(Job job);
    // Blocks until job `number` and all before it have run, then delivers.
    void WaitFor(uint64_t number);
    // WaitFor the last job handed over.
    void Flush();
    // Runs the follow-ups of the jobs finished so far.
    void Deliver();

    uint64_t Posted() const { return posted_; }
    bool IsBackground() const { return thread_.joinable(); }

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    std::vector<FollowUp> followUps_;
    uint64_t posted_ = 0;  // main loop only
    uint64_t done_ = 0;    // under mutex_
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
