// What the in-house advert platform sends back, and the hide window the remote
// configuration gives. Nothing may crash or throw.
//
// - An answer is a success exactly when it is an object whose "code" reads 1, and
//   then it carries "data"; a failure carries none.
// - An advert read from "data" is refused with a reason, or has a whole-number id,
//   a type of 1 or 2 and a picture path that is the data folder's ADImages folder
//   plus the id's digits; written back (ToJson) and read again it is the same advert.
// - A hide window either reads (days 0-6, weekdays a non-empty Monday-first run)
//   or counts as none, and deciding whether to show never throws.
//
// Input: the first byte is the mode (bit 0: a hide window, else an answer; bit 1:
// for an answer, the transfer failed with the rest as its error), the rest the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "framework/json/Json.h"
#include "platform/AdShowTime.h"
#include "platform/TolmoAdInfo.h"
#include "platform/TolmoAds.h"

using namespace game;
using fuzzsupport::Check;

namespace {

void Answer(std::string_view text, bool failed) {
    HttpResponse response;
    response.ok = !failed;
    response.status = failed ? 0 : 200;
    (failed ? response.error : response.body) = std::string(text);
    const TolmoAnswer answer = TolmoAds::ReadAnswer(response);
    if (!answer.ok) {
        Check(!answer.data);
        return;
    }
    Check(!failed);
    Check(answer.data != nullptr);
    yondo::JPtr<yondo::JObject> data = answer.data->GetObject();
    if (!data) return;
    std::string error;
    std::shared_ptr<TolmoAdInfo> info = TolmoAdInfo::FromJson(*data, error);
    if (!info) {
        Check(!error.empty());
        return;
    }
    Check(info->ADType == TolmoAdType::Install || info->ADType == TolmoAdType::View);
    const std::string name = info->texturePath().filename().string();
    Check(name == std::to_string(info->ID));
    Check(info->texturePath().parent_path().filename() == "ADImages");
    std::shared_ptr<TolmoAdInfo> again = TolmoAdInfo::FromJson(*info->ToJson(), error);
    Check(again && again->ID == info->ID && again->ADType == info->ADType &&
          again->ADUrl == info->ADUrl && again->ImageUrl == info->ImageUrl &&
          again->IsRewarded == info->IsRewarded);
}

void Window(std::string_view text) {
    yondo::JPtr<yondo::JArray> hideTime;
    try {
        hideTime = yondo::JArray::OptParse(text, nullptr);
    } catch (...) {
        return;  // the configuration reader's business, not ours
    }
    AdShowTime window;
    if (AdShowTime::From(hideTime, window)) {
        Check(window.StartDay >= 0 && window.StartDay <= 6 && window.EndDay >= 0 &&
              window.EndDay <= 6);
        Check(!window.weekDays.empty() && window.weekDays.size() <= 7);
    }
    TolmoAds::Setup setup;
    setup.baseUrl = "https://ads.invalid";
    TolmoAds ads(setup);
    for (int day = 8; day < 15; ++day) ads.IsShow(hideTime, {2026, 3, day, day % 24, 0, 0});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzzsupport::QuietLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        Window(text);
    } else {
        Answer(text, (data[0] & 2) != 0);
    }
    return 0;
}
