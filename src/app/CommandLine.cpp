/*
 * Turns the argument list into LaunchOptions through one static table, where a row holds a flag's
 * name, its help text and a setter that checks and stores the value. The parser looks up the row,
 * takes the value after "=" or from the next argument, and hands it to the setter; the first error
 * text ends the parse. The help is printed from the same table, so a new row shows up in both.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "platform/SimulatedStore.h"

namespace game {

namespace {

// valueName does two jobs: null makes the parser refuse a value, and any other text appears in the
// help and in the "needs a value" message.
struct Flag {
    const char* name;
    const char* valueName;  // null: the flag takes no value
    const char* help;
    // Reads the value into the options; returns an error text or empty.
    std::function<std::string(LaunchOptions&, const std::string&)> apply;
};

// True only when the whole text is one number that fits T. from_chars stops at the first foreign
// character, so "12x" fails on the end check, though `out` is then already 12; the setters
// therefore parse into locals and store after the check.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Built on the first call and kept until exit, so pointers to its rows stay valid. Row order is
// the order of the help text.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", nullptr,
         "run without a window (fixed 1/60 s frames, no output; 60 a second unless --frames or "
         "--autoplay)",
         [](LaunchOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--frames", "N", "run N frames, then exit with code 0",
         [](LaunchOptions& o, const std::string& v) {
             int64_t n = 0;
             if (!ParseNumber(v, n) || n < 0)
                 return "--frames needs a whole number >= 0, not \"" + v + "\"";
             o.frames = n;
             return std::string();
         }},
        {"--data-dir", "DIR", "keep preferences and saves in DIR",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--data-dir needs a folder");
             o.dataDir = v;
             return std::string();
         }},
        {"--assets", "DIR", "read the game's resources from DIR",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--assets needs a folder");
             o.assetDir = v;
             return std::string();
         }},
        {"--seed", "S", "seed the random numbers with S (a whole number >= 0)",
         [](LaunchOptions& o, const std::string& v) {
             uint64_t s = 0;
             // For an unsigned type from_chars accepts no minus sign, so "-1" is refused here
             // without a range check.
             if (!ParseNumber(v, s)) return "--seed needs a whole number >= 0, not \"" + v + "\"";
             o.seed = s;
             return std::string();
         }},
        {"--scene", "NAME", "start in scene NAME (default Menu)",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--scene needs a name");
             o.scene = v;
             return std::string();
         }},
        {"--lang", "LANG", "play in en, zh (Simplified Chinese) or zht (Traditional Chinese)",
         [](LaunchOptions& o, const std::string& v) {
             if (v != "en" && v != "zh" && v != "zht")
                 return "--lang needs en, zh or zht, not \"" + v + "\"";
             o.lang = v;
             return std::string();
         }},
        {"--open", "PATH[,PATH...]",
         "once start-up ends, open these screens (\"UI/MainBoard\"): boards cover, dialogs "
         "overlay on their backdrop; PATH#N passes the screen the number N",
         [](LaunchOptions& o, const std::string& v) {
             std::vector<std::string> paths;
             size_t from = 0;
             for (;;) {
                 const size_t comma = v.find(',', from);
                 // After the last comma `comma - from` is npos - from, still no less than the
                 // length left, so substr takes the rest. A trailing comma, as in "UI/A,", leaves
                 // an empty last path, which is refused.
                 std::string path = v.substr(from, comma - from);
                 if (path.empty() || path.find("..") != std::string::npos || path[0] == '/')
                     return "--open needs resource paths such as UI/MainBoard, not \"" + v + "\"";
                 paths.push_back(path);
                 if (comma == std::string::npos) break;
                 from = comma + 1;
             }
             // Stored only after every path has passed, so one bad path refuses the whole list. A
             // repeated --open replaces the earlier list.
             o.open = std::move(paths);
             return std::string();
         }},
        {"--screenshot", "FILE",
         "after the frames (1 without --frames) write a 720x1280 PNG; no display needed",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--screenshot needs a file name");
             o.screenshot = v;
             return std::string();
         }},
        {"--autoplay", "A-B",
         "play levels A to B by the solver's moves, from the main menu; exit 1 unless all are won",
         [](LaunchOptions& o, const std::string& v) {
             const size_t dash = v.find('-');
             int first = 0, last = 0;
             // The missing dash is tested first, because npos + 1 would wrap to 0 and read the
             // whole text as the last level. "3-7" gives 3 and 7, one level is written "5-5", and
             // "-3-7" fails since nothing stands before its first dash.
             if (dash == std::string::npos || !ParseNumber(v.substr(0, dash), first) ||
                 !ParseNumber(v.substr(dash + 1), last) || first < 1 || last < first)
                 return "--autoplay needs levels A-B with 1 <= A <= B, not \"" + v + "\"";
             o.autoplay = std::make_pair(first, last);
             return std::string();
         }},
        {"--level", "N", "start on level N, with every level up to it reached",
         [](LaunchOptions& o, const std::string& v) {
             int n = 0;
             if (!ParseNumber(v, n) || n < 1)
                 return "--level needs a level number >= 1, not \"" + v + "\"";
             o.level = n;
             return std::string();
         }},
        {"--simulate-advert", "KIND",
         "once start-up ends, the desktop device plays an advert over the first screen: video "
         "(rewarded), inter (interstitial) or banner",
         [](LaunchOptions& o, const std::string& v) {
             if (v != "video" && v != "inter" && v != "banner")
                 return "--simulate-advert needs video, inter or banner, not \"" + v + "\"";
             o.simulateAdvert = v;
             return std::string();
         }},
        {"--store", "ANSWER",
         "the desktop store answers purchases with success, cancel, failure, garbage or never",
         [](LaunchOptions& o, const std::string& v) {
             if (!SimulatedStore::ParseAnswer(v))
                 return "--store needs success, cancel, failure, garbage or never, not \"" + v +
                        "\"";
             o.store = v;
             return std::string();
         }},
        {"--verbose", nullptr,
         "show every log line on the terminal (the log file in the data folder has them all)",
         [](LaunchOptions& o, const std::string&) {
             o.verbose = true;
             return std::string();
         }},
        {"--help", nullptr, "show this help and exit",
         [](LaunchOptions& o, const std::string&) {
             // Does not end the parse: a bad argument after --help is still reported as an error.
             o.help = true;
             return std::string();
         }},
    };
    return flags;
}

}  // namespace

// Each element is looked up as a flag, so `args` must come without the program name. On an error
// the options still hold what earlier flags set; check `error` before using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        // Being optional keeps "--frames=", an empty value for the setter to refuse, apart from
        // "--frames", which takes the next argument.
        std::optional<std::string> inlineValue;
        // Only the first "=" splits, so "--data-dir=a=b" gives the folder "a=b".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const Flag* flag = nullptr;
        for (const Flag& f : Flags()) {
            if (arg == f.name) flag = &f;
        }
        if (!flag) {
            result.error = "unknown argument \"" + args[i] + "\" (see --help)";
            return result;
        }
        std::string value;
        if (flag->valueName) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Steps past the value so that the loop does not read it as a flag.
                value = args[++i];
            } else {
                result.error = arg + " needs a value " + flag->valueName;
                return result;
            }
        } else if (inlineValue) {
            result.error = arg + " takes no value";
            return result;
        }
        result.error = flag->apply(result.options, value);
        if (!result.error.empty()) return result;
    }
    return result;
}

std::string UsageText() {
    std::string text = "usage: tubesort [flags]\n";
    for (const Flag& f : Flags()) {
        std::string left = std::string("  ") + f.name;
        if (f.valueName) left += std::string(" ") + f.valueName;
        // Pads only short entries, since resize would cut a longer one: "  --open PATH[,PATH...]"
        // has 23 characters and stays whole, its help starting further right.
        if (left.size() < 20) left.resize(20, ' ');
        text += left + " " + f.help + "\n";
    }
    return text;
}

}  // namespace game
