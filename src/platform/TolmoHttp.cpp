#include "platform/TolmoHttp.h"

#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "engine/core/MainThreadQueue.h"

namespace game {

// [SECTION] forms and addresses

std::string FormEncode(const HttpForm& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    auto encode = [&out](std::string_view text) {
        for (unsigned char c : text) {
            const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                               c == '~';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    };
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

struct Transfer {
    std::string* body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled;
};

std::size_t OnBytes(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body->size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body->append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancelled->load() ? 1 : 0;
}

}  // namespace

CurlTransport::CurlTransport() {
    // Not thread-safe in every libcurl: done once, from the thread making the first.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlTransport::Perform(const HttpRequest& request) {
    HttpResponse response;
    if (!IsHttpsUrl(request.url)) {
        response.error = "refused: not an https address: " + request.url;
        return response;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "no transfer handle";
        return response;
    }
    Transfer transfer{&response.body, request.maxBytes, false, &cancelled_};
    char message[CURL_ERROR_SIZE] = {};
    const std::string form = FormEncode(request.form);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TubeSort");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (request.post) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, form.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_easy_cleanup(curl);
    if (transfer.tooLarge) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = message[0] ? message : curl_easy_strerror(code);
    } else if (response.status < 200 || response.status > 299) {
        response.error = "HTTP " + std::to_string(response.status);
    } else {
        response.ok = true;
    }
    if (!response.ok) response.body.clear();
    return response;
}

// [SECTION] worker

HttpWorker::HttpWorker(std::shared_ptr<HttpTransport> transport, engine::MainThreadQueue& mainLoop)
    : transport_(std::move(transport)), mainLoop_(mainLoop) {}

HttpWorker::~HttpWorker() {
    *alive_ = false;
    {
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
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void HttpWorker::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        HttpResponse response = transport_ ? transport_->Perform(job.request) : HttpResponse{};
        if (!transport_) response.error = "no transport";
        mainLoop_.Post([alive = alive_, onDone = std::move(job.onDone),
                        response = std::move(response)]() mutable {
            if (*alive && onDone) onDone(std::move(response));
        });
    }
}

}  // namespace game
