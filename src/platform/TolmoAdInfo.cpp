/*
 * Turns the platform's JSON into an advert, then fetches that advert's picture and its reward. The
 * reward request and the picture download both go through the TolmoAds behind source_, which
 * TolmoAds::GetAd sets after FromJson; without it GetReward reports false and no picture is
 * loaded. A picture takes one path whether cached or downloaded: it is checked as a PNG, lies in
 * the cache file named after the ID, and SetPic loads it from there. Callbacks hold the advert
 * weakly, so a pending answer does not keep it alive.
 */
#include "platform/TolmoAdInfo.h"

#include <cmath>
#include <exception>
#include <utility>

#include "client/CacheFile.h"
#include "engine/core/Log.h"
#include "engine/render/ImageInfo.h"
#include "framework/json/Json.h"
#include "framework/qr/QRCode.h"
#include "platform/TolmoAds.h"

namespace game {

namespace {

constexpr const char* kTag = "ads";
// Larger pictures are refused rather than decoded.
constexpr float kMaxPictureSide = 4096;

// A whole number in the int range, written as a number or as decimal digits.
std::optional<std::int32_t> WholeId(const yondo::JPtr<yondo::JToken>& token) {
    // Fractions and NaN fail the floor test, infinities the range test. The range has to be
    // checked before the cast, which is undefined for a double outside int32. So 7.0 gives 7,
    // while 7.5 and 3000000000 give nothing.
    if (!token) return std::nullopt;
    if (token->IsNumber()) {
        const std::optional<double> value = token->GetDouble();
        if (!value || std::floor(*value) != *value || *value < INT32_MIN || *value > INT32_MAX)
            return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }
    if (!token->IsString()) return std::nullopt;
    const std::string& text = token->AsString();
    // Eleven characters are enough for the longest valid text, "-2147483648", and so few digits
    // cannot overflow the long long below.
    if (text.empty() || text.size() > 11) return std::nullopt;
    std::size_t i = text[0] == '-' ? 1 : 0;
    // A lone "-" would otherwise pass the loop untouched and read as 0.
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    if (text[0] == '-') value = -value;
    // Ten digits pass the length test yet may be out of range: "2147483648" stops here,
    // "-2147483648" is accepted.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// A PNG of a size we show.
bool IsShowablePng(std::string_view bytes) {
    const std::optional<engine::ImageInfo> info = engine::ReadPngInfo(bytes);
    // Both limits are inclusive: 4096 x 4096 passes, 4097 x 10 does not.
    return info && info->width <= kMaxPictureSide && info->height <= kMaxPictureSide;
}

}  // namespace

engine::SpriteHandle MakeQRCodeTexture(engine::SpriteLibrary& sprites, std::string_view name,
                                       std::string_view url) {
    std::optional<yondo::QRCode> code = yondo::QRCode::EncodeText(url, yondo::QRCode::Ecc::M);
    if (!code) {
        engine::Log::Warning(kTag, "in-house adverts: the link does not fit a QR code");
        return {};
    }
    return code->ToPicture(sprites, name, 6);
}

std::shared_ptr<TolmoAdInfo> TolmoAdInfo::FromJson(const yondo::JObject& data, std::string& error) {
    // The id is checked first because it names the cache file and the later error text quotes it.
    const std::optional<std::int32_t> id = WholeId(data["id"]);
    if (!id) {
        error = "advert without a whole-number id: " + data["id"]->ToString();
        return nullptr;
    }
    // A missing type reads as 0, which is neither Install nor View, so it is refused like an
    // unknown one. The cast to TolmoAdType further down relies on this check.
    const std::int32_t type = data["type"]->OptInt(0);
    if (type != static_cast<int>(TolmoAdType::Install) &&
        type != static_cast<int>(TolmoAdType::View)) {
        error = "advert " + std::to_string(*id) + " of unknown type " + data["type"]->ToString();
        return nullptr;
    }
    auto info = std::make_shared<TolmoAdInfo>();
    info->ID = *id;
    info->ADType = static_cast<TolmoAdType>(type);
    info->ADUrl = data["url"]->OptString();
    info->ImageUrl = data["img"]->OptString();
    info->IsRewarded = data["rewarded"]->OptBool(false);
    return info;
}

// Writes the keys FromJson reads, so the result can be read back into an equal description; the
// pictures and the source are not part of it.
yondo::JPtr<yondo::JObject> TolmoAdInfo::ToJson() const {
    yondo::JPtr<yondo::JObject> o = yondo::JObject::New();
    o->Set("id", ID);
    o->Set("type", static_cast<int>(ADType));
    o->Set("url", ADUrl);
    o->Set("img", ImageUrl);
    o->Set("rewarded", IsRewarded);
    return o;
}

// Must name the same file as the relative name in LoadADTextureAysnc: the picture is saved under
// that name and loaded through this path.
std::filesystem::path TolmoAdInfo::texturePath() const {
    return CacheFile::FullPath("ADImages/" + std::to_string(ID));
}

void TolmoAdInfo::GetReward(std::function<void(bool)> onDone) {
    std::shared_ptr<TolmoAds> ads = source_.lock();
    if (!ads) {
        if (onDone) onDone(false);
        return;
    }
    const TolmoAds::Setup& setup = ads->GetSetup();
    // Calling an empty std::function throws, so an id source that was not set up is sent as empty
    // text.
    HttpForm form = {{"app_id", setup.appId ? setup.appId() : std::string()},
                     {"udid", setup.deviceId ? setup.deviceId() : std::string()},
                     {"adv_id", std::to_string(ID)}};
    std::weak_ptr<TolmoAdInfo> self = weak_from_this();
    ads->Request("/api/Adv/get_adv_reward", std::move(form),
                 [self, onDone = std::move(onDone)](TolmoAnswer answer) {
                     std::shared_ptr<TolmoAdInfo> info = self.lock();
                     if (!info) return;
                     if (!answer.ok) {
                         // Locked afresh, since the source may have gone while the request was
                         // under way; then the tip is skipped but onDone still hears false.
                         std::shared_ptr<TolmoAds> ads = info->source_.lock();
                         if (ads && ads->GetSetup().showTip) ads->GetSetup().showTip(answer.error);
                         if (onDone) onDone(false);
                         return;
                     }
                     // Set on every accepted answer, even when "reward" is false: the flag says
                     // the platform has answered, onDone says whether to pay.
                     info->IsRewarded = true;
                     const bool reward = answer.data && (*answer.data)["reward"]->OptBool(false);
                     if (onDone) onDone(reward);
                 });
}

void TolmoAdInfo::LoadADTextureAysnc(std::function<void()> onDone) {
    std::shared_ptr<TolmoAds> ads = source_.lock();
    if (ADTexture || ImageUrl.empty() || !ads) {
        if (onDone) onDone();
        return;
    }
    // The copy kept from an earlier run.
    const std::string name = "ADImages/" + std::to_string(ID);
    // The kept file is checked again, so a damaged or oversized copy falls through to the
    // download, which saves over it.
    if (std::optional<std::string> kept = CacheFile::Read(name); kept && IsShowablePng(*kept)) {
        SetPic(texturePath().string());
        if (onDone) onDone();
        return;
    }
    std::weak_ptr<TolmoAdInfo> self = weak_from_this();
    ads->Download(ImageUrl, [self, name, onDone = std::move(onDone)](HttpResponse response) {
        std::shared_ptr<TolmoAdInfo> info = self.lock();
        if (!info) return;
        if (!response.ok) {
            engine::Log::Error(kTag, "Download Texture Fail! Error:" + response.error);
        } else if (!IsShowablePng(response.body)) {
            engine::Log::Error(kTag, "Download Texture Fail! Error:advert " +
                                         std::to_string(info->ID) + ": not a PNG we show");
        } else {
            // An exception from saving or loading ends here, so onDone below still runs. A caller
            // tells success by ADTexture, as onDone carries no result.
            try {
                CacheFile::Save(name, response.body);
                info->SetPic(info->texturePath().string());
            } catch (const std::exception& e) {
                engine::Log::Error(kTag, "Download Texture Fail! Error:" + std::string(e.what()));
            }
        }
        if (onDone) onDone();
    });
}

void TolmoAdInfo::SetPic(const std::string& file) {
    std::shared_ptr<TolmoAds> ads = source_.lock();
    if (!ads || !ads->GetSetup().sprites) return;
    ADTexture = ads->GetSetup().sprites->LoadFile(file);
    // The code is made only once the picture has loaded and there is a link to encode; the ID in
    // its name keeps the codes of different adverts apart.
    if (ADTexture && !ADUrl.empty()) {
        QRCodeTexture =
            MakeQRCodeTexture(*ads->GetSetup().sprites, "TolmoQRCode/" + std::to_string(ID), ADUrl);
    }
}

}  // namespace game
