#pragma once
// The client's one configuration record. Fields start at built-in defaults, the build's
// facts come from the packaged asset "ClientConfig", and the rest is re-read after every
// update of three run-time layers: native (the device side), server (the game-service
// back end) and third (remote configuration pushed by the device side). A lookup
// prefers the third layer, then the server, then the native layer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/Delegate.h"
#include "framework/json/JCollection.h"

namespace game {

using yondo::JArray;
using yondo::JObject;
using yondo::JPtr;
using yondo::JToken;

class ClientConfig {
public:
    // Loading

    // Defaults, then the packaged asset (decrypted with the configuration key
    // resource). A missing or unreadable asset logs one line and leaves the asset
    // fields at their absent values.
    static std::unique_ptr<ClientConfig> Load();
    // The asset fields from the asset's text (Base64 of DES-CBC ciphertext).
    void SetFromPackage(std::string_view packagedText);
    // Reads the asset fields from a decrypted asset object.
    void Set(const JPtr<JObject>& data);

    // Layers

    // The layered value of `name`: third layer if valid, else server if valid, else
    // native (possibly a JNone). Valid means neither missing nor JSON null.
    JPtr<JToken> operator[](std::string_view name) const;
    // Re-reads every layered field (a key no layer holds keeps the field's value).
    void Update();
    // Deep-merge `config` (if present) into a layer, Update, then raise OnChange.
    void UpdateNativeConfig(const JPtr<JObject>& config);
    void UpdateServerConfig(const JPtr<JObject>& config);
    void UpdateThirdConfig(const JPtr<JObject>& config);
    // "TVMode", "Log", "ShowFPS", "PellarAppID", "SupportIAP", in that order.
    JPtr<JObject> ToJson() const;

    // Raised after every layer update.
    Multicast<void()> OnChange;

    // Inputs of Update owned by other features.

    // Language code of the game ("zh" is Simplified Chinese); SupportCash depends on it.
    void SetLanguage(std::string language) { language_ = std::move(language); }
    // The game-service centre's current check-update and feedback URLs, read on every
    // Update once the centre provides them.
    std::function<std::string()> checkUpdateUrlSource;
    std::function<std::string()> feedbackUrlSource;

    // Fields, in declaration order. "asset": from the package; otherwise from the layers.

    std::string Version;           // asset
    std::int32_t VersionCode = 0;  // asset
    bool TVMode = false;           // asset
    bool Log = false;              // asset
    bool ShowFPS = false;          // asset
    std::string PellarAppID;       // asset
    bool SupportIAP = false;       // asset, then layers
    bool SupportFeedback = true;
    bool SupportUserCenter = true;
    bool SupportCDKey = false;
    bool SupportQRCode = false;
    bool SupportShare = true;
    bool SupportLeaderboard = false;
    bool SupportSNS = false;
    bool SupportMoreGame = false;
    bool SupportScan = false;
    std::string CheckUpdateURL;  // from the game-service centre
    std::string FeedbackURL;     // from the game-service centre
    std::string ShareURL;        // layers "share_url"; default from the package
    std::string TypeName = "test";
    bool CanAutoLogin = false;
    bool SupportPay = false;
    bool SupportQuit = false;
    bool SupportReview = true;
    bool UseTolmo = false;
    std::string TolmoAppID;
    bool IsShiboyun = false;
    bool IsConnectSNS = false;
    JPtr<JArray> AdHideTime;   // empty again whenever no layer holds an array
    bool SupportCash = false;  // computed by Update
    std::int32_t game_rev_gift = 45;
    bool IsShowHongBao = false;
    bool IsShowPaypal = false;
    std::int32_t game_undo_times = 5;
    std::int32_t rate_open = 10;  // -1 first chance, 0 never, n every n-th level
    std::int32_t is_sleep_time = 40;
    std::int32_t is_level = 3;
    std::int32_t is_time = 120;
    std::int32_t Guide_arrow = 8;
    std::int32_t Reward_IS_Switch = 0;
    std::int32_t is_safe_level = 10;
    std::int32_t is_safe_time = 180;
    std::int32_t Piggy_Bank_Num = 0;
    const std::int32_t New_Pack_Open = 9;
    const std::int64_t Time_Pack_left_time = 172800;  // 48 hours
    std::int32_t back_rune_unlock = 3;
    std::int32_t transform_rune_unlock = 6;
    std::int32_t seek_rune_unlock = 9;
    std::string Terms_URL;    // layers; default from the package
    std::string Privevy_URL;  // layers; default from the package
    std::string TolmoURL;     // package "TolmoURL": the in-house advert platform, https

    // Whether `level` is one on which the store-review prompt may show: rate_open 0
    // never (and is never used as a divisor), -1 always, n on multiples of n.
    bool IsReviewLevel(int level) const;

    ClientConfig();

private:
    void Merge(JPtr<JObject>& layer, const JPtr<JObject>& config);

    JPtr<JObject> NativeConfig;
    JPtr<JObject> ServerConfig;
    JPtr<JObject> ThirdConfig;
    std::string language_ = "en";
};

}  // namespace game
