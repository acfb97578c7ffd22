/*
 * Holds the fixed table that turns a function name into the number sent to the device.
 */
#include "platform/NativeFuncs.h"

namespace game {

const std::map<std::string, std::int32_t, std::less<>>& NativeFuncIds() {
    // Built on the first call and shared from then on; the language makes that first construction
    // thread-safe. The transparent std::less<> lets NativeModule::getFunc look up a string_view
    // without making a std::string first. The numbers are a contract with the device side, which
    // answers them with method names, so renumbering an entry would make its name resolve to a
    // different method, for example "login" if 11 were given to "logout".
    static const std::map<std::string, std::int32_t, std::less<>> ids = {
        {"ins", 0},
        {"setCallback", 1},
        {"reportEvent", 2},
        {"getChannelName", 3},
        {"getPkgType", 4},
        {"getDeviceID", 5},
        {"getDeviceInfo", 6},
        {"init", 10},
        {"login", 11},
        {"logout", 12},
        {"order", 13},
        {"restore", 14},
        {"openUserCenter", 15},
        {"quit", 16},
        {"openWebView", 17},
        {"review", 18},
        {"moreGame", 19},
        {"initAds", 20},
        {"isVideoAdsReady", 21},
        {"showVideoAds", 22},
        {"showInterAds", 23},
        {"showBannerAds", 24},
        {"hideBannerAds", 25},
        {"showNativeAds", 26},
        {"hideNativeAds", 27},
        {"showFloatAds", 28},
        {"hideFloatAds", 29},
        {"initLeaderboard", 30},
        {"showLeaderboard", 31},
        {"reportLeaderboard", 32},
        {"share", 33},
        {"vibrator", 34},
        {"connectSNS", 35},
        {"localNotification", 36},
        {"cleanNotification", 37},
        {"updatePrice", 38},
        {"home", 39},
        {"checkSubscription", 40},
        {"showBoxAds", 41},
        {"hideBoxAds", 42},
        {"cameraScan", 43},
        {"savePhoto", 44},
        {"checkCloudArchive", 45},
        {"uploadCloudArchive", 46},
        {"downloadCloudArchive", 47},
        {"updateAdsConfig", 48},
    };
    return ids;
}

}  // namespace game
