#pragma once
// One in-house advert as the advert platform describes it: an app to install or a
// page to view, its picture, and whether its reward was already paid. The picture
// is downloaded once and kept under "<data>/ADImages/<id>", the file named after the
// id read as a whole number, so nothing the platform writes ends up in a path.
// Beside it, the QR code of the advert's link, for a phone to open.
//
// Adverts are held by shared_ptr: an answer about one that has been replaced in
// the meantime finds it gone and does nothing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Sprite.h"
#include "framework/json/JCollection.h"

namespace game {

class TolmoAds;

enum class TolmoAdType { Install = 1, View = 2 };

// The QR code of `url` as a picture made under `name`, black on white with its
// quiet zone; null when the text does not fit a QR code.
engine::SpriteHandle MakeQRCodeTexture(engine::SpriteLibrary& sprites, std::string_view name,
                                       std::string_view url);

class TolmoAdInfo : public std::enable_shared_from_this<TolmoAdInfo> {
public:
    std::int32_t ID = 0;                        // "id"
    TolmoAdType ADType = TolmoAdType::Install;  // "type"
    std::string ADUrl;                          // "url"
    std::string ImageUrl;                       // "img"
    bool IsRewarded = false;                    // "rewarded", false when absent
    engine::SpriteHandle ADTexture;             // null until the picture is here
    engine::SpriteHandle QRCodeTexture;         // made with the picture

    // The advert of a "data" object. Null, with the reason in `error`, when it has
    // no whole-number "id" or a "type" other than 1 or 2; other members are read
    // leniently (absent: empty, false).
    static std::shared_ptr<TolmoAdInfo> FromJson(const yondo::JObject& data, std::string& error);
    // "id", "type", "url", "img", "rewarded", in that order.
    yondo::JPtr<yondo::JObject> ToJson() const;

    // Asks the platform for this advert's reward; on an answer sets IsRewarded and
    // calls `onDone` with the platform's "reward"; on a failure shows the error as a
    // tip and calls `onDone(false)`.
    void GetReward(std::function<void(bool)> onDone);
    // Brings the picture (the cached copy, else the download) unless it is here or
    // there is no picture link; `onDone` runs afterwards either way.
    void LoadADTextureAysnc(std::function<void()> onDone);
    void LoadADTexture() { LoadADTextureAysnc({}); }
    // The picture arrived as the PNG file `file`: shows it, makes the QR code.
    void SetPic(const std::string& file);

    // "<data>/ADImages/<ID>".
    std::filesystem::path texturePath() const;

private:
    friend class TolmoAds;
    std::weak_ptr<TolmoAds> source_;  // the source that fetched it
};

}  // namespace game
