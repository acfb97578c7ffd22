/*
 * Turns the text of a level's bottle cell into LevelInfo entries and checks a filled LevelData.
 * ParseInfoList first scans the characters directly and, when that scan refuses the text, starts
 * over through a parsed JSON document, so both readings must agree on whatever the scan accepts.
 * Problem returns the first broken rule as text, while CheckLevel logs a plain count of the
 * values. Both checks read the fields as they stand, so the bottles and counts must be filled in
 * first.
 */
#include "puzzle/LevelData.h"

#include <map>

#include "engine/core/Log.h"
#include "framework/json/Json.h"
#include "solver/Layout.h"

namespace game {

LevelInfo LevelInfo::Parse(std::string_view text) {
    LevelInfo info;
    info.InfoList = solver::ParseBottleText(text);
    info.Amount = static_cast<int>(info.InfoList.size());
    return info;
}

namespace {

bool IsJsonBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Reads the usual cell into `out`; false when the text is anything else
// (then nothing about it is claimed, and the document reading decides).
bool ReadPlainInfoList(std::string_view text, std::vector<LevelInfo>& out) {
    // One cursor shared by all the steps, each leaving it just past what it consumed. The end is
    // tested before text[i] is read, so a cell cut short, such as "[[1,2", ends in false.
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto blanks = [&] {
        while (i < n && IsJsonBlank(text[i])) ++i;
    };
    blanks();
    if (i == n || text[i] != '[') return false;
    ++i;
    blanks();
    if (i < n && text[i] == ']') {
        ++i;
    } else {
        for (;;) {
            // A comma leads back here and another bottle must follow: in "[[1],]" the cursor
            // stands on the last ']', which starts no bottle, so the text is refused.
            if (i == n) return false;
            LevelInfo info;
            info.InfoList.reserve(BOTTLE_CAPACITY);
            if (text[i] == '"') {
                std::size_t begin = ++i;
                while (i < n && text[i] != '"') {
                    // Escapes and control characters are left to the full reader.
                    if (text[i] == '\\' || static_cast<unsigned char>(text[i]) < 0x20) return false;
                    ++i;
                }
                if (i == n) return false;
                info = LevelInfo::Parse(text.substr(begin, i - begin));
                ++i;
            } else if (text[i] == '[') {
                ++i;
                blanks();
                if (i < n && text[i] == ']') {
                    info.InfoList.push_back(0);  // "[]" reads as one empty slot
                    ++i;
                } else {
                    for (;;) {
                        // A JSON whole number of up to nine digits, so that it is
                        // written back as the same digits and fits an int.
                        if (i == n || text[i] < '0' || text[i] > '9') return false;
                        // A lone 0 passes, but 01 is not a JSON number and is refused.
                        if (text[i] == '0' && i + 1 < n && text[i + 1] >= '0' && text[i + 1] <= '9')
                            return false;
                        int value = 0;
                        std::size_t digits = 0;
                        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
                            // Nine digits reach at most 999999999, which a 32-bit int holds; a
                            // tenth digit returns before the multiplication.
                            if (++digits > 9) return false;  // before it could overflow
                            value = value * 10 + (text[i] - '0');
                        }
                        info.InfoList.push_back(value);
                        blanks();
                        if (i < n && text[i] == ',') {
                            ++i;
                            blanks();
                            continue;
                        }
                        if (i < n && text[i] == ']') {
                            ++i;
                            break;
                        }
                        return false;
                    }
                }
                // Amount counts slots, zeros included: "[3,0,1]" gives 3 here, while BallCount
                // gives 2.
                info.Amount = static_cast<int>(info.InfoList.size());
            } else {
                return false;
            }
            out.push_back(std::move(info));
            blanks();
            if (i < n && text[i] == ',') {
                ++i;
                blanks();
                continue;
            }
            if (i < n && text[i] == ']') {
                ++i;
                break;
            }
            return false;
        }
    }
    // Only blanks may follow the closing bracket; anything else after it refuses the whole cell.
    blanks();
    return i == n;
}

// One bottle's text from an element of the "LevelInfo" array: an inner array as
// its compact text, a string as its characters.
std::string BottleText(const yondo::JPtr<yondo::JToken>& element) {
    if (element->IsString()) return element->AsString();
    return element->ToString();
}

}  // namespace

std::vector<LevelInfo> ParseInfoList(std::string_view cell) {
    std::vector<LevelInfo> list;
    list.reserve(MAX_BOTTLES);
    // A refused scan may already have added bottles: "[[1,2],[-1]]" stores the first one before
    // the minus sign stops it. None of them may reach the result, which then comes from the
    // document alone.
    if (ReadPlainInfoList(cell, list)) return list;
    list.clear();
    return ParseInfoListByDocument(cell);
}

std::vector<LevelInfo> ParseInfoListByDocument(std::string_view cell) {
    std::vector<LevelInfo> list;
    auto bottles = yondo::JToken::Parse(cell);
    if (bottles && bottles->IsArray()) {
        auto array = bottles->AsArray();
        for (int i = 0; i < array->Count(); ++i)
            list.push_back(LevelInfo::Parse(BottleText((*array)[i])));
    }
    return list;
}

int LevelInfo::BallCount() const {
    int n = 0;
    for (int c : InfoList) n += c != 0;
    return n;
}

bool LevelData::CheckLevel() const {
    std::map<int, int> counts;
    for (const auto& bottle : InfoList) {
        // Zeros are counted like colours, so a single "[]" bottle adds one 0 and fails the level
        // unless three more zeros are listed. Problem skips zeros and can accept the same level.
        for (int c : bottle.InfoList) ++counts[c];
    }
    bool good = true;
    for (const auto& [color, n] : counts) good = good && n == 4;
    std::string text =
        "Check Level: " + std::to_string(Level) + " ColorCount: " + std::to_string(counts.size());
    if (good) {
        engine::Log::Info("level", text + " Good!");
    } else {
        engine::Log::Error("level", text + " Error!!!!!!!!!!!!!!!!!!!!!");
    }
    return good;
}

std::string LevelData::Problem() const {
    if (BottleCount > MAX_BOTTLES) {
        return "BottleCount " + std::to_string(BottleCount) + " is over " +
               std::to_string(MAX_BOTTLES);
    }
    // Relies on EmptyBottleCount having been set to BottleCount minus the listed bottles, as
    // ReadRow does: 3 with 5 listed gives -2.
    if (EmptyBottleCount < 0) {
        return "BottleCount " + std::to_string(BottleCount) + " is less than the " +
               std::to_string(InfoList.size()) + " bottles listed";
    }
    // Colour numbers are small in practice; larger ones are counted apart.
    constexpr int kSmall = 64;
    int small[kSmall] = {};
    std::map<int, int> large;
    for (size_t i = 0; i < InfoList.size(); ++i) {
        // Balls are limited, not entries, so a list of five with one 0 among them still passes.
        if (InfoList[i].BallCount() > BOTTLE_CAPACITY) {
            return "bottle " + std::to_string(i + 1) + " holds " +
                   std::to_string(InfoList[i].BallCount()) + " balls";
        }
        for (int c : InfoList[i].InfoList) {
            // Must come before the counting below, where a negative colour would index outside the
            // array.
            if (c < 0) {
                return "bottle " + std::to_string(i + 1) + " holds colour " + std::to_string(c);
            }
            if (c >= kSmall) {
                ++large[c];
            } else if (c != 0) {
                ++small[c];
            }
        }
    }
    auto wrong = [](int color, int n) {
        return "colour " + std::to_string(color) + " occurs " + std::to_string(n) + " times";
    };
    // Colours are checked in ascending order, 1 to 63 here and then the larger ones from the
    // sorted map, so the lowest wrong colour is the one reported.
    for (int c = 1; c < kSmall; ++c)
        if (small[c] != 0 && small[c] != BOTTLE_CAPACITY) return wrong(c, small[c]);
    for (const auto& [color, n] : large)
        if (n != BOTTLE_CAPACITY) return wrong(color, n);
    return {};
}

}  // namespace game
