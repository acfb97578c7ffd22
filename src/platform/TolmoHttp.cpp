/*
 * Carries out HTTPS requests away from the main loop. HttpWorker queues jobs for a single thread,
 * which hands them one at a time to the transport and posts each response to the main loop for its
 * callback. CurlTransport is the transport built on libcurl, opened at run time; it reports
 * failures in the response's error text. Shutting down cancels the running transfer and drops what
 * is queued or not yet delivered.
 */
#include "platform/TolmoHttp.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include "engine/core/MainThreadQueue.h"

namespace game {

// [SECTION] forms and addresses

std::string FormEncode(const HttpForm& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto encode = [&out](std::string_view text) {
        // Taken as unsigned char, since a negative value would index kHex out of bounds. UTF-8
        // text is escaped byte by byte.
        for (unsigned char c : text) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                               c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                // The high half comes first: a space, 0x20, gives kHex[2] and kHex[0], so "%20".
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
    // The pairs a=1 and b="x y" become "a=1&b=x%20y"; an empty form gives an empty text.
    for (std::size_t i = 0; i < form.size(); ++i) {
        if (i) out += '&';
        encode(form[i].first);
        out += '=';
        encode(form[i].second);
    }
    return out;
}

bool IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // The bare scheme has no host; refusing it also ensures that the character read after the loop
    // exists.
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return false;
    }
    const char first = url[kScheme.size()];
    return first != '/' && first != '?' && first != '#';
}

// [SECTION] libcurl

namespace {

// State of one transfer, shared by the two callbacks below. It lives on Perform's stack and its
// body points into the response, so it is valid only while Perform runs.
struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled;
};

std::size_t OnBytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with maxBytes 10 and 8 bytes
    // held, 2 more fit, while 3 end the transfer.
    if (t->body->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    return n;
}

// A non-zero result makes libcurl abort. It also calls this while no data arrives, so a cancel is
// noticed on a stalled connection too.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

}  // namespace

// libcurl and the thirty-odd libraries it brings (TLS, Kerberos, LDAP, SSH…)
// are opened the first time a transport is made: only the in-house adverts of
// TV builds talk HTTP, and every other run would otherwise load them at start
// and keep some 4 MB of their pages resident.
struct CurlTransport::Library {
    CURLcode (*globalInit)(long);
    CURL* (*easyInit)();
    CURLcode (*easySetopt)(CURL*, CURLoption, ...);
    CURLcode (*easyPerform)(CURL*);
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    void (*easyCleanup)(CURL*);
    const char* (*easyStrerror)(CURLcode);
    std::string error;  // why it could not be opened; empty when it was

    // A local static is initialised once even when several threads arrive together. A failed
    // opening is kept as well and is not tried again.
    static const Library& Get() {
        static const Library library = Open();
        return library;
    }

private:
    static Library Open() {
        Library lib{};
        void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            lib.error = std::string("libcurl is not available: ") + (why ? why : "not found");
            return lib;
        }
        // Left open for the rest of the run.
        bool complete = true;
        // Stores the address of one function in its typed pointer. A single missing name marks the
        // whole library as unusable, so Perform never meets a null pointer.
        auto find = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            if (!slot) complete = false;
        };
        find(lib.globalInit, "curl_global_init");
        find(lib.easyInit, "curl_easy_init");
        find(lib.easySetopt, "curl_easy_setopt");
        find(lib.easyPerform, "curl_easy_perform");
        find(lib.easyGetinfo, "curl_easy_getinfo");
        find(lib.easyCleanup, "curl_easy_cleanup");
        find(lib.easyStrerror, "curl_easy_strerror");
        if (!complete) {
            lib.error = "libcurl is not available: a function is missing from libcurl.so.4";
            return lib;
        }
        // Not thread-safe in every libcurl: done once, here.
        lib.globalInit(CURL_GLOBAL_DEFAULT);
        return lib;
    }
};

CurlTransport::CurlTransport() : curl_(&Library::Get()) {}

// Blocks until the transfer ends, which is why the worker's thread calls it. The address and the
// library are checked before a handle is made, so those early returns have nothing to clean up.
HttpResponse CurlTransport::Perform(const HttpRequest& request) {
    HttpResponse response;
    if (!IsHttpsUrl(request.url)) {
        response.error = "refused: not an https address: " + request.url;
        return response;
    }
    const Library& lib = *curl_;
    if (!lib.error.empty()) {
        response.error = lib.error;
        return response;
    }
    CURL* curl = lib.easyInit();
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Transfer transfer{&response.body, request.maxBytes, false, &cancelled_};
    // libcurl writes its detailed error here during the transfer, so the buffer has to last until
    // easyPerform returns.
    char message[CURL_ERROR_SIZE] = {};
    const std::string form = FormEncode(request.form);
    lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // The check above saw only the first address; redirects are followed, so their protocol is
    // restricted too.
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib.easySetopt(curl, CURLOPT_MAXREDIRS, 3L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    // Thirty seconds for the whole transfer, the ten allowed for connecting included.
    lib.easySetopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which does not suit a program with
    // several threads.
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib.easySetopt(curl, CURLOPT_USERAGENT, "TubeSort");
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, message);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, OnBytes);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default; without this OnProgress would not run and Cancel could
    // not stop a transfer.
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (request.post) {
        // The size has to be set before the copying option, which uses it to know how many bytes
        // to take.
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        lib.easySetopt(curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
    }
    const CURLcode code = lib.easyPerform(curl);
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    lib.easyCleanup(curl);
    // Tested first: the stopped write also gives a curl error code, whose text would hide the real
    // reason.
    if (transfer.tooLarge) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = message[0] ? message : lib.easyStrerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    // Part of a picture or an HTTP error page must not be taken for an answer.
    if (!response.ok) response.body.clear();
    return response;
}

// [SECTION] worker

HttpWorker::HttpWorker(std::shared_ptr<HttpTransport> transport, engine::MainThreadQueue& mainLoop)
    : transport_(std::move(transport)), mainLoop_(mainLoop) {}

// Answers already posted share alive_ and do nothing once it is false. Cancel comes before join,
// which would otherwise wait for the running transfer to finish or time out.
HttpWorker::~HttpWorker() {
    *alive_ = false;
    {
        // Changed under the lock, so the thread cannot test its wait condition, miss this change
        // and then sleep through the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (transport_) transport_->Cancel();
    if (thread_.joinable()) thread_.join();
}

void HttpWorker::Send(HttpRequest request, std::function<void(HttpResponse)> onDone) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(request), std::move(onDone)});
        // The thread starts with the first job, so a worker that is never used costs none. Doing
        // it under the lock keeps two senders from both starting one.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void HttpWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition covers spurious wake-ups and jobs queued before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs outside the lock, so Send does not wait for a transfer in progress.
        HttpResponse response = transport_ ? transport_->Perform(job.request) : HttpResponse{};
        if (!transport_) response.error = "no transport";
        // Captures a copy of alive_ instead of this, because the worker may be gone by the time
        // the main loop runs it.
        mainLoop_.Post([alive = alive_, onDone = std::move(job.onDone),
                        response = std::move(response)]() mutable {
            if (*alive && onDone) onDone(std::move(response));
        });
    }
}

}  // namespace game
