#include "client/StartupEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "engine/driver/Driver.h"
#include "framework/json/JCollection.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedDict.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"

namespace {

using yondo::LanguageEnum;

// The "Menu" entry with the shipped resources: the stored language is set before the
// host exists, its dictionaries are loaded, and the configuration knows it before any
// layer update (cash offers depend on it: red packets in zh, PayPal elsewhere).
TEST(StartupEntryTest, LanguageIsChosenBeforeTheHostAndReachesTheConfiguration) {
    struct Case {
        const char* stored;
        LanguageEnum language;
        const char* levelText;
        const char* layer;
        bool supportCash;
    };
    const Case cases[] = {
        {"zh", LanguageEnum::zh, "关卡", R"({"IsShowHongBao": true})", true},
        {"zh", LanguageEnum::zh, "关卡", R"({"IsShowPaypal": true})", false},
        {"zht", LanguageEnum::zht, "關卡", R"({"IsShowHongBao": true})", false},
        {"zht", LanguageEnum::zht, "關卡", R"({"IsShowPaypal": true})", true},
        {"en", LanguageEnum::en, "Level", R"({"IsShowPaypal": true})", true},
    };
    for (const Case& c : cases) {
        engine::Driver driver;
        game::StartupEntry::RegisterMenuScene(driver.GetEngine(), [](game::Client&) {});
        yondo::PlayerPrefsAES::SetString(yondo::LanguageChoice::kPreferenceKey, c.stored);
        driver.LoadScene("Menu");
        driver.Step(2);
        EXPECT_EQ(yondo::Localization::GetLanguage(), c.language) << c.stored;
        EXPECT_EQ(yondo::LocalizedUtil::T("GameBoard_Level"), c.levelText) << c.stored;
        engine::Ref<game::Client> host = game::Client::Ins();
        ASSERT_TRUE(host);
        host->Config->UpdateNativeConfig(yondo::JObject::Parse(c.layer));
        EXPECT_EQ(host->Config->SupportCash, c.supportCash) << c.stored << " " << c.layer;
    }
    yondo::Localization::SetLanguage(LanguageEnum::unkonwn);
    yondo::LocalizedDict::Ins().UnLoad();
}

}  // namespace
