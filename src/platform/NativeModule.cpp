/*
 * Turns the game's requests into method calls on one device object and routes the answers back
 * through the NativeDelegate registry. A request builds its argument list, where Wrap swaps a
 * callback for an integer id, and then goes through CallFunc, which makes sure the bridge object
 * exists, resolves the method name and calls the peer. OnAdded has to come before Init, because
 * Init uses both the host and the peer that OnAdded sets. The bridge object, its class name and
 * the device id are kept after they are first obtained.
 */
#include "platform/NativeModule.h"

#include <utility>

#include "base/NumberText.h"
#include "client/Client.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/json/Json.h"
#include "framework/security/PlayerPrefsAES.h"
#include "platform/AndroidDelegate.h"
#include "platform/DesktopDevice.h"
#include "platform/NativeBackPress.h"
#include "platform/NativeFuncs.h"

namespace game {

namespace {

constexpr const char* kTag = "native";
constexpr const char* kUdidKey = "UDID";

// Null becomes "{}", so the device gets the text of an object even when the caller has nothing to
// send.
std::string JsonText(const JPtr<JObject>& info) {
    return info ? info->ToString() : std::string("{}");
}

// A void result, a null String or a value of another type becomes empty text. getFunc relies on
// this to notice that the device gave no name.
std::string StringOf(const NativeValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return {};
}

}  // namespace

NativeModule::NativeModule() : NativeModule(nullptr) {}

// The peer may still be null here; OnAdded then makes the desktop one, which needs the host's
// engine. The registry exists from the start, so handlers can be registered before the module is
// added.
NativeModule::NativeModule(std::unique_ptr<NativePeer> peer)
    : peer_(std::move(peer)), nativeDelegate_(std::make_shared<NativeDelegate>()) {}

NativeModule::~NativeModule() {
    // The listener first, so nothing the device still says reaches the main loop;
    // then the device (the desktop one stops its thread).
    if (listener_) listener_->Detach();
    peer_.reset();
}

void NativeModule::OnAdded(Client& host) {
    host_ = engine::Ref<Client>(&host);
    nativeDelegate_->SetRunner(engine::Ref<engine::Component>(&host));
    // A peer handed to the constructor is kept.
    if (!peer_) peer_ = std::make_unique<DesktopDevice>(host.GetEngine());
    if (std::string_view(host.GetEngine().GetApplication().GetPlatform()) == "android")
        host.GetGameObject().AddComponent<NativeBackPress>(this);
}

void NativeModule::Init(const JsonLiteDB&, const JPtr<JObject>&, std::function<void()> cb) {
    // Registered before the device gets its listener, so a configuration event sent right after
    // "setCallback" already has a handler.
    RegisterEvent("Config.Update", NativeCallback::Of(this, &NativeModule::OnConfigUpdate));
    if (!listener_) {
        // Called for its side effect: it fills nativeClass_, which the "getV" call below needs.
        Ins();
        listener_ = std::make_shared<AndroidDelegate>(host_->GetEngine().GetMainThreadQueue(),
                                                      nativeDelegate_);
        const std::string listenerInterface =
            StringOf(peer_->CallStatic(nativeClass_, "getV", {std::int32_t{3}}));
        // The listener has to be in place before "init" is called, or the answer to "init" would
        // have no way back.
        CallFunc("setCallback", {peer_->NewProxy(listenerInterface, listener_)});
    }
    CallFunc("init",
             {Wrap(NativeCallback::Keyed(this, 1, [this, cb = std::move(cb)](JPtr<JObject> answer) {
                 OnInitAnswer(cb, std::move(answer));
             }))});
}

// Completes start-up. A missing or non-object "Config" is passed on as an empty object, so the
// configuration update runs either way while the host lives.
void NativeModule::OnInitAnswer(std::function<void()> cb, JPtr<JObject> answer) {
    JPtr<JObject> config = (*answer)["Config"]->OptObject(nullptr);
    if (host_) host_->Config->UpdateNativeConfig(config ? config : JObject::New());
    JPtr<JToken> login = (*answer)["LoginData"];
    // Set before cb runs, so start-up code that continues from cb can already read it.
    LoginData = login->IsValid() ? login : JToken::Create(nullptr);
    cb();
}

void NativeModule::OnConfigUpdate(JPtr<JObject> config) {
    if (host_) host_->Config->UpdateThirdConfig(config);
}

// ---------------------------------------------------------------- the bridge

NativeObject NativeModule::Ins() {
    // Bootstrap, run until it succeeds once. The launcher loads the device code and names the
    // bridge class, that class names its own "ins" method, and calling this method gives the
    // instance. nativeClass_ must be set before getFunc, which asks that class. If a step throws,
    // ins_ stays null and the next call starts again from the top.
    if (ins_) return ins_;
    const std::string launcher = std::string(kPackageName) + ".AppActivity";
    peer_->CallStatic(launcher, "loadAll", {});
    nativeClass_ = StringOf(peer_->CallStatic(launcher, "getV", {std::int32_t{2}}));
    NativeValue made = peer_->CallStatic(nativeClass_, getFunc("ins"), {});
    // A result that is not an object leaves ins_ null, which the check below turns into an
    // exception.
    if (const auto* object = std::get_if<NativeObject>(&made)) ins_ = *object;
    if (!ins_) throw NativeException("NativeFunc ins gave no instance");
    return ins_;
}

// For "login" the table gives 11, the device is asked getFunc(11), and its reply is the method
// name to call. Needs nativeClass_, so Ins must have got at least as far as naming the class.
std::string NativeModule::getFunc(std::string_view name) {
    const auto& ids = NativeFuncIds();
    auto found = ids.find(name);
    if (found == ids.end())
        throw NativeException("NativeFunc " + std::string(name) + " not found in dict");
    std::string method = StringOf(peer_->CallStatic(nativeClass_, "getFunc", {found->second}));
    if (method.empty()) throw NativeException("NativeFunc " + std::string(name) + " not found");
    return method;
}

NativeValue NativeModule::CallFunc(std::string_view name, const NativeArgs& args) {
    // A statement of its own, because the order in which call arguments are evaluated is
    // unspecified and getFunc needs the class name that Ins sets. The caller's args are already
    // built by now, so callbacks in them are registered before the device sees their ids.
    NativeObject target = Ins();
    return peer_->Call(target, getFunc(name), args);
}

std::string NativeModule::CallString(std::string_view name) {
    return StringOf(CallFunc(name));
}

// ---------------------------------------------------------------- device facts

std::string NativeModule::GetChannelName() {
    return CallString("getChannelName");
}

std::string NativeModule::GetPkgType() {
    return CallString("getPkgType");
}

// Looks in memory, then in the preference, then asks the device, and stores what it finds so that
// later runs keep the same id. If even the platform gives nothing, deviceId_ stays empty and the
// next call goes through the search again.
std::string NativeModule::GetDeviceID() {
    if (!deviceId_.empty()) return deviceId_;
    std::string stored = yondo::PlayerPrefsAES::GetString(kUdidKey);
    if (!stored.empty()) return deviceId_ = stored;
    std::string id;
    for (char c : CallString("getDeviceID"))
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') id += c;
    // An all-zero id would be shared by many devices, so it is treated like an empty one and
    // replaced by the platform's id.
    if (id.empty() || id == kZeroDeviceId) {
        id =
            host_ ? host_->GetEngine().GetApplication().GetDeviceUniqueIdentifier() : std::string();
    }
    yondo::PlayerPrefsAES::SetString(kUdidKey, id);
    return deviceId_ = id;
}

JPtr<JObject> NativeModule::GetDeviceInfo() {
    return JObject::OptParse(CallString("getDeviceInfo"));
}

// ---------------------------------------------------------------- account and store

void NativeModule::Login(const JPtr<JObject>& ext, NativeCallback cb) {
    // The text comes first and the callback id second, an order SimulatedStore::Read also expects
    // for store calls. An empty cb goes out as -1.
    CallFunc("login", {JsonText(ext), Wrap(std::move(cb))});
}

void NativeModule::Logout() {
    CallFunc("logout");
}

void NativeModule::Order(const JPtr<JObject>& info, NativeCallback cb) {
    CallFunc("order", {JsonText(info), Wrap(std::move(cb))});
}

void NativeModule::Restore(const JPtr<JObject>& info, NativeCallback cb) {
    CallFunc("restore", {JsonText(info), Wrap(std::move(cb))});
}

void NativeModule::CheckSubscription(const JPtr<JObject>& info, NativeCallback cb) {
    CallFunc("checkSubscription", {JsonText(info), Wrap(std::move(cb))});
}

void NativeModule::UpdatePrice(const JPtr<JObject>& info) {
    CallFunc("updatePrice", {JsonText(info)});
}

void NativeModule::OpenUserCenter() {
    CallFunc("openUserCenter");
}

// ---------------------------------------------------------------- application

void NativeModule::Quit() {
    CallFunc("quit");
}

void NativeModule::Home() {
    CallFunc("home");
}

void NativeModule::Review() {
    CallFunc("review");
}

void NativeModule::MoreGame() {
    CallFunc("moreGame");
}

void NativeModule::OpenNativeView(std::string_view url) {
    // The host may be absent or gone, so it is checked before its configuration; without it the
    // page opens on the device.
    if (host_ && host_->Config && host_->Config->TVMode) {
        // A TV has no browser to speak of: the address goes to a phone instead.
        if (ShowUrlForPhone)
            ShowUrlForPhone(url);
        else
            engine::Log::Info(kTag, "open on a phone: " + std::string(url));
        return;
    }
    CallFunc("openWebView", {std::string(url)});
}

void NativeModule::Share(std::string_view text, std::string_view imagePath, std::string_view url) {
    CallFunc("share", {std::string(text), std::string(imagePath), std::string(url)});
}

void NativeModule::Vibrator(std::int32_t duration, std::int32_t amplitude) {
    CallFunc("vibrator", {duration, amplitude});
}

void NativeModule::LocalNotification(std::string_view title, std::string_view message,
                                     std::int64_t time, bool isRepeatDay) {
    // The C++ type of an argument picks its NativeValue alternative and so the type the device's
    // method receives: time must stay 64 bits wide to arrive as a long, and isRepeatDay a bool to
    // arrive as a boolean.
    CallFunc("localNotification", {std::string(title), std::string(message), time, isRepeatDay});
}

void NativeModule::CleanNotification() {
    CallFunc("cleanNotification");
}

void NativeModule::CameraScan(NativeCallback cb) {
    CallFunc("cameraScan", {Wrap(std::move(cb))});
}

void NativeModule::SavePhoto(NativeCallback cb, std::string_view fileName, NativeBytes image) {
    // Here the callback id is the first argument, unlike the other calls that take a callback and
    // further values. The image bytes are moved into the list to spare a copy.
    CallFunc("savePhoto", {Wrap(std::move(cb)), std::string(fileName), std::move(image)});
}

void NativeModule::ConnectSNS(std::string_view snsName, NativeCallback cb) {
    CallFunc("connectSNS", {std::string(snsName), Wrap(std::move(cb))});
}

void NativeModule::CheckCloudArchive(std::string_view fileName, NativeCallback cb) {
    CallFunc("checkCloudArchive", {std::string(fileName), Wrap(std::move(cb))});
}

void NativeModule::UploadCloudArchive(std::string_view fileName, NativeCallback cb) {
    CallFunc("uploadCloudArchive", {std::string(fileName), Wrap(std::move(cb))});
}

void NativeModule::DownloadCloudArchive(std::string_view fileName, NativeCallback cb) {
    CallFunc("downloadCloudArchive", {std::string(fileName), Wrap(std::move(cb))});
}

// ---------------------------------------------------------------- analytics

void NativeModule::ReportEvent(std::string_view actionId, const JPtr<JObject>& parameters) {
    NativeParams params;
    if (parameters) {
        // An upper bound, since left-out members take no place.
        params.reserve(parameters->Members().size());
        for (const auto& member : parameters->Members()) {
            const JPtr<JToken>& value = member.value;
            if (value->Is(yondo::JType::String)) {
                params.push_back({std::string(member.key), value->ToString(), false});
            } else if (value->Is(yondo::JType::Number)) {
                // The device makes a Double from this text; numbers print with ".".
                params.push_back({std::string(member.key), value->ToString(), true});
            } else {
                // Drops this member alone; the rest of the event still goes out.
                engine::Log::Warning(kTag, "reportEvent " + std::string(actionId) + ": " +
                                               std::string(member.key) +
                                               " is neither text nor a number");
            }
        }
    }
    CallFunc("reportEvent", {std::string(actionId), std::move(params)});
}

// Unlike an answer from the device, cb runs before this method returns, so the caller must be
// ready for it by then.
void NativeModule::RequestTracking(const NativeCallback& cb) {
    if (!cb) return;
    JPtr<JObject> status = JObject::New();
    status->Set("Status", true);
    cb(status);
}

// ---------------------------------------------------------------- adverts

void NativeModule::InitAds() {
    CallFunc("initAds");
}

void NativeModule::UpdateAdsConfig(const JPtr<JObject>& info) {
    CallFunc("updateAdsConfig", {JsonText(info)});
}

// Answered directly by the return value, without a callback. A result that is not a boolean counts
// as not ready.
bool NativeModule::IsVideoAdsReady(std::string_view placement) {
    NativeValue ready = CallFunc("isVideoAdsReady", {std::string(placement)});
    const bool* answer = std::get_if<bool>(&ready);
    return answer && *answer;
}

void NativeModule::ShowVideoAds(std::string_view placement, NativeCallback start,
                                NativeCallback finish) {
    // The two callbacks get separate ids, start before finish, because a braced list is evaluated
    // from left to right: if the last id was 6, start is 7 and finish is 8. An answer to one
    // leaves the other waiting.
    CallFunc("showVideoAds",
             {std::string(placement), Wrap(std::move(start)), Wrap(std::move(finish))});
}

void NativeModule::ShowInterAds(std::string_view placement, NativeCallback start,
                                NativeCallback finish) {
    CallFunc("showInterAds",
             {std::string(placement), Wrap(std::move(start)), Wrap(std::move(finish))});
}

void NativeModule::ShowBannerAds(std::string_view placement) {
    CallFunc("showBannerAds", {std::string(placement)});
}

void NativeModule::HideBannerAds() {
    CallFunc("hideBannerAds");
}

void NativeModule::ShowNativeAds(std::string_view placement, std::string_view info) {
    CallFunc("showNativeAds", {std::string(placement), std::string(info)});
}

void NativeModule::HideNativeAds() {
    CallFunc("hideNativeAds");
}

void NativeModule::ShowFloatAds(std::string_view placement, std::string_view info) {
    CallFunc("showFloatAds", {std::string(placement), std::string(info)});
}

void NativeModule::HideFloatAds() {
    CallFunc("hideFloatAds");
}

void NativeModule::ShowBoxAds(std::string_view placement, std::string_view info) {
    CallFunc("showBoxAds", {std::string(placement), std::string(info)});
}

void NativeModule::HideBoxAds() {
    CallFunc("hideBoxAds");
}

std::string NativeModule::RectText(float left, float top, float width, float height) {
    return yondo::FormatFloat(left) + "|" + yondo::FormatFloat(top) + "|" +
           yondo::FormatFloat(width) + "|" + yondo::FormatFloat(height);
}

// ---------------------------------------------------------------- leaderboards

void NativeModule::InitLeaderboard() {
    CallFunc("initLeaderboard");
}

void NativeModule::ShowLeaderboard(std::string_view id) {
    CallFunc("showLeaderboard", {std::string(id)});
}

// The score travels as the caller's text; no number is parsed or formatted here.
void NativeModule::ReportLeaderboard(std::string_view id, std::string_view score) {
    CallFunc("reportLeaderboard", {std::string(id), std::string(score)});
}

// ---------------------------------------------------------------- events

void NativeModule::RegisterEvent(std::string_view evt, NativeCallback cb) {
    nativeDelegate_->RegisterEvent(evt, std::move(cb));
}

// Handlers are matched by equality, so pass a delegate equal to the one registered.
void NativeModule::RemoveEvent(std::string_view evt, const NativeCallback& cb) {
    nativeDelegate_->RemoveEvent(evt, cb);
}

}  // namespace game
