#pragma once

// The tubesort command line: a table of flags, each with its help text and
// the setter that reads its value. Adding a flag is one row in CommandLine.cpp.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct LaunchOptions {
    bool headless = false;
    std::optional<int64_t> frames;  // run this many frames, then exit 0
    std::string dataDir;            // empty: the default data folder
    std::string assetDir;           // empty: the built-in resource folder
    std::optional<uint64_t> seed;   // random seed
    std::string scene = "Menu";     // first scene
    std::string lang;               // "en", "zh" or "zht"; empty: the usual choice
    // --open UI/MainBoard,UI/AddBottleDialog: screens opened once start-up ends.
    std::vector<std::string> open;
    std::string screenshot;  // draw the last frame offscreen into this PNG, then exit
    // --autoplay A-B: a bot plays levels A to B from the main menu, then exits
    // (non-zero when a level is not won).
    std::optional<std::pair<int, int>> autoplay;
    // --level N: start on level N, every level up to it reached (developers).
    std::optional<int> level;
    // --simulate-advert video|inter|banner: once start-up ends, the desktop device
    // plays that advert over the first screen (to look at it).
    std::string simulateAdvert;
    // --store cancel: how the desktop's simulated store answers purchases
    // ("success", "cancel", "failure", "garbage", "never"); empty: success.
    std::string store;
    bool verbose = false;  // every log line on the terminal, not only warnings and errors
    bool help = false;
};

struct ParseResult {
    LaunchOptions options;
    std::string error;  // one line, empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// Usage text for --help, one flag a line.
std::string UsageText();

}  // namespace game
