#pragma once
// HTTPS for the in-house adverts: a request (a POST form or a GET), the transport
// that carries it out (libcurl in the game, a fake in tests), and the worker that
// runs transfers off the main loop and hands each answer back to it.
//
// Only https addresses are fetched, with the server's certificate and host name
// checked, redirects to https only; anything else is refused before a connection
// is made. Answers are capped in size. The transport is called on the worker's
// thread only; the worker's callbacks run on the main loop, never after the worker
// has gone.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
class MainThreadQueue;
}

namespace game {

using HttpForm = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    bool post = true;  // a form POST; false: GET
    HttpForm form;
    std::size_t maxBytes = 1 << 20;  // a longer answer is an error
};

struct HttpResponse {
    bool ok = false;    // the transfer finished with a 2xx status
    long status = 0;    // HTTP status, 0 when none arrived
    std::string body;   // the answer's bytes
    std::string error;  // why it failed, when !ok
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Carries out `request` and waits for its end. Called on one thread at a time.
    virtual HttpResponse Perform(const HttpRequest& request) = 0;
    // From another thread: ends a running Perform soon, with an error.
    virtual void Cancel() {}
};

// "a=1&b=x%20y": the fields percent-encoded (RFC 3986 unreserved kept).
std::string FormEncode(const HttpForm& form);
// True for "https://" followed by a host.
bool IsHttpsUrl(std::string_view url);

// libcurl with certificate and host checks, https only, 10 s to connect, 30 s in all.
// The library is opened with the first transport; without it every transfer fails
// with "libcurl is not available: …".
class CurlTransport final : public HttpTransport {
public:
    CurlTransport();
    HttpResponse Perform(const HttpRequest& request) override;
    void Cancel() override { cancelled_ = true; }

private:
    struct Library;
    const Library* curl_;
    std::atomic<bool> cancelled_{false};
};

// One thread that carries out requests in the order sent, started on the first.
class HttpWorker {
public:
    HttpWorker(std::shared_ptr<HttpTransport> transport, engine::MainThreadQueue& mainLoop);
    // Cancels the transfer under way, drops the waiting ones and joins the thread;
    // no callback runs afterwards.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    // `onDone` runs on the main loop with the answer.
    void Send(HttpRequest request, std::function<void(HttpResponse)> onDone);

private:
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> onDone;
    };
    void Run();

    std::shared_ptr<HttpTransport> transport_;
    engine::MainThreadQueue& mainLoop_;
    // Read and cleared on the main loop only: the answers posted check it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace game
