/*
 * Checks JniPeer, the layer that turns C++ calls into JNI calls, against small Java classes in the
 * test JVM. Values go out as NativeArgs, Java answers or throws, and the result comes back as a
 * NativeValue or a NativeException. Objects stay in Java and are named in C++ by handles, and a
 * proxy carries calls the other way, from Java threads into a NativeInbound. The later tests cover
 * what must not be left behind: pending exceptions, Java memory, attached threads and listeners.
 */
#include "platform/jni/JniPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "platform/jni/JavaVm.h"

namespace platform_test {
namespace {

using game::NativeArgs;
using game::NativeBytes;
using game::NativeException;
using game::NativeObject;
using game::NativeParams;
using game::NativeValue;

constexpr const char* kEcho = "com.tubesort.game.jnitest.Echo";
constexpr const char* kBridge = "com.tubesort.game.jnitest.JavaBridge";
constexpr const char* kListener = "com.tubesort.game.jnitest.JavaBridge$Listener";

// What reached the game's listener, and on which thread.
struct Heard : game::NativeInbound {
    void onCallback(std::int32_t id, std::string content) override {
        Add(std::to_string(id) + " " + content);
    }
    void onEvent(std::string evt, std::string content) override { Add(evt + " " + content); }
    void Add(std::string line) {
        // Calls come in on Java threads, possibly two at once, while the test reads from its own.
        // One lock covers both lists, so entry n of each belongs to the same call.
        std::lock_guard lock(mutex);
        lines.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
};

class JniPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(TestJavaVm(), nullptr) << "the JVM did not start";
        peer_ = std::make_unique<game::JniPeer>(TestJavaVm());
        // The Java class keeps its state for the life of the JVM, so each test starts by clearing
        // it.
        peer_->CallStatic(kBridge, "reset", {});
    }
    NativeValue Echo(const char* method, const NativeArgs& args = {}) {
        return peer_->CallStatic(kEcho, method, args);
    }
    // The message of the NativeException `call` throws, or "" when it throws none.
    template <class F>
    static std::string Refusal(F call) {
        // Catches just the bridge's own exception type; another type would pass through and fail
        // the test.
        try {
            call();
        } catch (const NativeException& e) {
            return e.what();
        }
        return {};
    }
    std::unique_ptr<game::JniPeer> peer_;
};

TEST_F(JniPeerTest, ArgumentsAndResultsCrossInTheirForms) {
    struct Case {
        const char* method;
        NativeArgs args;
        NativeValue expected;
    };
    // 2 to the power of 40 does not fit in 32 bits, so a result cut to an int could not equal it
    // plus one.
    const std::int64_t wide = std::int64_t{1} << 40;
    // Narrow Java results come back widened to 32 bits: the letter A as 65, and the negative ones
    // with their sign. In the parameters, the flag marks text to be sent as a number, so "3"
    // arrives as the Double 3.0 while "win" stays a String.
    const Case cases[] = {
        {"not", {true}, false},
        {"plusOne", {std::int32_t{41}}, std::int32_t{42}},
        {"plusOne", {wide}, wide + 1},  // the argument's type picks the overload
        {"echo", {std::string("plain")}, std::string("plain")},
        {"echo", {std::string()}, std::string()},
        {"echo", {std::monostate{}}, std::monostate{}},  // null both ways
        {"kind", {std::monostate{}}, std::string("null")},
        {"reversed", {NativeBytes{1, 2, 255}}, NativeBytes{255, 2, 1}},
        {"reversed", {NativeBytes{}}, NativeBytes{}},
        {"describe",
         {NativeParams{{"level", "3", true}, {"where", "win", false}, {"ratio", "0.5", true}}},
         std::string("level=Double:3.0 ratio=Double:0.5 where=String:win")},
        {"describe", {NativeParams{}}, std::string()},
        {"small", {}, std::int32_t{-3}},
        {"letter", {}, std::int32_t{'A'}},
        {"tiny", {}, std::int32_t{-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(Echo(c.method, c.args), c.expected);
    }
}

TEST_F(JniPeerTest, TextKeepsEveryCharacter) {
    struct Case {
        std::string text;
        const char* codePoints;  // as Java sees them
        std::int32_t units;      // UTF-16 units
        std::string back;
    };
    // U+1F389 needs a surrogate pair, hence one code point but 2 units. A byte that is not UTF-8
    // becomes U+FFFD, which reads back as EF BF BD. ED A0 80 would encode a lone surrogate, which
    // UTF-8 forbids, so each of its three bytes is replaced. The text with a zero byte is built
    // with its length, as it would otherwise stop after the "a".
    const Case cases[] = {
        {"abc", "61 62 63", 3, "abc"},
        {"金币", "91d1 5e01", 2, "金币"},
        {"\xF0\x9F\x8E\x89", "1f389", 2, "\xF0\x9F\x8E\x89"},  // outside the BMP
        {std::string("a\0b", 3), "61 0 62", 3, std::string("a\0b", 3)},
        {"x\xFFy", "78 fffd 79", 3, "x\xEF\xBF\xBDy"},  // not UTF-8
        {"\xED\xA0\x80", "fffd fffd fffd", 3, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePoints);
        EXPECT_EQ(Echo("codePoints", {c.text}), NativeValue{std::string(c.codePoints)});
        EXPECT_EQ(Echo("units", {c.text}), NativeValue{c.units});
        EXPECT_EQ(Echo("echo", {c.text}), NativeValue{c.back});
    }
}

TEST_F(JniPeerTest, ObjectsAreKeptAndPassedBackByHandle) {
    NativeValue made = Echo("make");
    ASSERT_TRUE(std::holds_alternative<NativeObject>(made));
    const NativeObject echo = std::get<NativeObject>(made);
    // The Java object counts its own calls, so 1 and then 2 prove that the handle leads to the
    // same object both times.
    EXPECT_EQ(peer_->Call(echo, "next", {}), NativeValue{std::int32_t{1}});
    EXPECT_EQ(peer_->Call(echo, "next", {}), NativeValue{std::int32_t{2}});
    EXPECT_EQ(Echo("kind", {echo}), NativeValue{std::string("Echo")});
    NativeValue other = Echo("make");
    EXPECT_NE(std::get<NativeObject>(other), echo);
    // Starting again at 1 shows that the second handle has an object of its own.
    EXPECT_EQ(peer_->Call(std::get<NativeObject>(other), "next", {}), NativeValue{std::int32_t{1}});
}

TEST_F(JniPeerTest, WhatJavaCannotTakeIsRefusedAndNothingStaysPending) {
    engine::LogCapture log;
    const NativeObject echo = std::get<NativeObject>(Echo("make"));
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;  // a part of the refusal
    };
    const Case cases[] = {
        {"unknown class", [&] { peer_->CallStatic("com.nowhere.Missing", "x", {}); },
         "NoClassDefFoundError: com/nowhere/Missing"},
        {"unknown method", [&] { Echo("nothing"); }, "no static method " + std::string(kEcho)},
        {"wrong argument type", [&] { Echo("plusOne", {true}); }, "Echo.plusOne(Z)"},
        {"too many arguments",
         [&] {
             Echo("not", {true, false});
         },
         "Echo.not(ZZ)"},
        {"static one as instance", [&] { peer_->Call(echo, "plusOne", {std::int32_t{1}}); },
         "no method com.tubesort.game.jnitest.Echo.plusOne(I)"},
        {"instance one as static", [&] { Echo("next"); }, "no static method"},
        {"double result", [&] { Echo("ratio"); }, "returns double"},
        {"unknown object", [&] { peer_->Call(NativeObject{987654}, "next", {}); },
         "no object #987654"},
        {"null object", [&] { peer_->Call(NativeObject{}, "next", {}); }, "on a null object"},
        {"thrown", [&] { Echo("fail", {std::string("broken")}); },
         "java.lang.IllegalStateException: broken at com.tubesort.game.jnitest.Echo.fail"},
        {"parameter not a number",
         [&] {
             Echo("describe", {NativeParams{{"level", "three", true}}});
         },
         "NumberFormatException"},
        {"listener of an unknown interface",
         [&] { peer_->NewProxy("com.nowhere.Listener", std::make_shared<Heard>()); },
         "NoClassDefFoundError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = Refusal(c.call);
        // The message is searched for a part, as the full text may hold more, such as the place
        // where Java threw.
        EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
        // The next call goes through: no exception was left behind.
        EXPECT_EQ(Echo("plusOne", {std::int32_t{1}}), NativeValue{std::int32_t{2}});
    }
    // Java's own failures are described in the log.
    EXPECT_TRUE(
        log.Contains("jni: com.tubesort.game.jnitest.Echo.fail: "
                     "java.lang.IllegalStateException: broken at"));
    EXPECT_TRUE(log.Contains("NumberFormatException"));
}

TEST_F(JniPeerTest, ManyCallsHoldNoJavaMemory) {
    // The JVM has 64 MB: results kept by a call past its end would run it out.
    const NativeBytes picture(4 << 20, 7);
    for (int i = 0; i < 60; ++i) {
        NativeValue back = Echo("reversed", {picture});
        ASSERT_EQ(std::get<NativeBytes>(back).size(), picture.size()) << i;
    }
}

TEST_F(JniPeerTest, OtherThreadsAreAttachedForTheirCallsAndDetachedWhenTheyEnd) {
    // Counts the live Java threads that bear the name the peer gives to those it attaches. The
    // question goes through the peer as well, so an attached caller counts itself.
    auto named = [&] {
        return std::get<std::int32_t>(
            peer_->CallStatic(kBridge, "liveThreads", {std::string(game::JniPeer::kThreadName)}));
    };
    std::vector<std::thread> threads;
    // Each thread writes to its own element, so the vectors need no lock.
    std::vector<int> sums(4, 0);
    std::vector<int> seen(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i)
                sums[t] += std::get<std::int32_t>(Echo("plusOne", {std::int32_t{i}}));
            seen[t] = named();
        });
    }
    // A thread is detached as it ends, so the final count means something only after the joins.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < 4; ++t) {
        // Each call returns i + 1, so for i from 0 to 49 the sum is 1 + 2 + ... + 50 = 1275.
        EXPECT_EQ(sums[t], 50 * 51 / 2) << t;
        EXPECT_GE(seen[t], 1) << t;  // itself, at least, while it called
    }
    // The test's own thread is not counted under that name, so nothing remains once the four have
    // ended.
    EXPECT_EQ(named(), 0);
}

TEST_F(JniPeerTest, TheListenerHearsJavaThreadsUntilThePeerGoes) {
    auto heard = std::make_shared<Heard>();
    const NativeObject listener = peer_->NewProxy(kListener, heard);
    const NativeObject bridge = std::get<NativeObject>(peer_->CallStatic(kBridge, "instance", {}));
    peer_->Call(bridge, "listenWith", {listener});
    peer_->CallStatic(kBridge, "raise", {std::string("IAP.Result"), std::string("{\"n\":1}")});
    peer_->Call(bridge, "scanCode", {std::int32_t{12}});
    peer_->CallStatic(kBridge, "awaitAnswers", {});
    {
        std::lock_guard lock(heard->mutex);
        std::vector<std::string> lines = heard->lines;
        // The event and the answer come from Java threads in no fixed order, so they are sorted
        // before the comparison.
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines,
                  (std::vector<std::string>{"12 {\"Status\":true}", "IAP.Result {\"n\":1}"}));
        for (std::thread::id id : heard->threads) EXPECT_NE(id, std::this_thread::get_id());
    }

    // A second peer's listener, held by Java after that peer has gone, reaches no one.
    auto gone = std::make_shared<Heard>();
    {
        game::JniPeer other(TestJavaVm());
        const NativeObject same = std::get<NativeObject>(other.CallStatic(kBridge, "instance", {}));
        // Replaces the listener that Java holds. When the block ends, the peer behind it is
        // destroyed while Java still has the proxy.
        other.Call(same, "listenWith", {other.NewProxy(kListener, gone)});
    }
    // The peer has given up its share of the listener, and the test's pointer is the last one.
    EXPECT_EQ(gone.use_count(), 1);
    peer_->CallStatic(kBridge, "raise", {std::string("IAP.Result"), std::string("{}")});
    // Waits until Java has delivered the event, so that the empty list means it was dropped and
    // not that it was late.
    peer_->CallStatic(kBridge, "awaitAnswers", {});
    EXPECT_TRUE(gone->lines.empty());
}

}  // namespace
}  // namespace platform_test
