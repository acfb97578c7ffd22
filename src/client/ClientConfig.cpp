/*
 * Turns the packaged asset and three JSON layers into plain public fields. Load passes the asset's
 * text to SetFromPackage, which decrypts and parses it, and Set copies the result into fields.
 * Later layer updates all go through Merge, which changes one layer, has Update copy the looked-up
 * values into the fields and then notifies listeners. The fields are therefore a copy as of the
 * last Update, while operator[] reads the layers directly.
 */
#include "client/ClientConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "framework/security/AESKey.h"
#include "framework/security/DESUtil.h"

namespace game {

namespace {

constexpr const char* kTag = "config";

}  // namespace

// Returns a record even with no current engine or no such resource: the text is then empty and the
// asset fields take their absent values.
std::unique_ptr<ClientConfig> ClientConfig::Load() {
    auto config = std::make_unique<ClientConfig>();
    std::optional<std::string> text;
    if (engine::Engine* engine = engine::Engine::Current()) {
        text = engine->GetResources().LoadText("ClientConfig");
    }
    config->SetFromPackage(text ? *text : std::string());
    return config;
}

void ClientConfig::SetFromPackage(std::string_view packagedText) {
    std::optional<std::string> json;
    if (!packagedText.empty()) {
        json = yondo::DESUtil::DefaultDecrypt(packagedText);
        if (!json) engine::Log::Error(kTag, "the packaged configuration does not decrypt");
    }
    // Anything but a JSON object reads as an empty one: every asset field absent.
    Set(JObject::OptParse(json.value_or("")));
}

// The layers start as empty objects, not null, because lookups and Merge dereference them
// unchecked.
ClientConfig::ClientConfig()
    : NativeConfig(JObject::New()), ServerConfig(JObject::New()), ThirdConfig(JObject::New()) {}

// `data` must not be null. A key missing here resets its field, so calling this again also drops a
// SupportIAP value taken from a layer until the next Update.
void ClientConfig::Set(const JPtr<JObject>& data) {
    const JObject& d = *data;
    Version = d["Version"]->OptString("");
    VersionCode = d["VersionCode"]->OptInt(0);
    TVMode = d["TVMode"]->OptBool(false);
    Log = d["Log"]->OptBool(false);
    ShowFPS = d["ShowFPS"]->OptBool(false);
    PellarAppID = d["PellarAppID"]->OptString("");
    SupportIAP = d["SupportIAP"]->OptBool(false);
    // The build also carries the default pages; the layers may still replace them.
    ShareURL = d["share_url"]->OptString(ShareURL);
    Terms_URL = d["Terms_URL"]->OptString(Terms_URL);
    Privevy_URL = d["Privevy_URL"]->OptString(Privevy_URL);
    // Update does not read this key, so the value set here stays.
    TolmoURL = d["TolmoURL"]->OptString(TolmoURL);
}

// A valid false or 0 in a higher layer still wins; only a missing or null value falls through.
// With third null, server 7 and native 5 the result is 7.
JPtr<JToken> ClientConfig::operator[](std::string_view name) const {
    JPtr<JToken> third = (*ThirdConfig)[name];
    if (third->IsValid()) return third;
    JPtr<JToken> server = (*ServerConfig)[name];
    if (server->IsValid()) return server;
    return (*NativeConfig)[name];
}

void ClientConfig::Update() {
    const ClientConfig& c = *this;
    // Each reader passes the field's current value as the fallback, which is what keeps a field
    // whose key is absent: game_undo_times stays 5 until a layer supplies it.
    auto readBool = [&](const char* key, bool& field) { field = c[key]->OptBool(field); };
    auto readInt = [&](const char* key, std::int32_t& field) { field = c[key]->OptInt(field); };
    auto readString = [&](const char* key, std::string& field) {
        field = c[key]->OptString(field);
    };

    readString("TypeName", TypeName);
    readBool("CanAutoLogin", CanAutoLogin);
    readBool("SupportPay", SupportPay);
    readBool("SupportQuit", SupportQuit);
    readBool("SupportReview", SupportReview);
    readBool("UseTolmo", UseTolmo);
    readString("TolmoAppID", TolmoAppID);
    readBool("IsShiboyun", IsShiboyun);
    readBool("IsConnectSNS", IsConnectSNS);
    readBool("SupportIAP", SupportIAP);
    readBool("SupportFeedback", SupportFeedback);
    readBool("SupportUserCenter", SupportUserCenter);
    readBool("SupportCDKey", SupportCDKey);
    readBool("SupportQRCode", SupportQRCode);
    readBool("SupportShare", SupportShare);
    readBool("SupportLeaderboard", SupportLeaderboard);
    readBool("SupportSNS", SupportSNS);
    readBool("SupportMoreGame", SupportMoreGame);
    readBool("SupportScan", SupportScan);

    // Calling an empty std::function throws, so the URL keeps its value until a source is set.
    if (checkUpdateUrlSource) CheckUpdateURL = checkUpdateUrlSource();
    if (feedbackUrlSource) FeedbackURL = feedbackUrlSource();

    readString("share_url", ShareURL);
    // Unlike the other keys, a missing array clears the field.
    AdHideTime = c["AdHideTime"]->OptArray(nullptr);

    readBool("IsShowHongBao", IsShowHongBao);
    readBool("IsShowPaypal", IsShowPaypal);
    readInt("Piggy_Bank_Num", Piggy_Bank_Num);

    // Must follow the two flag reads above. With only IsShowPaypal true, "en" gives true and "zh"
    // gives false. SetLanguage alone does not recompute this; the next Update does.
    const bool simplifiedChinese = language_ == "zh";
    SupportCash = (IsShowPaypal && !simplifiedChinese) || (IsShowHongBao && simplifiedChinese);

    readInt("game_rev_gift", game_rev_gift);
    readInt("game_undo_times", game_undo_times);
    readInt("is_level", is_level);
    readInt("is_sleep_time", is_sleep_time);
    readInt("is_time", is_time);
    readInt("Reward_IS_Switch", Reward_IS_Switch);
    readInt("is_safe_level", is_safe_level);
    readInt("is_safe_time", is_safe_time);
    readInt("back_rune_unlock", back_rune_unlock);
    readInt("seek_rune_unlock", seek_rune_unlock);
    readInt("transform_rune_unlock", transform_rune_unlock);
    readInt("rate_open", rate_open);
    readInt("Guide_arrow", Guide_arrow);

    readString("Privevy_URL", Privevy_URL);
    readString("Terms_URL", Terms_URL);
}

// Update runs before OnChange so listeners see the new fields. A null `config` changes nothing but
// still raises OnChange.
void ClientConfig::Merge(JPtr<JObject>& layer, const JPtr<JObject>& config) {
    if (config) {
        layer->Merge(config);
        Update();
    }
    OnChange.Invoke();
}

void ClientConfig::UpdateNativeConfig(const JPtr<JObject>& config) {
    Merge(NativeConfig, config);
}
void ClientConfig::UpdateServerConfig(const JPtr<JObject>& config) {
    Merge(ServerConfig, config);
}
void ClientConfig::UpdateThirdConfig(const JPtr<JObject>& config) {
    Merge(ThirdConfig, config);
}

// Writes the current fields, so SupportIAP includes a layer's override.
JPtr<JObject> ClientConfig::ToJson() const {
    JPtr<JObject> o = JObject::New();
    o->Set("TVMode", JToken::Create(TVMode));
    o->Set("Log", JToken::Create(Log));
    o->Set("ShowFPS", JToken::Create(ShowFPS));
    o->Set("PellarAppID", JToken::Create(PellarAppID));
    o->Set("SupportIAP", JToken::Create(SupportIAP));
    return o;
}

bool ClientConfig::IsReviewLevel(int level) const {
    if (rate_open == 0) return false;
    if (rate_open == -1) return true;
    // With rate_open 10, level 20 passes and 25 does not; level 0 passes too.
    return level % rate_open == 0;
}

}  // namespace game
