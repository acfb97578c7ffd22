#pragma once
// An advert platform for tests: answers each address with what the test set for
// it (else a transfer error), records the requests, and can hold every answer
// back until released. Called on the worker's thread, read on the test's.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/driver/Driver.h"
#include "platform/TolmoHttp.h"

namespace platform_test {

class FakeTransport : public game::HttpTransport {
public:
    game::HttpResponse Perform(const game::HttpRequest& request) override {
        std::unique_lock lock(mutex_);
        requests_.push_back(request);
        released_.wait(lock, [this] { return !holding_ || cancelled_; });
        auto it = answers_.find(request.url);
        if (it == answers_.end()) return {false, 0, "", "could not connect"};
        return it->second;
    }
    void Cancel() override {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
        released_.notify_all();
    }

    // `body` with status 200 for `url`.
    void Answer(const std::string& url, const std::string& body) {
        Set(url, {true, 200, body, ""});
    }
    void Set(const std::string& url, game::HttpResponse response) {
        std::lock_guard lock(mutex_);
        answers_[url] = std::move(response);
    }
    void Hold(bool hold) {
        std::lock_guard lock(mutex_);
        holding_ = hold;
        released_.notify_all();
    }
    std::vector<game::HttpRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, game::HttpResponse> answers_;
    std::vector<game::HttpRequest> requests_;
    bool holding_ = false;
    bool cancelled_ = false;
};

// Steps frames until `done`, giving the worker's thread real time; false after 10 s.
inline bool WaitFor(engine::Driver& driver, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace platform_test
