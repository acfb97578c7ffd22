/*
 * Asks the advert platform for adverts and rewards and interprets its replies. A call goes from
 * Request to the HttpWorker, and the response comes back on the main loop, where ReadAnswer judges
 * it before the caller's callback runs; Download skips ReadAnswer and passes the raw response on.
 * GetAd builds on Request and keeps the resulting advert in AdInfo. The object has to be owned by
 * a shared_ptr, because GetAd reaches it again through weak_from_this and drops the answer when
 * that is empty.
 */
#include "platform/TolmoAds.h"

#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "framework/json/Json.h"

namespace game {

using yondo::JArray;
using yondo::JObject;
using yondo::JPtr;

namespace {

constexpr const char* kTag = "ads";

}  // namespace

TolmoAds::TolmoAds(Setup setup) : setup_(std::move(setup)) {
    baseUrlOk_ = IsHttpsUrl(setup_.baseUrl);
    if (!baseUrlOk_) {
        engine::Log::Error(kTag, "in-house adverts: the platform address \"" + setup_.baseUrl +
                                     "\" is not https; nothing will be asked");
    }
    // The worker keeps a reference to the main loop, which therefore has to outlive this object.
    if (setup_.transport && setup_.mainLoop)
        worker_ = std::make_unique<HttpWorker>(setup_.transport, *setup_.mainLoop);
}

TolmoAnswer TolmoAds::ReadAnswer(const HttpResponse& response) {
    if (!response.ok) {
        // A failure without a text gets one here, so the log line and the tip are not blank.
        const std::string error = response.error.empty() ? "request failed" : response.error;
        engine::Log::Error(kTag, "in-house adverts: " + error);
        return {false, nullptr, error};
    }
    try {
        JPtr<JObject> answer = JObject::Parse(response.body);
        if (!answer) return {false, nullptr, "返回值为空"};
        // A missing "code" reads as 0 and counts as a failure: {"code":1,"data":{}} succeeds,
        // {"msg":"x"} fails with "x".
        if ((*answer)["code"]->OptInt(0) == 1) return {true, (*answer)["data"], {}};
        return {false, nullptr, (*answer)["msg"]->OptString()};
    } catch (const std::exception& e) {
        engine::Log::Error(kTag, std::string("in-house adverts: ") + e.what());
        return {false, nullptr, e.what()};
    }
}

void TolmoAds::Request(std::string_view path, HttpForm form,
                       std::function<void(TolmoAnswer)> onDone) {
    if (!baseUrlOk_ || !worker_) {
        const std::string error = "in-house adverts are not available";
        // Posted rather than called directly, so onDone runs after Request has returned, just as
        // it does for a real transfer.
        if (onDone && setup_.mainLoop)
            setup_.mainLoop->Post([onDone, error] { onDone({false, nullptr, error}); });
        return;
    }
    HttpRequest request;
    // Plain joining: the paths used here begin with "/", so the base URL should end without one.
    request.url = setup_.baseUrl + std::string(path);
    request.form = std::move(form);
    worker_->Send(std::move(request), [onDone = std::move(onDone)](HttpResponse response) {
        TolmoAnswer answer = ReadAnswer(response);
        if (onDone) onDone(std::move(answer));
    });
}

void TolmoAds::Download(const std::string& url, std::function<void(HttpResponse)> onDone) {
    if (!worker_) return;
    HttpRequest request;
    request.url = url;
    request.post = false;
    // The limit is 4 << 20 = 4194304 bytes; CurlTransport fails a longer picture as a whole
    // instead of cutting it.
    request.maxBytes = kMaxPictureBytes;
    worker_->Send(std::move(request), std::move(onDone));
}

void TolmoAds::GetAd(AdDone onDone) {
    HttpForm form = {{"app_id", setup_.appId ? setup_.appId() : std::string()},
                     {"udid", setup_.deviceId ? setup_.deviceId() : std::string()}};
    std::weak_ptr<TolmoAds> self = weak_from_this();
    Request("/api/Adv/get_adv", std::move(form),
            [self, onDone = std::move(onDone)](TolmoAnswer answer) {
                std::shared_ptr<TolmoAds> ads = self.lock();
                if (!ads) return;
                std::string error = answer.error;
                std::shared_ptr<TolmoAdInfo> info;
                if (answer.ok) {
                    JPtr<JObject> data = answer.data ? answer.data->GetObject() : nullptr;
                    if (data) {
                        info = TolmoAdInfo::FromJson(*data, error);
                    } else {
                        error = "no advert in the answer";
                    }
                    if (!info) engine::Log::Error(kTag, "in-house adverts: " + error);
                }
                if (info) {
                    // Set before onDone runs, because the callback may load the picture or ask for
                    // the reward at once, and both need the source.
                    info->source_ = ads;
                    // Only a usable advert replaces the held one; after a failed fetch the
                    // previous advert stays.
                    ads->AdInfo = info;
                    if (onDone) onDone(true, info, "");
                } else if (onDone) {
                    onDone(false, nullptr, error);
                }
            });
}

bool TolmoAds::IsShow(const JPtr<JArray>& adHideTime, const engine::LocalDateTime& now) {
    if (!adHideTime) return true;
    // Built in a local first, so a list of the wrong shape leaves the last good ShowTime as it
    // was.
    AdShowTime window;
    if (!AdShowTime::From(adHideTime, window)) return true;
    ShowTime = window;
    return ShowTime.IsShow(now);
}

}  // namespace game
