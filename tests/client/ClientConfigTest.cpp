/*
 * Checks how ClientConfig fills its fields from two kinds of source. The encrypted package text
 * gives the asset fields, while the native, server and third layers are merged over time and
 * refresh the other fields after each update. Tests feed small JSON objects into a fresh config
 * and compare the fields, the indexer and the change event. Several tests run a table of cases,
 * streaming the inputs into the failure message so that the failing row can be found.
 */
#include "client/ClientConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "framework/security/DESUtil.h"

namespace {

using game::ClientConfig;
using yondo::JObject;
using yondo::JPtr;

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadAsset(const char* name) {
    std::ifstream in(std::string(TUBESORT_ASSET_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

JPtr<JObject> Obj(const char* json) {
    return JObject::Parse(json);
}

TEST(ClientConfigTest, PackagedAssetMatchesItsSource) {
    // The build packs assets/ClientConfig.json; the client must read back the same facts.
    ClientConfig config;
    config.SetFromPackage(ReadAsset("ClientConfig.txt"));
    JPtr<JObject> source = JObject::Parse(ReadAsset("ClientConfig.json"));
    ASSERT_TRUE(source);
    EXPECT_EQ(config.Version, source["Version"]->AsString());
    EXPECT_EQ(config.VersionCode, source["VersionCode"]->AsInt());
    EXPECT_EQ(config.TVMode, source["TVMode"]->AsBool());
    EXPECT_EQ(config.Log, source["Log"]->AsBool());
    EXPECT_EQ(config.PellarAppID, source["PellarAppID"]->AsString());
    EXPECT_EQ(config.SupportIAP, source["SupportIAP"]->AsBool());
    EXPECT_EQ(config.ShareURL, source["share_url"]->AsString());
    EXPECT_EQ(config.Terms_URL, source["Terms_URL"]->AsString());
    EXPECT_EQ(config.Privevy_URL, source["Privevy_URL"]->AsString());
}

TEST(ClientConfigTest, UnreadablePackageLeavesAssetFieldsAbsent) {
    engine::LogCapture log;
    // The third and fourth texts decrypt well but hold no usable object: one is an array, the
    // other is JSON cut short.
    const std::string cases[] = {
        "",
        "not base64 !!",
        *yondo::DESUtil::DefaultEncrypt("[1,2]"),
        *yondo::DESUtil::DefaultEncrypt("{\"Version\":"),
        // Encrypted under another key: decrypts to garbage or fails the padding.
        *yondo::DESUtil::Encrypt("{\"Version\":\"9\"}", "otherkey", "otherivv"),
    };
    for (const std::string& text : cases) {
        ClientConfig config;
        // These preset values show that a failed read resets the asset fields, TVMode to false and
        // VersionCode to 0, instead of leaving what was there before.
        config.TVMode = true;
        config.VersionCode = 7;
        config.SetFromPackage(text);
        EXPECT_EQ(config.Version, "") << text;
        EXPECT_EQ(config.VersionCode, 0) << text;
        EXPECT_FALSE(config.TVMode) << text;
        EXPECT_EQ(config.PellarAppID, "") << text;
        EXPECT_FALSE(config.SupportIAP) << text;
    }
}

TEST(ClientConfigTest, LookupPrefersThirdThenServerThenNative) {
    struct Case {
        const char* native;
        const char* server;
        const char* third;
        int expected;
    };
    // The highest layer with a non-null value wins. With native 1, server 2 and third null the
    // result is 2, because a null counts as absent; with server null as well it falls back to 1.
    const Case cases[] = {
        {"{}", "{}", "{}", 45},  // no layer: the field keeps its default
        {"{\"game_rev_gift\":1}", "{}", "{}", 1},
        {"{\"game_rev_gift\":1}", "{\"game_rev_gift\":2}", "{}", 2},
        {"{\"game_rev_gift\":1}", "{\"game_rev_gift\":2}", "{\"game_rev_gift\":3}", 3},
        {"{\"game_rev_gift\":1}", "{\"game_rev_gift\":2}", "{\"game_rev_gift\":null}", 2},
        {"{\"game_rev_gift\":1}", "{\"game_rev_gift\":null}", "{\"game_rev_gift\":null}", 1},
        {"{}", "{}", "{\"game_rev_gift\":\"60\"}", 60},    // lenient: numeric text
        {"{}", "{}", "{\"game_rev_gift\":\"soon\"}", 45},  // wrong kind keeps the value
    };
    for (const Case& c : cases) {
        ClientConfig config;
        config.UpdateNativeConfig(Obj(c.native));
        config.UpdateServerConfig(Obj(c.server));
        config.UpdateThirdConfig(Obj(c.third));
        EXPECT_EQ(config.game_rev_gift, c.expected) << c.native << c.server << c.third;
        // The indexer is also called when no layer holds the key, and OptInt then gives its
        // argument. 45 is the field's default too, so both routes must agree in every row.
        EXPECT_EQ(config["game_rev_gift"]->OptInt(45), c.expected);
    }
}

TEST(ClientConfigTest, LayersMergeDeeplyAndKeepEarlierKeys) {
    ClientConfig config;
    config.UpdateNativeConfig(Obj("{\"IAPPrice\":{\"coins_1\":\"$1\"},\"rate_open\":4}"));
    // The second native update adds vip beside coins_1 and does not mention rate_open. Replacing
    // the whole layer, or the whole IAPPrice object, would lose earlier values.
    config.UpdateNativeConfig(Obj("{\"IAPPrice\":{\"vip\":\"$5\"}}"));
    EXPECT_EQ(config["IAPPrice"]->ToString(), "{\"coins_1\":\"$1\",\"vip\":\"$5\"}");
    EXPECT_EQ(config.rate_open, 4);
}

TEST(ClientConfigTest, SupportCashFollowsLanguage) {
    struct Case {
        bool paypal;
        bool hongBao;
        const char* language;
        bool cash;
    };
    // Cash needs IsShowPaypal in a language other than zh, or IsShowHongBao in zh. So both flags
    // together give true in either language, Paypal alone gives false in zh, and zht counts as a
    // language other than zh.
    const Case cases[] = {
        {true, false, "en", true},  {true, true, "en", true},    {true, false, "zht", true},
        {true, false, "zh", false}, {true, true, "zh", true},    {false, true, "zh", true},
        {false, true, "en", false}, {false, false, "zh", false}, {false, false, "en", false},
    };
    for (const Case& c : cases) {
        ClientConfig config;
        config.SetLanguage(c.language);
        JPtr<JObject> layer = JObject::New();
        layer->Set("IsShowPaypal", yondo::JToken::Create(c.paypal));
        layer->Set("IsShowHongBao", yondo::JToken::Create(c.hongBao));
        config.UpdateServerConfig(layer);
        EXPECT_EQ(config.SupportCash, c.cash) << c.paypal << c.hongBao << c.language;
    }
}

TEST(ClientConfigTest, AdHideTimeIsClearedWhenNoLayerHoldsAnArray) {
    ClientConfig config;
    config.UpdateNativeConfig(Obj("{\"AdHideTime\":[[1,2]]}"));
    ASSERT_TRUE(config.AdHideTime);
    EXPECT_EQ(config.AdHideTime->ToString(), "[[1,2]]");
    // A later layer that replaces it with something else clears the field, unlike
    // every other key, which would keep its value.
    config.UpdateThirdConfig(Obj("{\"AdHideTime\":\"off\",\"is_time\":\"off\"}"));
    EXPECT_FALSE(config.AdHideTime);
    // The text off cannot be read as a number, so is_time stays at its default of 120.
    EXPECT_EQ(config.is_time, 120);
}

TEST(ClientConfigTest, EveryUpdateRaisesOnChangeEvenWithoutAnObject) {
    ClientConfig config;
    int changes = 0;
    int seenRate = 0;
    config.OnChange.Add(game::Delegate<void()>::Keyed(&changes, 0, [&] {
        ++changes;
        seenRate = config.rate_open;
    }));
    config.UpdateServerConfig(Obj("{\"rate_open\":3}"));
    EXPECT_EQ(seenRate, 3);  // the fields are fresh when subscribers run
    // A null layer changes no field but still raises the event: one real update and two empty ones
    // make 3 changes, with rate_open still 3.
    config.UpdateNativeConfig(nullptr);
    config.UpdateThirdConfig(nullptr);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(config.rate_open, 3);
}

TEST(ClientConfigTest, ReviewLevelRule) {
    struct Case {
        int rateOpen;
        int level;
        bool allowed;
    };
    // The cases fit a divisibility rule: rate 0 allows no level, otherwise the level must be a
    // multiple of the rate. 20 % 10 and 9 % 3 are 0, so they pass; 5 % 10 is 5, so it does not. A
    // rate of -1 divides every level.
    const Case cases[] = {
        {0, 0, false},  {0, 10, false}, {-1, 1, true}, {-1, 7, true}, {10, 10, true},
        {10, 5, false}, {10, 20, true}, {3, 1, false}, {3, 9, true},
    };
    for (const Case& c : cases) {
        ClientConfig config;
        config.rate_open = c.rateOpen;
        EXPECT_EQ(config.IsReviewLevel(c.level), c.allowed) << c.rateOpen << " " << c.level;
    }
}

TEST(ClientConfigTest, UpdateLeavesFixedAndAssetFieldsAlone) {
    ClientConfig config;
    config.Set(Obj("{\"Version\":\"1.2\",\"TVMode\":true}"));
    config.UpdateThirdConfig(
        Obj("{\"Version\":\"9\",\"TVMode\":false,\"New_Pack_Open\":1,\"SupportIAP\":true,"
            "\"share_url\":\"https://a.example\",\"Privevy_URL\":\"p\",\"Terms_URL\":\"t\"}"));
    // The layer carries other values for Version, TVMode and New_Pack_Open, yet the first two keep
    // what Set gave them and New_Pack_Open stays at 9. The fields checked after these do follow
    // the layer.
    EXPECT_EQ(config.Version, "1.2");
    EXPECT_TRUE(config.TVMode);
    EXPECT_EQ(config.New_Pack_Open, 9);
    EXPECT_TRUE(config.SupportIAP);
    EXPECT_EQ(config.ShareURL, "https://a.example");
    EXPECT_EQ(config.Privevy_URL, "p");
    EXPECT_EQ(config.Terms_URL, "t");
    // Comparing the whole text pins the member order too, and shows that Version and the three
    // address fields are left out although they are set.
    EXPECT_EQ(config.ToJson()->ToString(),
              "{\"TVMode\":true,\"Log\":false,\"ShowFPS\":false,\"PellarAppID\":\"\","
              "\"SupportIAP\":true}");
}

}  // namespace
