#pragma once
// The in-house advert source of TV builds: asks the advert platform for an advert
// and for its reward over HTTPS (POST forms to the platform's base URL plus a path,
// JSON answers), off the main loop; every answer is handled on the main loop.
//
// An answer counts as:
// - a failure with the transfer's error (logged) when the request failed;
// - a failure "返回值为空" when the text is not a JSON object;
// - a success with its "data" when "code" is 1, otherwise a failure with its "msg";
// - a failure with the message (logged) when reading it throws.
// Nothing is retried. A base URL that is not https is refused (logged once) and
// every request fails with that reason.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/time/Clock.h"
#include "framework/json/JCollection.h"
#include "platform/AdShowTime.h"
#include "platform/TolmoAdInfo.h"
#include "platform/TolmoHttp.h"

namespace engine {
class MainThreadQueue;
class SpriteLibrary;
}  // namespace engine

namespace game {

struct TolmoAnswer {
    bool ok = false;
    yondo::JPtr<yondo::JToken> data;  // the answer's "data" on success
    std::string error;                // why not, on failure
};

class TolmoAds : public std::enable_shared_from_this<TolmoAds> {
public:
    // What the source works with.
    struct Setup {
        std::string baseUrl;                    // the platform, "https://..."
        std::function<std::string()> appId;     // "app_id"
        std::function<std::string()> deviceId;  // "udid"
        std::shared_ptr<HttpTransport> transport;
        engine::MainThreadQueue* mainLoop = nullptr;
        engine::SpriteLibrary* sprites = nullptr;  // where pictures are shown from
        std::function<void(const std::string&)> showTip;
    };

    explicit TolmoAds(Setup setup);

    // Reads one answer of the platform (the rules above).
    static TolmoAnswer ReadAnswer(const HttpResponse& response);

    // Fetches an advert: on success it becomes AdInfo and `onDone(true, AdInfo, "")`
    // runs; on failure `onDone(false, null, error)`. `onDone` may be empty.
    using AdDone = std::function<void(bool, std::shared_ptr<TolmoAdInfo>, const std::string&)>;
    void GetAd(AdDone onDone);

    // True without a hide window (`adHideTime` null); otherwise whether `now` is
    // outside the window built from it (kept in ShowTime). A window of another shape
    // counts as none.
    bool IsShow(const yondo::JPtr<yondo::JArray>& adHideTime, const engine::LocalDateTime& now);

    // POSTs `form` to the base URL + `path`; `onDone` gets the answer on the main loop.
    void Request(std::string_view path, HttpForm form, std::function<void(TolmoAnswer)> onDone);
    // GETs a picture (at most kMaxPictureBytes) for `onDone` on the main loop.
    void Download(const std::string& url, std::function<void(HttpResponse)> onDone);

    std::shared_ptr<TolmoAdInfo> AdInfo;  // the advert held, null until one came
    AdShowTime ShowTime;                  // the last window built
    const Setup& GetSetup() const { return setup_; }

    static constexpr std::size_t kMaxPictureBytes = 4 << 20;

private:
    Setup setup_;
    bool baseUrlOk_ = false;
    std::unique_ptr<HttpWorker> worker_;
};

}  // namespace game
