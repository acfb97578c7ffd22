// The in-house advert source against a fake platform: how answers read, what is
// asked, where pictures go, and when the advert is hidden.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "FakeTransport.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/render/Graphics.h"
#include "framework/json/Json.h"
#include "platform/AdShowTime.h"
#include "platform/TolmoAds.h"

namespace platform_test {
namespace {

using game::HttpResponse;
using game::TolmoAds;

// Drives the advert source from its answer parser up to whole requests, then checks the curl
// transport and the hide window separately. In the source tests, a fake transport holds a scripted
// answer for an address, a request goes out through TolmoAds, and the test steps the driver until
// the callback has run. The source borrows the driver's main loop queue and sprites, so it has to
// go before the driver does. The transport lives as long as the test, so its list of requests
// spans several fetches and even several sources.
constexpr const char* kBase = "https://ads.test";

// The first bytes of a PNG of `w` x `h` pixels: all the game reads before showing it.
std::string PngHead(unsigned w, unsigned h) {
    // The length is given because the literal holds zero bytes: 8 signature bytes, 4 of chunk
    // length and 4 of chunk name make 16. Without it the string would end at the first zero.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores its sizes with the high byte first, so a width of 64 becomes 00 00 00 40.
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    // Bit depth 8 and colour type 6, then three zero bytes, complete the 13 bytes that the chunk
    // length 0x0d announces. No checksum or pixel data follows.
    return png + std::string("\x08\x06\0\0\0", 5);
}

// [SECTION] answers

struct AnswerCase {
    const char* name;
    HttpResponse response;
    bool ok;
    // An empty text here is not the same as nullopt: it demands that the error be exactly empty.
    std::optional<std::string> error;  // nullopt: any non-empty text
};

class ReadAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ReadAnswer, FollowsTheCodeAndNamesEveryFailure) {
    const AnswerCase& c = GetParam();
    engine::LogCapture log;
    const game::TolmoAnswer answer = TolmoAds::ReadAnswer(c.response);
    EXPECT_EQ(answer.ok, c.ok);
    if (c.ok) {
        // The assertion ends the test when there is no data, so the next line cannot dereference
        // null.
        ASSERT_TRUE(answer.data);
        EXPECT_EQ((*answer.data)["id"]->OptInt(0), 7);
    } else if (c.error) {
        EXPECT_EQ(answer.error, *c.error);
    } else {
        EXPECT_FALSE(answer.error.empty());
    }
}

// The `{}` that ends the success rows is nullopt and is not looked at, since `ok` is tested first.
// "NoCode" expects an empty error because its answer has no msg to pass on, while "Broken" leaves
// the parser's wording open.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReadAnswer,
    ::testing::Values(
        AnswerCase{"Success", {true, 200, R"({"code":1,"data":{"id":7}})", ""}, true, {}},
        AnswerCase{"CodeAsText", {true, 200, R"({"code":"1","data":{"id":7}})", ""}, true, {}},
        AnswerCase{"OtherCode",
                   {true, 200, R"({"code":0,"msg":"no advert today"})", ""},
                   false,
                   "no advert today"},
        AnswerCase{"NoCode", {true, 200, R"({"data":{"id":7}})", ""}, false, ""},
        AnswerCase{"Array", {true, 200, "[1,2]", ""}, false, "返回值为空"},
        AnswerCase{"Empty", {true, 200, "", ""}, false, "返回值为空"},
        AnswerCase{"Broken", {true, 200, R"({"code":1,)", ""}, false, std::nullopt},
        AnswerCase{"TransferFailed", {false, 0, "", "timed out"}, false, "timed out"},
        AnswerCase{"ServerError", {false, 502, "", "HTTP 502"}, false, "HTTP 502"}),
    [](const auto& info) { return std::string(info.param.name); });

// [SECTION] the source over its worker

class TolmoSource : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a data
        // directory.
        ASSERT_FALSE(root_.Path().empty());
        engine::DriverOptions options;
        options.dataDir = root_.Path();
        driver_ = std::make_unique<engine::Driver>(std::move(options));
    }
    void TearDown() override {
        // The source holds raw pointers to the driver's queue and sprites, so it is released while
        // those still exist.
        ads_.reset();
        driver_.reset();
    }

    // Builds a source on the shared transport, replacing the one before it. The app and device ids
    // contain a space and an ampersand on purpose, so that a missing form encoding would show in
    // the request.
    void Make(const std::string& base = kBase) {
        TolmoAds::Setup setup;
        setup.baseUrl = base;
        setup.appId = [] { return std::string("app 1"); };
        setup.deviceId = [] { return std::string("dev&1"); };
        setup.transport = transport_;
        setup.mainLoop = &driver_->GetEngine().GetMainThreadQueue();
        setup.sprites = &driver_->GetEngine().GetGraphics().GetSprites();
        // Tips are collected instead of shown, so a test can compare their texts and their number.
        setup.showTip = [this](const std::string& text) { tips_.push_back(text); };
        ads_ = std::make_shared<TolmoAds>(std::move(setup));
    }
    bool WaitFor(const std::function<bool()>& done) {
        return platform_test::WaitFor(*driver_, done);
    }
    // Fetches an advert and waits for the answer; the advert, or null.
    std::shared_ptr<game::TolmoAdInfo> Fetch(std::string* error = nullptr) {
        bool done = false;
        std::shared_ptr<game::TolmoAdInfo> got;
        // The callback must report success exactly when it hands over an advert; this is checked
        // on each fetch, so the tests need only look at the pointer returned.
        ads_->GetAd([&](bool ok, std::shared_ptr<game::TolmoAdInfo> info, const std::string& e) {
            done = true;
            EXPECT_EQ(ok, info != nullptr);
            got = info;
            if (error) *error = e;
        });
        EXPECT_TRUE(WaitFor([&] { return done; }));
        return got;
    }
    // Wraps `data` in a success answer. It is pasted in as raw JSON, so a test can also pass
    // something that is not an object, such as a quoted string.
    void Advert(const std::string& data) {
        transport_->Answer(std::string(kBase) + "/api/Adv/get_adv",
                           R"({"code":1,"data":)" + data + "}");
    }

    // Declared first and so destroyed last: the directory outlives the driver that was given its
    // path.
    tubesort_test::TempDir root_{"tubesort-tolmo"};
    std::unique_ptr<engine::Driver> driver_;
    std::shared_ptr<FakeTransport> transport_ = std::make_shared<FakeTransport>();
    std::shared_ptr<TolmoAds> ads_;
    std::vector<std::string> tips_;
};

TEST_F(TolmoSource, AnAdvertIsAskedForWithTheAppAndDeviceAndHeldOnceRead) {
    Make();
    // The id arrives as the text "42" but is held as a number, and ToJson below writes it back
    // without quotes.
    Advert(R"({"id":"42","type":2,"url":"https://shop.test/x","img":"https://img.test/42.png"})");
    std::shared_ptr<game::TolmoAdInfo> info = Fetch();
    ASSERT_TRUE(info);
    // The source keeps the same object that it hands to the callback, not a second reading of the
    // answer.
    EXPECT_EQ(ads_->AdInfo, info);
    EXPECT_EQ(info->ID, 42);
    EXPECT_EQ(info->ADType, game::TolmoAdType::View);
    EXPECT_FALSE(info->IsRewarded);
    EXPECT_EQ(
        info->ToJson()->ToString(),
        R"({"id":42,"type":2,"url":"https://shop.test/x","img":"https://img.test/42.png","rewarded":false})");
    const std::vector<game::HttpRequest> sent = transport_->Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].post);
    EXPECT_EQ(sent[0].url, "https://ads.test/api/Adv/get_adv");
    // The space turns into %20 and the ampersand into %26. Left as it is, the ampersand in "dev&1"
    // would end the udid field and begin another.
    EXPECT_EQ(game::FormEncode(sent[0].form), "app_id=app%201&udid=dev%261");
}

TEST_F(TolmoSource, AnAdvertWithoutAWholeNumberIdOrAKnownTypeIsNotHeld) {
    Make();
    // The id later names the picture's file, so it has to be a plain whole number: "../../prefs"
    // would lead out of the picture folder. 4.5 and "12a" are not whole numbers, and 99999999999
    // is beyond the 2147483647 that 32 bits hold. The others have no id, an unknown type, or data
    // that is no object.
    for (const char* data : {R"({"id":"../../prefs","type":1})", R"({"id":4.5,"type":1})",
                             R"({"type":1})", R"({"id":"12a","type":1})", R"({"id":3,"type":9})",
                             R"("advert")", R"({"id":99999999999,"type":1})"}) {
        SCOPED_TRACE(data);
        Advert(data);
        std::string error;
        EXPECT_FALSE(Fetch(&error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(ads_->AdInfo);
    }
}

TEST_F(TolmoSource, AnAddressThatIsNotHttpsIsRefusedWithoutAsking) {
    for (const char* base : {"http://ads.test", "ftp://ads.test", "ads.test", "https://", ""}) {
        SCOPED_TRACE(base);
        engine::LogCapture log;
        Make(base);
        EXPECT_TRUE(log.Contains("is not https"));
        std::string error;
        EXPECT_FALSE(Fetch(&error));
        EXPECT_FALSE(error.empty());
    }
    // Counted once after the loop: the five sources share one transport, so a request from one of
    // them would still be listed here.
    EXPECT_TRUE(transport_->Requests().empty());
}

TEST_F(TolmoSource, ThePictureIsKeptUnderTheIdAndReadFromThereNextTime) {
    Make();
    // "0042" reads as 42, so the file is named "42": the name comes from the number, not from the
    // text that was sent.
    Advert(R"({"id":"0042","type":1,"url":"https://shop.test/x","img":"https://img.test/a.png"})");
    std::shared_ptr<game::TolmoAdInfo> info = Fetch();
    ASSERT_TRUE(info);
    transport_->Answer("https://img.test/a.png", PngHead(64, 32));
    bool loaded = false;
    info->LoadADTextureAysnc([&] { loaded = true; });
    ASSERT_TRUE(WaitFor([&] { return loaded; }));
    EXPECT_TRUE(info->ADTexture);
    // With the picture comes the QR code of the link: a square picture.
    ASSERT_TRUE(info->QRCodeTexture);
    const engine::Vec2 qr =
        driver_->GetEngine().GetGraphics().GetSprites().NativeSize(info->QRCodeTexture);
    EXPECT_GT(qr.x, 0);
    EXPECT_EQ(qr.x, qr.y);
    EXPECT_EQ(info->texturePath(), root_.Path() / "ADImages" / "42");
    EXPECT_TRUE(std::filesystem::exists(root_.Path() / "ADImages" / "42"));

    // The same advert again, from a new fetch: no download.
    std::shared_ptr<game::TolmoAdInfo> again = Fetch();
    ASSERT_TRUE(again);
    // Cleared so that the check after the second load cannot pass on the first load's result.
    loaded = false;
    again->LoadADTextureAysnc([&] { loaded = true; });
    // There is no wait here: with the picture on disk, the callback has already run when the call
    // returns.
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(again->ADTexture);
    EXPECT_EQ(transport_->Requests().size(), 3u);  // two fetches, one picture
}

TEST_F(TolmoSource, APictureThatFailsOrIsNoPngIsNeitherKeptNorShown) {
    Make();
    // One response for each stage that can fail: the transfer itself, content that is no PNG, and
    // a proper PNG head whose width of 100000 is too much.
    const std::vector<HttpResponse> bad = {
        {false, 404, "", "HTTP 404"},
        {true, 200, "<html>not a picture</html>", ""},
        {true, 200, PngHead(100000, 10), ""},  // too large to show
    };
    for (const HttpResponse& response : bad) {
        SCOPED_TRACE(response.body);
        Advert(R"({"id":5,"type":1,"img":"https://img.test/5.png"})");
        std::shared_ptr<game::TolmoAdInfo> info = Fetch();
        ASSERT_TRUE(info);
        // Set scripts a whole response, status and error included, where Answer takes a body.
        transport_->Set("https://img.test/5.png", response);
        engine::LogCapture log;
        bool loaded = false;
        // The callback tells that loading is over, not that it worked: it runs after a failure
        // too, and ADTexture shows the outcome.
        info->LoadADTextureAysnc([&] { loaded = true; });
        ASSERT_TRUE(WaitFor([&] { return loaded; }));
        EXPECT_TRUE(log.Contains("Download Texture Fail! Error:"));
        EXPECT_FALSE(info->ADTexture);
        // A file left behind would be taken for the picture at the next load. The rounds share the
        // id 5, so it would also keep the later responses from being asked for.
        EXPECT_FALSE(std::filesystem::exists(root_.Path() / "ADImages" / "5"));
    }
}

TEST_F(TolmoSource, ARewardIsAskedForOnceAndAFailureBecomesATip) {
    Make();
    Advert(R"({"id":9,"type":1})");
    std::shared_ptr<game::TolmoAdInfo> info = Fetch();
    ASSERT_TRUE(info);
    const std::string rewardUrl = std::string(kBase) + "/api/Adv/get_adv_reward";

    // Any code but 1 is a failure: the callback gets false, and msg becomes the tip.
    transport_->Answer(rewardUrl, R"({"code":0,"msg":"try later"})");
    std::optional<bool> result;
    info->GetReward([&](bool reward) { result = reward; });
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_FALSE(info->IsRewarded);
    EXPECT_EQ(tips_, std::vector<std::string>{"try later"});

    transport_->Answer(rewardUrl, R"({"code":1,"data":{"reward":true}})");
    // Emptied first, or the next wait would end at once on the false left by the first request.
    result.reset();
    info->GetReward([&](bool reward) { result = reward; });
    ASSERT_TRUE(WaitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
    EXPECT_TRUE(info->IsRewarded);
    // The reward request repeats the app and device fields and adds the advert's id after them.
    EXPECT_EQ(game::FormEncode(transport_->Requests().back().form),
              "app_id=app%201&udid=dev%261&adv_id=9");
}

TEST_F(TolmoSource, AnAnswerForAnAdvertOrSourceThatHasGoneDoesNothing) {
    Make();
    Advert(R"({"id":9,"type":1})");
    std::shared_ptr<game::TolmoAdInfo> info = Fetch();
    ASSERT_TRUE(info);
    transport_->Answer(std::string(kBase) + "/api/Adv/get_adv_reward",
                       R"({"code":1,"data":{"reward":true}})");
    // Holding starts after the fetch has been answered, so it is the reward request that is still
    // open when the source goes.
    transport_->Hold(true);
    bool called = false;
    info->GetReward([&](bool) { called = true; });
    ads_.reset();  // cancels the transfer and joins the worker
    info.reset();
    // Gives the main loop several steps in which a callback left in its queue would run.
    driver_->Step(5);
    EXPECT_FALSE(called);
}

TEST(CurlTransport, RefusesAnythingButHttpsAndReportsAFailedConnection) {
    game::CurlTransport curl;
    // Besides other schemes, the list has an address with a single slash after the scheme and one
    // with no scheme at all.
    for (const char* url : {"http://127.0.0.1:1/", "file:///etc/passwd", "ftp://127.0.0.1/",
                            "HTTPS:/x", "//127.0.0.1/"}) {
        game::HttpRequest request;
        request.url = url;
        const HttpResponse response = curl.Perform(request);
        EXPECT_FALSE(response.ok) << url;
        EXPECT_NE(response.error.find("not an https address"), std::string::npos) << url;
    }
    // Nothing listens on port 1 here: the transfer is tried and fails.
    game::HttpRequest local;
    local.url = "https://127.0.0.1:1/api";
    const HttpResponse response = curl.Perform(local);
    EXPECT_FALSE(response.ok);
    // The absence of the refusal text shows that the address was accepted and that the error came
    // from a later stage.
    EXPECT_EQ(response.error.find("not an https address"), std::string::npos);
    // The library, opened on first use, was found and did the trying.
    EXPECT_EQ(response.error.find("libcurl is not available"), std::string::npos) << response.error;
    EXPECT_FALSE(response.error.empty());
}

// [SECTION] hide windows

struct WindowCase {
    // JSON of the form [[first day, last day], [from hour, to hour]], or null for no window.
    const char* hideTime;
    // Hidden at these local times (weekday 0 = Sunday, hour), shown at the others.
    std::vector<std::pair<int, int>> hidden, shown;
};

class HideWindow : public ::testing::TestWithParam<WindowCase> {};

// 2026-03-08 is a Sunday.
engine::LocalDateTime At(int weekday, int hour) {
    // Weekdays 0 to 6 give the 8th to the 14th, so the month does not change. The time is half
    // past, so hour 17 means 17:30.
    return {2026, 3, 8 + weekday, hour, 30, 0};
}

TEST_P(HideWindow, HidesTheAdvertOnTheDaysAndHoursGiven) {
    const WindowCase& c = GetParam();
    TolmoAds::Setup setup;
    // IsShow gets the window and the time as arguments, so the source needs no transport, queue or
    // sprites here.
    setup.baseUrl = kBase;
    TolmoAds ads(setup);
    yondo::JPtr<yondo::JArray> hideTime =
        c.hideTime ? yondo::JArray::OptParse(c.hideTime, nullptr) : nullptr;
    for (auto [day, hour] : c.hidden) {
        EXPECT_FALSE(ads.IsShow(hideTime, At(day, hour))) << "day " << day << " hour " << hour;
    }
    for (auto [day, hour] : c.shown) {
        EXPECT_TRUE(ads.IsShow(hideTime, At(day, hour))) << "day " << day << " hour " << hour;
    }
}

// The last day is included but the end hour is not: with [[1,5],[9,18]], Friday 17:30 is hidden
// and Friday 18:30 is shown. A first day after the last wraps, so [5,1] covers 5, 6, 0 and 1. Days
// outside 0 to 6, a missing hour, a third pair, and text, fractions or objects in place of numbers
// make the window void, and the advert is shown.
INSTANTIATE_TEST_SUITE_P(
    Windows, HideWindow,
    ::testing::Values(
        // Monday to Friday, 09:00 to 17:59.
        WindowCase{
            "[[1,5],[9,18]]", {{1, 9}, {3, 12}, {5, 17}}, {{1, 8}, {5, 18}, {6, 12}, {0, 12}}},
        // Friday to Monday over the weekend, all day.
        WindowCase{
            "[[5,1],[0,24]]", {{5, 0}, {6, 12}, {0, 23}, {1, 5}}, {{2, 12}, {3, 12}, {4, 23}}},
        // Sundays only.
        WindowCase{"[[0,0],[0,24]]", {{0, 0}, {0, 23}}, {{6, 23}, {1, 0}}},
        // Wednesdays only.
        WindowCase{"[[3,3],[0,24]]", {{3, 0}, {3, 23}}, {{2, 23}, {4, 0}}},
        // No window, and windows of other shapes: always shown.
        WindowCase{nullptr, {}, {{0, 12}, {3, 12}}},
        WindowCase{"[[1,7],[0,24]]", {}, {{1, 12}, {3, 12}}},
        WindowCase{"[[-1,3],[0,24]]", {}, {{1, 12}}}, WindowCase{"[[1,5]]", {}, {{1, 12}}},
        WindowCase{"[[1,5],[9]]", {}, {{1, 12}}}, WindowCase{"[[1,5],[9,18],[1,2]]", {}, {{1, 12}}},
        WindowCase{"[[\"1\",5],[9,18]]", {}, {{1, 12}}},
        WindowCase{"[[1.5,5],[9,18]]", {}, {{1, 12}}},
        WindowCase{"[{\"a\":1},[9,18]]", {}, {{1, 12}}}, WindowCase{"[]", {}, {{1, 12}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AdShowTime, WeekDaysRunMondayFirstAndWrapOverTheWeekEnd) {
    // One object serves all the cases, so GetWeekDays has to replace the list from the call
    // before, not add to it.
    game::AdShowTime window;
    // Sunday is 0 but sorts last, and the order is compared too: 5 to 1 gives 1, 5, 6, 0, with
    // Monday in front although the range starts on Friday.
    const std::vector<std::tuple<int, int, std::vector<int>>> cases = {
        {1, 5, {1, 2, 3, 4, 5}}, {5, 1, {1, 5, 6, 0}}, {0, 0, {0}},
        {6, 0, {6, 0}},          {0, 1, {1, 0}},       {3, 3, {3}},
    };
    for (const auto& [start, end, days] : cases) {
        window.GetWeekDays(start, end);
        EXPECT_EQ(window.weekDays, days) << start << ".." << end;
    }
}

}  // namespace
}  // namespace platform_test
