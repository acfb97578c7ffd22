#pragma once
// Names shared between modules: native event names and preference keys.

namespace game {

struct Defines {
    // Encrypted-preferences key of the cached device id.
    static constexpr const char* SettingUDID = "UDID";
    // Native events.
    static constexpr const char* LogoutEvent = "User.Logout";
    static constexpr const char* IAPUpdateEvent = "IAP.Update";
    static constexpr const char* IAPResultEvent = "IAP.Result";
    static constexpr const char* ConfigUpdateEvent = "Config.Update";
};

}  // namespace game
