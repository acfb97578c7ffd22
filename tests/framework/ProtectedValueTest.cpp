/*
 * Checks number and bool types that keep their value masked in memory, and how edits to those
 * bytes are noticed. Assigning stores the value mixed with the current AntiCheat factor; a numeric
 * read verifies an integrity value, and on a mismatch it yields zero and raises OnCheat. The
 * factor and the listener list are shared by the whole process, so the two helper classes undo
 * their changes when they go out of scope. A number written under one factor cannot be read under
 * another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include "framework/security/ProtectedValue.h"

using namespace yondo;

namespace {

// Counts OnCheat while it lives.
class CheatCounter {
public:
    CheatCounter() : id_(AntiCheat::AddOnCheat([this] { ++count; })) {}
    // The listener captures this, so it must be removed before the counter's memory goes away.
    ~CheatCounter() { AntiCheat::RemoveOnCheat(id_); }
    int count = 0;

private:
    int id_;
};

// Restores the run's factor after a test changes it.
class FactorGuard {
public:
    FactorGuard() : saved_(AntiCheat::Factor()) {}
    // Restoring matters because numbers made under the previous factor fail their check until it
    // is back.
    ~FactorGuard() { AntiCheat::SetFactor(saved_); }

private:
    uint64_t saved_;
};

template <typename T>
bool BytesContain(const T& object, const void* needle, size_t size) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    // Tries each offset, aligned or not. Writing the bound as i + size avoids the unsigned
    // underflow that sizeof(T) - size would give for a needle larger than the object.
    for (size_t i = 0; i + size <= sizeof(T); ++i)
        if (std::memcmp(bytes + i, needle, size) == 0) return true;
    return false;
}

// What a memory editor does: change one byte of the stored payload.
template <typename T>
void PokeFirstByte(T& object) {
    // The XOR always changes the byte, so the edit cannot be a no-op. The payload is expected at
    // the start of the object.
    reinterpret_cast<unsigned char*>(&object)[0] ^= 0x01;
}

}  // namespace

TEST(ProtectedValue, CountsLikeAPlainInt) {
    cint days = 5;
    ++days;
    days++;
    EXPECT_EQ(days.Value(), 7);
    EXPECT_EQ(days.ToString(), "7");
    EXPECT_TRUE(days == cint(7));
    EXPECT_TRUE(days == 7);
    EXPECT_TRUE(7 == days);
    EXPECT_TRUE(days.Equals(7));
    EXPECT_TRUE(days.Equals(cint(7)));
    EXPECT_TRUE(days != cint(8));
    int plain = days;
    EXPECT_EQ(plain, 7);
}

TEST(ProtectedValue, NeverAssignedReadsAsZero) {
    CheatCounter cheats;
    EXPECT_EQ(cint().Value(), 0);
    EXPECT_EQ(clong().Value(), 0);
    EXPECT_EQ(cfloat().Value(), 0.0f);
    EXPECT_FALSE(cbool().Value());
    EXPECT_EQ(cint().ToString(), "0");
    EXPECT_EQ(cint(), cint(0));
    // A default value must pass the integrity check as well as read as zero.
    EXPECT_EQ(cheats.count, 0);
}

TEST(ProtectedValue, ArithmeticMatchesPlainNumbers) {
    struct IntCase {
        const char* what;
        int32_t start;
        int32_t (*op)(cint&);
        int32_t returned;
        int32_t after;
    };
    // The returned and final values differ for the postfix forms: c++ from 1 returns 1 and leaves
    // 2. Wrapping is part of the contract, INT_MAX + 1 giving INT_MIN, where the same step on a
    // plain int is undefined.
    const IntCase cases[] = {
        {"prefix ++", 1, [](cint& c) { return int32_t(++c); }, 2, 2},
        {"postfix ++", 1, [](cint& c) { return int32_t(c++); }, 1, 2},
        {"prefix --", 0, [](cint& c) { return int32_t(--c); }, -1, -1},
        {"postfix --", 0, [](cint& c) { return int32_t(c--); }, 0, -1},
        {"+= 20", 1495, [](cint& c) { return int32_t(c += 20); }, 1515, 1515},
        {"-= 3", 5, [](cint& c) { return int32_t(c -= 3); }, 2, 2},
        {"++ wraps at the top", INT_MAX, [](cint& c) { return int32_t(++c); }, INT_MIN, INT_MIN},
        {"-- wraps at the bottom", INT_MIN, [](cint& c) { return int32_t(--c); }, INT_MAX, INT_MAX},
    };
    for (const IntCase& c : cases) {
        cint value = c.start;
        EXPECT_EQ(c.op(value), c.returned) << c.what;
        EXPECT_EQ(value.Value(), c.after) << c.what;
    }

    clong big = INT64_MAX;
    ++big;
    EXPECT_EQ(big.Value(), INT64_MIN);
    clong stamp = 1700000000000LL;
    stamp += 86400;
    EXPECT_EQ(stamp.Value(), 1700000086400LL);

    cfloat times = 1.0f;
    times += 0.5f;
    ++times;
    // 1.0 + 0.5 + 1 is exact in binary, so strict equality is fair.
    EXPECT_EQ(times.Value(), 2.5f);
    EXPECT_EQ(times.ToString(), "2.5");
    EXPECT_EQ(times.ToString("F2"), "2.50");
    EXPECT_TRUE(times == 2.5f);

    cbool flag = true;
    EXPECT_TRUE(flag);
    EXPECT_EQ(flag.ToString(), "True");
    flag = false;
    EXPECT_FALSE(flag.Value());
    EXPECT_EQ(flag.ToString(), "False");
}

TEST(ProtectedValue, StoredFormHidesThePlainNumberAndChangesWithTheFactor) {
    FactorGuard guard;
    const int32_t coins = 123456789;
    AntiCheat::SetFactor(0x1111222233334444ull);
    cint a = coins;
    AntiCheat::SetFactor(0x9999AAAABBBBCCCCull);
    cint b = coins;
    EXPECT_FALSE(BytesContain(b, &coins, sizeof coins));
    // b is written and read under the second factor; a is compared only as bytes, since reading it
    // now would fail its check.
    EXPECT_NE(std::memcmp(&a, &b, sizeof(int32_t)), 0) << "payload should differ between factors";
    EXPECT_EQ(b.Value(), coins);

    const int64_t stamp = 0x0123456789ABCDEFLL;
    clong c = stamp;
    EXPECT_FALSE(BytesContain(c, &stamp, sizeof stamp));
    const float multiplier = 1.75f;
    cfloat f = multiplier;
    EXPECT_FALSE(BytesContain(f, &multiplier, sizeof multiplier));
    EXPECT_EQ(f.Value(), multiplier);

    // Zero never gives a trivial mask: the factor replaces it.
    AntiCheat::SetFactor(0);
    EXPECT_NE(AntiCheat::Factor(), 0u);
}

TEST(ProtectedValue, TamperingReadsAsZeroAndRaisesOnCheat) {
    CheatCounter cheats;
    cint coins = 300;
    clong stamp = 1700000000LL;
    cfloat times = 2.0f;
    PokeFirstByte(coins);
    PokeFirstByte(stamp);
    PokeFirstByte(times);
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_EQ(stamp.Value(), 0);
    EXPECT_EQ(times.Value(), 0.0f);
    EXPECT_EQ(cheats.count, 3);
    EXPECT_EQ(coins.ToString(), "0");
    EXPECT_EQ(cheats.count, 4);  // every read checks again

    // The integrity value is tied to the factor: a payload from another run fails too.
    {
        FactorGuard guard;
        cint carried = 42;
        AntiCheat::SetFactor(AntiCheat::Factor() ^ 0xFF00ull);
        EXPECT_EQ(carried.Value(), 0);
        EXPECT_EQ(cheats.count, 5);
    }

    // Assigning again heals the value.
    coins = 10;
    EXPECT_EQ(coins.Value(), 10);
    EXPECT_EQ(cheats.count, 5);

    // A bool has no integrity value: an edited one reads as some bool, silently.
    cbool flag = false;
    PokeFirstByte(flag);
    (void)flag.Value();
    EXPECT_EQ(cheats.count, 5);
}

TEST(ProtectedValue, OnCheatListenersCanBeRemoved) {
    int calls = 0;
    int id = AntiCheat::AddOnCheat([&] { ++calls; });
    // A handler that removes itself while being called.
    int selfId = 0;
    int selfCalls = 0;
    // selfId is captured by reference because the id exists only once AddOnCheat returns. Raising
    // has to tolerate a listener being removed while the listeners are being called.
    selfId = AntiCheat::AddOnCheat([&] {
        ++selfCalls;
        AntiCheat::RemoveOnCheat(selfId);
    });
    AntiCheat::RaiseOnCheat();
    AntiCheat::RemoveOnCheat(id);
    AntiCheat::RaiseOnCheat();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(selfCalls, 1);
}

TEST(ProtectedValue, HashesByPlainValueAndKeysContainers) {
    struct Case {
        const char* what;
        int32_t got;
        int32_t want;
    };
    // 0x100000002 has halves 1 and 2, which fold to 3. 0 and -0 compare equal as floats, so they
    // must hash alike to act as the same key.
    const Case cases[] = {
        {"int is its own hash", cint(-5).GetHashCode(), -5},
        {"long folds its halves", clong(0x100000002LL).GetHashCode(), 3},
        {"0 and -0 alike", cfloat(-0.0f).GetHashCode(), cfloat(0.0f).GetHashCode()},
        {"bool", cbool(true).GetHashCode(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    std::unordered_map<cint, std::string> byDay;
    std::map<cint, std::string> ordered;
    // The ordered keys go in as 7 down to 1, so finding 1 first shows ordering by plain value, not
    // by insertion.
    for (int day = 1; day <= 7; ++day) {
        byDay[day] = "day " + std::to_string(day);
        ordered[cint(8 - day)] = "x";
    }
    EXPECT_EQ(byDay.at(cint(3)), "day 3");
    EXPECT_EQ(ordered.begin()->first, 1);
}
