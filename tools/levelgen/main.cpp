// levelgen: makes, checks and solves the game's levels.
//
//   levelgen --generate --seed S --count N --out FILE [--threads T]
//       deals levels 1..N and writes them as the "Level" table of FILE,
//       keeping every other table of FILE as it is.
//   levelgen --verify FILE [--prove] [--list] [--threads T] [--search plain]
//       checks every level of FILE against the board's rules and solves it
//       without the extra bottle, on T threads (all cores by default);
//       exits 1 when any level is bad. --prove proves every length
//       shortest, --list prints a line per level. --search plain solves
//       with the unpruned depth-first search instead, the yardstick of
//       bench/verify_levels.sh.
//   levelgen --solve "<LevelInfo text>" [--empty N] [--shortest]
//       prints a solution; bottles are numbered from 1 in board order.
//   levelgen --dump FILE
//       prints the Level table one row per line (for comparing tables).
//
// After the shared helpers, the code runs in this order (main last):
//   [SECTION] Generate
//   [SECTION] Verify
//   [SECTION] Solve

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "LevelPlan.h"
#include "LevelTable.h"
#include "PlainSearch.h"
#include "ToolArgs.h"
#include "solver/Layout.h"
#include "solver/Solver.h"

using namespace game::solver;
using game::BOTTLE_CAPACITY;
using game::MAX_BOTTLES;
using levelgen::LevelRow;

namespace {

enum class Search { Best, Plain };

struct Args {
    std::string command;
    std::string file;
    std::string out;
    std::string text;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    int count = 0;
    int threads = 0;
    int empty = 0;
    bool prove = false;
    bool list = false;
    bool help = false;
    Search search = Search::Best;
};

const char kUsage[] =
    "usage: levelgen --generate --seed S --count N --out FILE [--threads T]\n"
    "       levelgen --verify FILE [--prove] [--list] [--threads T] [--search plain]\n"
    "       levelgen --solve \"<LevelInfo text>\" [--empty N] [--shortest]\n"
    "       levelgen --dump FILE\n"
    "\n"
    "  --generate      deal levels 1..N into the \"Level\" table of FILE\n"
    "  --seed S        the deal's seed, a whole number >= 0\n"
    "  --count N       how many levels, at least 2\n"
    "  --threads T     threads, 1 to 256 (default: up to 6 to deal, every core to verify)\n"
    "  --verify FILE   check and solve every level of FILE; exit 1 when one is bad\n"
    "  --prove         also prove every solution shortest\n"
    "  --list          a line per level\n"
    "  --search plain  verify with the plain depth-first search (the benchmark's yardstick)\n"
    "  --solve TEXT    solve one layout; bottles are numbered from 1\n"
    "  --empty N       empty bottles besides the listed ones, 0 to 18\n"
    "  --shortest      prove the solution shortest\n"
    "  --dump FILE     the Level table one row per line\n"
    "  --help          show this help\n";

// Bad command lines name what is wrong and exit 2.
int Usage(const std::string& problem) {
    return tools::BadUsage("levelgen", problem);
}

// Reads the command line into `a`; returns what is wrong with it, or nothing.
std::string ParseArgs(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string v;
        auto next = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        auto whole = [&](auto& into, auto min, auto max, const char* what) -> std::string {
            if (!next(v)) return arg + " needs a value";
            auto parsed = tools::ParseWhole<std::decay_t<decltype(into)>>(v, min, max);
            if (!parsed) return arg + " needs " + what + ", not \"" + v + "\"";
            into = *parsed;
            return {};
        };
        std::string problem;
        if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg == "--generate") {
            a.command = arg;
        } else if (arg == "--verify" || arg == "--dump") {
            a.command = arg;
            if (!next(a.file)) problem = arg + " needs a file";
        } else if (arg == "--solve") {
            a.command = arg;
            if (!next(a.text)) problem = arg + " needs a layout text";
        } else if (arg == "--seed") {
            problem = whole(a.seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max(),
                            "a whole number >= 0");
            a.haveSeed = problem.empty();
        } else if (arg == "--count") {
            problem = whole(a.count, 2, 1000000, "a whole number from 2 to 1000000");
        } else if (arg == "--threads") {
            problem = whole(a.threads, 1, 256, "a whole number from 1 to 256");
        } else if (arg == "--empty") {
            problem = whole(a.empty, 0, 18, "a whole number from 0 to 18");
        } else if (arg == "--out") {
            if (!next(a.out)) problem = arg + " needs a file";
        } else if (arg == "--search") {
            if (!next(v)) {
                problem = arg + " needs a value";
            } else if (v == "plain") {
                a.search = Search::Plain;
            } else if (v != "best") {
                problem = arg + " needs \"best\" or \"plain\", not \"" + v + "\"";
            }
        } else if (arg == "--list") {
            a.list = true;
        } else if (arg == "--prove" || arg == "--shortest") {
            a.prove = true;
        } else {
            problem = "unknown argument \"" + arg + "\"";
        }
        if (!problem.empty()) return problem;
    }
    if (a.help) return {};
    if (a.command.empty()) return "say what to do: --generate, --verify, --solve or --dump";
    if (a.command == "--generate") {
        if (!a.haveSeed) return "--generate needs --seed S";
        if (a.count == 0) return "--generate needs --count N";
        if (a.out.empty()) return "--generate needs --out FILE";
    }
    return {};
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// The "Level" table of a data file, one line in problems per row that
// cannot be read; false, with the reason printed, when the file cannot be
// read or holds no table.
bool LoadLevelTable(const std::string& file, std::vector<LevelRow>& rows,
                    std::vector<std::string>& problems) {
    std::string document;
    if (!ReadFile(file, document)) {
        std::fprintf(stderr, "levelgen: cannot read %s\n", file.c_str());
        return false;
    }
    std::string error;
    if (!levelgen::ReadLevelTable(document, rows, problems, &error)) {
        std::fprintf(stderr, "levelgen: %s: %s\n", file.c_str(), error.c_str());
        return false;
    }
    return true;
}

// Writes beside the target and renames, so a failed run never leaves half a file.
bool WriteFile(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Level ranges the summaries group by.
const int kRangeEnds[] = {2, 10, 50, 100, 300, 600, 1000, 1500, 2000, 3000, 1 << 30};

std::string RangeName(int id) {
    int lo = 1;
    for (int end : kRangeEnds) {
        if (id <= end) {
            if (end == (1 << 30)) return std::to_string(lo) + "+";
            return std::to_string(lo) + "-" + std::to_string(end);
        }
        lo = end + 1;
    }
    return "?";
}

struct RangeStats {
    int count = 0;
    int minLen = 1 << 30, maxLen = 0;
    long sumLen = 0;
    int minColors = 99, maxColors = 0;
    void Add(int len, int colors) {
        ++count;
        minLen = std::min(minLen, len);
        maxLen = std::max(maxLen, len);
        sumLen += len;
        minColors = std::min(minColors, colors);
        maxColors = std::max(maxColors, colors);
    }
};

void PrintRanges(const std::map<int, std::pair<std::string, RangeStats>>& ranges) {
    std::printf("  %-11s %6s %8s %8s\n", "levels", "count", "moves", "colours");
    for (const auto& [first, named] : ranges) {
        const RangeStats& s = named.second;
        std::printf("  %-11s %6d %3d-%-3d avg %4.1f  %2d-%-2d\n", named.first.c_str(), s.count,
                    s.minLen, s.maxLen, s.count ? double(s.sumLen) / s.count : 0.0, s.minColors,
                    s.maxColors);
    }
}

int ColorCount(const std::vector<std::vector<int>>& bottles) {
    std::uint64_t small = 0;  // colours 1..63, the usual ones
    std::set<int> other;
    for (auto& b : bottles)
        for (int c : b) {
            if (c > 0 && c < 64)
                small |= std::uint64_t{1} << c;
            else if (c)
                other.insert(c);
        }
    return std::popcount(small) + static_cast<int>(other.size());
}

// [SECTION] Generate

struct Generated {
    std::vector<DealtLevel> candidates;  // most wanted first
    levelgen::LevelPlan plan;
};

Generated Candidates(int id, std::uint64_t seed, int round) {
    Generated g;
    if (levelgen::IsTeachingLevel(id)) {
        DealtLevel d;
        d.bottles = levelgen::TeachingLevel(id);
        SolveOptions opt;
        opt.proveShortest = true;
        d.solution = SolveLevel(d.bottles, 0, opt);
        g.candidates.push_back(std::move(d));
        g.plan.id = id;
        return g;
    }
    g.plan = levelgen::PlanLevel(id, seed);
    // A later round only runs when every earlier candidate was taken already.
    std::uint64_t stream = static_cast<std::uint64_t>(id) + (std::uint64_t(round) << 32);
    g.candidates = DealCandidates(g.plan.recipe, MixSeed(seed, stream));
    return g;
}

// Colour numbers for the level: the dealt colours 1..k map onto k of the
// style colours, drawn per level so the boards do not all look alike.
std::vector<std::vector<int>> Recolour(const std::vector<std::vector<int>>& bottles, int id,
                                       std::uint64_t seed) {
    std::vector<int> palette;
    for (int c = 1; c <= levelgen::kStyleColors; ++c) palette.push_back(c);
    Rng rng(MixSeed(seed ^ 0xC0105u, static_cast<std::uint64_t>(id)));
    for (std::size_t i = palette.size(); i > 1; --i)
        std::swap(palette[i - 1], palette[rng.Below(static_cast<std::uint32_t>(i))]);
    std::vector<std::vector<int>> out = bottles;
    for (auto& b : out)
        for (int& c : b) c = palette[c - 1];
    return out;
}

int Generate(const Args& a) {
    auto t0 = std::chrono::steady_clock::now();
    int threads =
        a.threads > 0 ? a.threads : std::max(1u, std::min(6u, std::thread::hardware_concurrency()));

    // Candidates of every level in parallel: each level's deals depend on
    // the seed and its id only, so the thread count changes nothing.
    std::vector<Generated> gen(a.count + 1);
    std::atomic<int> nextId{1};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int id = nextId++; id <= a.count; id = nextId++)
                gen[id] = Candidates(id, a.seed, 0);
        });
    for (auto& th : pool) th.join();

    // Then in level order: the first candidate whose board is new.
    std::set<std::vector<BottleWord>> used;
    std::vector<LevelRow> rows;
    std::map<int, std::pair<std::string, RangeStats>> ranges;
    std::vector<int> colourCount(a.count + 1);
    int rounds = 0;
    for (int id = 1; id <= a.count; ++id) {
        const DealtLevel* chosen = nullptr;
        for (int round = 0; !chosen; ++round) {
            if (round > 0) {
                gen[id] = Candidates(id, a.seed, round);
                ++rounds;
            }
            if (round > 20) {
                std::fprintf(stderr, "levelgen: level %d: no new board after %d rounds\n", id,
                             round);
                return 1;
            }
            for (const DealtLevel& d : gen[id].candidates) {
                Board b;
                Board::FromLists(d.bottles, d.emptyBottles, b);
                if (used.insert(LayoutKey(b)).second) {
                    chosen = &d;
                    break;
                }
            }
        }
        std::vector<std::vector<int>> bottles =
            levelgen::IsTeachingLevel(id) ? chosen->bottles : Recolour(chosen->bottles, id, a.seed);
        LevelRow r;
        r.id = id;
        r.level = id;
        r.bottleCount = static_cast<int>(bottles.size()) + chosen->emptyBottles;
        levelgen::BoardShape(r.bottleCount, r.row, r.column);
        r.info = FormatLevelInfo(bottles);
        rows.push_back(std::move(r));
        auto& slot = ranges[std::stoi(RangeName(id))];
        slot.first = RangeName(id);
        slot.second.Add(chosen->solution.Length(), ColorCount(bottles));
    }

    std::string document;
    ReadFile(a.out, document);  // a missing file starts an empty document
    std::string error;
    if (!levelgen::SpliceTable(document, "Level", levelgen::FormatLevelTable(rows), &error)) {
        std::fprintf(stderr, "levelgen: %s: %s\n", a.out.c_str(), error.c_str());
        return 1;
    }
    // Read the result back with the game's JSON library before replacing
    // anything: a document broken elsewhere must not be written over.
    std::vector<LevelRow> back;
    std::vector<std::string> problems;
    if (!levelgen::ReadLevelTable(document, back, problems, &error) || !problems.empty() ||
        back.size() != rows.size()) {
        std::fprintf(stderr, "levelgen: %s: the written document does not read back: %s\n",
                     a.out.c_str(), problems.empty() ? error.c_str() : problems[0].c_str());
        return 1;
    }
    if (!WriteFile(a.out, document)) {
        std::fprintf(stderr, "levelgen: cannot write %s\n", a.out.c_str());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("levelgen: wrote %d levels to %s in %.1f s (%d threads, %d extra rounds)\n",
                a.count, a.out.c_str(), secs, threads, rounds);
    std::printf("shortest solutions by level range:\n");
    PrintRanges(ranges);
    return 0;
}

// [SECTION] Verify

// Plays the moves the tutorial hand shows on levels 1 and 2: the ball is the
// top of the first mixed full bottle, else of the bottle still selected from
// the last move, else of the first bottle; it goes to the first other bottle
// that takes it. True when those `steps` moves win the level.
bool GuidedMovesWin(Board board, int steps) {
    int selected = -1;
    for (int step = 0; step < steps; ++step) {
        int from = -1;
        for (int i = 0; i < board.Count() && from < 0; ++i)
            if (Board::Size(board.At(i)) == BOTTLE_CAPACITY && !Board::IsComplete(board.At(i)))
                from = i;
        if (from < 0 && selected >= 0 && board.At(selected) != 0) from = selected;
        if (from < 0 && board.Count() > 0 && board.At(0) != 0) from = 0;
        if (from < 0 || Board::IsComplete(board.At(from)))
            return false;  // a finished bottle ignores taps
        int to = -1;
        for (int i = 0; i < board.Count() && to < 0; ++i)
            if (i != from &&
                (board.At(i) == 0 || Board::Top(board.At(i)) == Board::Top(board.At(from))) &&
                Board::Size(board.At(i)) < BOTTLE_CAPACITY)
                to = i;
        if (to < 0) return false;
        board.Apply({from, to});
        selected = from;
    }
    return board.IsSolved();
}

// What checking one level found, kept until the levels are printed in order.
struct LevelCheck {
    std::vector<std::string> before;  // lines printed before the same-board check
    std::vector<std::string> after;   // and after it
    int bad = 0;
    bool haveKey = false;  // the board was read: `shape` and `board` hold it
    std::vector<std::uint64_t> shape;
    Board board;
    bool solved = false;
    double ms = 0;
    std::size_t nodes = 0;
    int length = 0;
    int colours = 0;
};

// Every check of one level that needs no other level; the search runs here.
LevelCheck CheckLevel(const LevelRow& r, const Args& a) {
    LevelCheck c;
    auto report = [&](std::vector<std::string>& into, const std::string& why) {
        into.push_back("BAD level " + std::to_string(r.id) + ": " + why);
        ++c.bad;
    };
    std::vector<std::vector<int>> bottles;
    std::string why;
    if (!ParseLevelInfo(r.info, bottles, &why)) {
        report(c.before, "LevelInfo: " + why);
        return c;
    }
    int empty = r.bottleCount - static_cast<int>(bottles.size());
    if (empty < 0) {
        report(c.before, "BottleCount " + std::to_string(r.bottleCount) + " is below the " +
                             std::to_string(bottles.size()) + " listed bottles");
        return c;
    }
    if (r.bottleCount > MAX_BOTTLES - 1) {
        report(c.before, std::to_string(r.bottleCount) +
                             " bottles: the extra bottle would not fit the board of 18");
        return c;
    }
    if (r.level != r.id)
        c.before.push_back("note level " + std::to_string(r.id) + ": Level column says " +
                           std::to_string(r.level));
    Board board;
    if (!Board::FromLists(bottles, empty, board, &why)) {
        report(c.before, why);
        return c;
    }
    std::string counts = CheckColorCounts(board);
    if (!counts.empty()) {
        report(c.before, counts);
        return c;
    }
    int maxColour = 0;
    for (auto& b : bottles)
        for (int colour : b) maxColour = std::max(maxColour, colour);
    if (maxColour > levelgen::kStyleColors) {
        report(c.before, "colour " + std::to_string(maxColour) + " has no ball sprite (1.." +
                             std::to_string(levelgen::kStyleColors) + ")");
        return c;
    }
    for (int i = 0; i < board.Count(); ++i)
        if (Board::IsComplete(board.At(i)))
            c.before.push_back("note level " + std::to_string(r.id) + ": bottle " +
                               std::to_string(i + 1) + " is complete from the start");
    c.shape = LayoutShape(board);
    c.board = board;
    c.haveKey = true;

    auto t0 = std::chrono::steady_clock::now();
    SolveResult s;
    if (a.search == Search::Plain) {
        s = levelgen::SolvePlainDepthFirst(board);
    } else {
        SolveOptions opt;
        opt.proveShortest = a.prove || r.id <= 2;
        opt.anyLength = true;
        s = SolveBoard(board, opt);
    }
    c.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    c.nodes = s.nodes;
    if (!s.Solved()) {
        report(c.after, s.status == SolveStatus::Unsolvable ? "cannot be solved"
                                                            : "no solution within the node budget");
        return c;
    }
    c.solved = true;
    c.length = s.Length();
    c.colours = ColorCount(bottles);
    if (s.Length() == 0) report(c.after, "already solved at the start");
    if (!CheckSolution(board, s.moves)) report(c.after, "solver returned a wrong list");
    // The tutorial guides one move on level 1 and two on level 2 (the plain
    // search never looks for short lists, so it is not held to that).
    if (r.id <= 2 && a.search != Search::Plain && s.Length() != r.id)
        report(c.after, "teaching level needs " + std::to_string(s.Length()) + " moves, not " +
                            std::to_string(r.id));
    if (r.id <= 2 && !GuidedMovesWin(board, r.id))
        report(c.after, "the tutorial's guided moves do not win it");
    if (a.list) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "level %d: %d colours, %d bottles, %d empty, %d moves%s, %zu boards", r.id,
                      c.colours, r.bottleCount, empty, s.Length(), s.shortest ? " (shortest)" : "",
                      s.nodes);
        c.after.push_back(line);
    }
    return c;
}

int Verify(const Args& a) {
    std::vector<LevelRow> rows;
    std::vector<std::string> problems;
    if (!LoadLevelTable(a.file, rows, problems)) return 1;
    int bad = static_cast<int>(problems.size());
    for (const std::string& p : problems) std::printf("BAD %s\n", p.c_str());

    // IDs 1..N, each once.
    std::set<int> ids;
    for (const LevelRow& r : rows)
        if (!ids.insert(r.id).second) {
            std::printf("BAD level %d: ID used twice\n", r.id);
            ++bad;
        }
    int n = static_cast<int>(rows.size());
    for (int id = 1; id <= n; ++id)
        if (!ids.count(id)) {
            std::printf("BAD IDs: %d missing (IDs must run 1..%d)\n", id, n);
            ++bad;
        }

    // Levels are checked on every core; what each found is printed in table order.
    std::vector<LevelCheck> checks(rows.size());
    int threads = a.threads > 0 ? a.threads : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, n));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < rows.size(); i = next++)
            checks[i] = CheckLevel(rows[i], a);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();

    // Boards of one shape, with their layout key once one is needed: most
    // shapes occur once, and making a key costs more than solving.
    struct Earlier {
        int id;
        std::size_t row;
        std::vector<BottleWord> key;
    };
    std::map<std::vector<std::uint64_t>, std::vector<Earlier>> shapes;
    auto sameBoard = [&](std::size_t row) {
        std::vector<Earlier>& alike = shapes[checks[row].shape];
        alike.push_back({rows[row].id, row, {}});
        if (alike.size() == 1) return 0;
        for (Earlier& e : alike)
            if (e.key.empty()) e.key = LayoutKey(checks[e.row].board);
        for (std::size_t k = 0; k + 1 < alike.size(); ++k)
            if (alike[k].key == alike.back().key) return alike[k].id;
        return 0;
    };
    std::vector<double> times;
    std::vector<double> nodes;
    std::map<int, std::pair<std::string, RangeStats>> ranges;
    int worstId = 0;
    double worst = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& r = rows[i];
        const LevelCheck& c = checks[i];
        for (const std::string& line : c.before) std::printf("%s\n", line.c_str());
        bad += c.bad;
        if (!c.haveKey) continue;
        if (int twin = sameBoard(i)) {
            std::printf("BAD level %d: same board as level %d\n", r.id, twin);
            ++bad;
        }
        for (const std::string& line : c.after) std::printf("%s\n", line.c_str());
        times.push_back(c.ms);
        nodes.push_back(static_cast<double>(c.nodes));
        if (c.ms > worst) {
            worst = c.ms;
            worstId = r.id;
        }
        if (!c.solved) continue;
        auto& slot = ranges[std::stoi(RangeName(r.id))];
        slot.first = RangeName(r.id);
        slot.second.Add(c.length, c.colours);
    }

    std::printf("levels: %d, bad: %d\n", n, bad);
    if (!times.empty()) {
        std::printf("solve time: median %.3f ms, worst %.3f ms (level %d), total %.0f ms\n",
                    Median(times), worst, worstId, [&] {
                        double t = 0;
                        for (double x : times) t += x;
                        return t;
                    }());
        double allNodes = 0;
        for (double x : nodes) allNodes += x;
        std::printf("nodes expanded: median %.0f, worst %.0f, total %.0f\n", Median(nodes),
                    *std::max_element(nodes.begin(), nodes.end()), allNodes);
        std::printf("solution lengths by level range (%s):\n",
                    a.prove ? "proven shortest" : "found, not always shortest");
        PrintRanges(ranges);
    }
    return bad == 0 ? 0 : 1;
}

// [SECTION] Solve

int Solve(const Args& a) {
    std::vector<std::vector<int>> bottles;
    std::string why;
    if (!ParseLevelInfo(a.text, bottles, &why)) {
        std::fprintf(stderr, "levelgen: %s\n", why.c_str());
        return 1;
    }
    SolveOptions opt;
    opt.proveShortest = a.prove;
    SolveResult s = SolveLevel(bottles, a.empty, opt);
    switch (s.status) {
        case SolveStatus::Invalid:
            std::printf("invalid layout: %s\n", s.error.c_str());
            return 1;
        case SolveStatus::Unsolvable:
            std::printf("no solution (%zu boards searched)\n", s.nodes);
            return 1;
        case SolveStatus::LimitReached:
            std::printf("no solution found within the node budget (%zu boards)\n", s.nodes);
            return 1;
        case SolveStatus::Solved:
            break;
    }
    std::printf("%d moves (%s), %zu boards expanded\n", s.Length(),
                s.shortest ? "shortest" : "not proven shortest", s.nodes);
    for (std::size_t i = 0; i < s.moves.size(); ++i)
        std::printf("%3zu: %d -> %d\n", i + 1, s.moves[i].from + 1, s.moves[i].to + 1);
    return 0;
}

int Dump(const Args& a) {
    std::vector<LevelRow> rows;
    std::vector<std::string> problems;
    if (!LoadLevelTable(a.file, rows, problems)) return 1;
    for (const LevelRow& r : rows)
        std::printf("%d\t%d\t%d\t%d\t%d\t%s\n", r.id, r.level, r.bottleCount, r.row, r.column,
                    r.info.c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Args a;
    if (std::string problem = ParseArgs(argc, argv, a); !problem.empty()) return Usage(problem);
    if (a.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (a.command == "--generate") return Generate(a);
    if (a.command == "--verify") return Verify(a);
    if (a.command == "--solve") return Solve(a);
    return Dump(a);
}
