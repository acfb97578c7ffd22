/*
 * Passes jobs to one thread through queue_ and brings their follow-ups back through followUps_,
 * both under mutex_. Numbers tie the two ends together: Post raises posted_, Run raises done_, and
 * since jobs run in order, done_ >= n means that job n and those before it have run.
 */
#include "engine/storage/DiskWriter.h"

#include <utility>

namespace engine {

DiskWriter::DiskWriter(bool background) {
    if (background) thread_ = std::thread([this] { Run(); });
}

DiskWriter::~DiskWriter() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_one();
        thread_.join();
    }
    // Follow-ups left undelivered talk to a game that is going away; drop them.
}

uint64_t DiskWriter::Post(Job job) {
    Deliver();
    const uint64_t number = ++posted_;
    if (!thread_.joinable()) {
        FollowUp followUp = job();
        {
            std::lock_guard lock(mutex_);
            done_ = number;
        }
        if (followUp) followUp();
        return number;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    work_.notify_one();
    return number;
}

void DiskWriter::WaitFor(uint64_t number) {
    {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_ >= number; });
    }
    Deliver();
}

void DiskWriter::Flush() {
    WaitFor(posted_);
}

void DiskWriter::Deliver() {
    std::vector<FollowUp> ready;
    {
        std::lock_guard lock(mutex_);
        if (followUps_.empty()) return;
        // Taken out under the lock but called after it, so a follow-up may itself Post, which
        // locks mutex_ again.
        ready.swap(followUps_);
    }
    for (FollowUp& followUp : ready) followUp();
}

void DiskWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Stopping counts only once the queue is empty, so waiting jobs still run.
        if (queue_.empty()) return;  // stopping, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        FollowUp followUp;
        try {
            followUp = job();
        } catch (...) {
            // Jobs report their own failures; one that does not must not end the game.
        }
        lock.lock();
        // Stored before done_ rises, under the same lock, so the Deliver in WaitFor finds it.
        if (followUp) followUps_.push_back(std::move(followUp));
        ++done_;
        finished_.notify_all();
    }
}

}  // namespace engine
