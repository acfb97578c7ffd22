#pragma once
// The game's one door to the device side of the application: adverts, store
// purchases, login, analytics, notifications, sharing, web pages, scanning,
// vibration and quitting. Calls go out as method calls on one bridge object of the
// device; answers come back as JSON text, to a callback given with the call (one
// frame after the answer reaches the main loop) or as a named event (on that frame).
//
// The device's method names are never written here: each function has an id
// (NativeFuncIds), and the device is asked for the name ("getFunc") before every
// call. An unknown function or a name the device does not give throws a
// NativeException ("NativeFunc <name> not found in dict" / "... not found") and
// the call does not happen.
//
// The device is the desktop device (DesktopDevice) unless one is handed in. The
// bridge object, its class and the listener live as long as the module. Start-up
// (Init) finishes only when the device answers "init". Nothing is saved.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/BaseModule.h"
#include "engine/core/Ref.h"
#include "platform/NativeDelegate.h"
#include "platform/NativePeer.h"

namespace game {

class AndroidDelegate;

class NativeModule : public BaseModule {
public:
    // The application's package; the device's launcher class is this + ".AppActivity".
    static constexpr const char* kPackageName = "com.tubesort.game";
    // The device id the device side gives when it has none.
    static constexpr const char* kZeroDeviceId = "00000000-0000-0000-0000-000000000000";

    // On the desktop device.
    NativeModule();
    explicit NativeModule(std::unique_ptr<NativePeer> peer);
    ~NativeModule() override;

    void OnAdded(Client& host) override;
    // Registers the "Config.Update" handler, hands the device the listener
    // ("setCallback") and calls "init"; `cb` runs when the device answers it.
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;

    // Device facts
    std::string GetChannelName();
    std::string GetPkgType();
    // Cached, else the encrypted preference "UDID", else the device's id without
    // blanks (the platform's id when that is empty or all zeros), kept in "UDID".
    std::string GetDeviceID();
    // The device's description; an empty object when its text is not an object.
    JPtr<JObject> GetDeviceInfo();

    // Account and store
    void Login(const JPtr<JObject>& ext, NativeCallback cb);
    void Logout();
    void Order(const JPtr<JObject>& info, NativeCallback cb);
    void Restore(const JPtr<JObject>& info, NativeCallback cb);
    void CheckSubscription(const JPtr<JObject>& info, NativeCallback cb);
    // `info`: store id to product type number.
    void UpdatePrice(const JPtr<JObject>& info);
    void OpenUserCenter();

    // Application
    void Quit();
    void Home();
    void Review();
    void MoreGame();
    // In TV mode the page is not opened here but shown for a phone (ShowUrlForPhone).
    void OpenNativeView(std::string_view url);
    void Share(std::string_view text, std::string_view imagePath, std::string_view url);
    void Vibrator(std::int32_t duration, std::int32_t amplitude);
    void LocalNotification(std::string_view title, std::string_view message, std::int64_t time,
                           bool isRepeatDay);
    void CleanNotification();
    void CameraScan(NativeCallback cb);
    void SavePhoto(NativeCallback cb, std::string_view fileName, NativeBytes image);
    void ConnectSNS(std::string_view snsName, NativeCallback cb);
    void CheckCloudArchive(std::string_view fileName, NativeCallback cb);
    void UploadCloudArchive(std::string_view fileName, NativeCallback cb);
    void DownloadCloudArchive(std::string_view fileName, NativeCallback cb);

    // Analytics: `parameters` values are texts or numbers (numbers go as their
    // decimal text with "."); any other value is left out with a warning.
    void ReportEvent(std::string_view actionId, const JPtr<JObject>& parameters);
    // Never crosses the bridge: `cb`, if given, is called at once with {"Status":true}.
    void RequestTracking(const NativeCallback& cb);

    // Adverts
    void InitAds();
    void UpdateAdsConfig(const JPtr<JObject>& info);
    bool IsVideoAdsReady(std::string_view placement);
    void ShowVideoAds(std::string_view placement, NativeCallback start, NativeCallback finish);
    void ShowInterAds(std::string_view placement, NativeCallback start, NativeCallback finish);
    void ShowBannerAds(std::string_view placement);
    void HideBannerAds();
    // `info` is a rectangle text (RectText).
    void ShowNativeAds(std::string_view placement, std::string_view info);
    void HideNativeAds();
    void ShowFloatAds(std::string_view placement, std::string_view info);
    void HideFloatAds();
    void ShowBoxAds(std::string_view placement, std::string_view info);
    void HideBoxAds();
    // "left|top|width|height" in fractions of the screen from its top-left corner,
    // written with "." whatever the language.
    static std::string RectText(float left, float top, float width, float height);

    // Leaderboards
    void InitLeaderboard();
    void ShowLeaderboard(std::string_view id);
    void ReportLeaderboard(std::string_view id, std::string_view score);

    // Events
    void RegisterEvent(std::string_view evt, NativeCallback cb);
    void RemoveEvent(std::string_view evt, const NativeCallback& cb);

    // The device's method name for the function `name`, asked anew each time; throws
    // NativeException when the table has no such function or the device no name.
    std::string getFunc(std::string_view name);

    // The device side the bridge talks to (the desktop device unless one was
    // handed in); null before the module is added to a host.
    NativePeer* GetPeer() const { return peer_.get(); }
    // The registry; exists from construction.
    NativeDelegate& nativeDelegate() { return *nativeDelegate_; }
    // "LoginData" of the device's "init" answer (JSON null when it gave none), for
    // the login module.
    yondo::JPtr<yondo::JToken> LoginData;
    // Shows a page's address for a phone in TV mode; logged when unset.
    std::function<void(std::string_view url)> ShowUrlForPhone;

private:
    // The bridge instance, made on first use (bootstrap).
    NativeObject Ins();
    // Resolves `name` and calls it on the bridge instance.
    NativeValue CallFunc(std::string_view name, const NativeArgs& args = {});
    std::string CallString(std::string_view name);
    std::int32_t Wrap(NativeCallback cb) { return nativeDelegate_->WrapCallback(std::move(cb)); }
    void OnInitAnswer(std::function<void()> cb, JPtr<JObject> answer);
    void OnConfigUpdate(JPtr<JObject> config);

    std::unique_ptr<NativePeer> peer_;
    std::shared_ptr<NativeDelegate> nativeDelegate_;
    std::shared_ptr<AndroidDelegate> listener_;
    engine::Ref<Client> host_;
    NativeObject ins_;
    std::string nativeClass_;
    std::string deviceId_;
};

}  // namespace game
