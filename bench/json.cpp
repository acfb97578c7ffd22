// Parse and compact-write speed of our JSON library against RapidJSON (DOM)
// and nlohmann::json, on the generated documents of JsonShapes.h (a table
// shaped like the game's data file, long strings, doubles) and on
// assets/Data.json when it exists. bench/json_cat.sh measures whole programs. After the runs the ratios
// ours/RapidJSON and ours/nlohmann are printed (below 1: ours is faster).

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "JsonShapes.h"
#include "framework/json/Json.h"

namespace {

// Compares three JSON libraries by running the same parse and write loops over a shared set of
// in-memory documents. main registers one benchmark per operation, document and library, runs them
// through RatioReporter, then looks up the best times by name to print the ratios. Benchmarks hold
// plain pointers to these entries, so the list must not change once registration has begun.
struct Doc {
    std::string name;
    std::string text;
};

std::vector<Doc>& Docs() {
    // Built on the first call and kept until the program ends, so generating and reading the texts
    // falls outside the timed loops.
    static std::vector<Doc> docs = [] {
        std::vector<Doc> list;
        list.push_back({"table", jsonshapes::Table(25000)});
        list.push_back({"strings", jsonshapes::Strings(3'000'000)});
        list.push_back({"doubles", jsonshapes::Doubles(3'000'000)});
        std::ifstream file(std::string(TUBESORT_ASSET_DIR) + "/Data.json", std::ios::binary);
        // Without the file the list has three entries, and no benchmarks are registered for a
        // fourth.
        if (file) {
            std::stringstream ss;
            ss << file.rdbuf();
            list.push_back({"Data.json", ss.str()});
        }
        return list;
    }();
    return docs;
}

void ParseOurs(benchmark::State& state, const Doc* doc) {
    for (auto _ : state) {
        // The root leaves scope inside the iteration, so its release is timed along with the
        // parse, as it is for the other two libraries.
        yondo::JPtr<yondo::JToken> root = yondo::JToken::Parse(doc->text);
        benchmark::DoNotOptimize(root.Get());
    }
    state.SetBytesProcessed(state.iterations() * doc->text.size());
}

void ParseRapid(benchmark::State& state, const Doc* doc) {
    for (auto _ : state) {
        rapidjson::Document d;
        d.Parse(doc->text.data(), doc->text.size());
        if (d.HasParseError()) state.SkipWithError("RapidJSON could not parse the document");
        benchmark::DoNotOptimize(&d);
    }
    state.SetBytesProcessed(state.iterations() * doc->text.size());
}

void ParseNlohmann(benchmark::State& state, const Doc* doc) {
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(doc->text);
        benchmark::DoNotOptimize(&j);
    }
    state.SetBytesProcessed(state.iterations() * doc->text.size());
}

void WriteOurs(benchmark::State& state, const Doc* doc) {
    // Parsed once before the loop, so only the writing is timed.
    yondo::JPtr<yondo::JToken> root = yondo::JToken::Parse(doc->text);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = root->ToString();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The rate counts the bytes this library wrote, not the size of the source text, since each
    // library may format the same values at a different length.
    state.SetBytesProcessed(state.iterations() * bytes);
}

void WriteRapid(benchmark::State& state, const Doc* doc) {
    rapidjson::Document d;
    d.Parse(doc->text.data(), doc->text.size());
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh buffer each time makes its growth part of the cost, matching the new string that
        // the other two writers return per iteration.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        d.Accept(writer);
        bytes = buffer.GetSize();
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void WriteNlohmann(benchmark::State& state, const Doc* doc) {
    nlohmann::json j = nlohmann::json::parse(doc->text);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = j.dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Console output as usual, plus the best time of each benchmark kept for the
// ratios (the machine is shared, so the minimum is the steadiest figure).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions add summary rows such as mean and standard deviation, which are not
            // measurements of their own. A failed run is left out too, so its ratio line is
            // missing rather than wrong.
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            double t = run.GetAdjustedRealTime();
            // emplace leaves an existing entry alone and returns it, so the next line can lower
            // it: times of 12, 11 and 11.5 end as 11. Times compare directly because every
            // benchmark here reports in milliseconds.
            auto [at, added] = times.emplace(run.benchmark_name(), t);
            if (!added && t < at->second) at->second = t;
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    for (const Doc& doc : Docs()) {
        std::printf("document %s: %.2f MB\n", doc.name.c_str(), doc.text.size() / 1e6);
        const Doc* d = &doc;
        for (const char* op : {"Parse", "Write"}) {
            bool parse = op[0] == 'P';
            // The names built here are the keys used for the ratios after the runs. An option that
            // adds a suffix to the reported name, such as UseRealTime, would make those lookups
            // miss.
            benchmark::RegisterBenchmark((std::string(op) + "/" + doc.name + "/ours").c_str(),
                                         parse ? ParseOurs : WriteOurs, d)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(op) + "/" + doc.name + "/rapidjson").c_str(),
                                         parse ? ParseRapid : WriteRapid, d)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(op) + "/" + doc.name + "/nlohmann").c_str(),
                                         parse ? ParseNlohmann : WriteNlohmann, d)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Five repetitions unless asked otherwise; the ratios use the best of them.
    std::vector<char*> args(argv, argv + argc);
    // args stores a pointer into this string, so it has to outlive the call to Initialize.
    std::string repetitions = "--benchmark_repetitions=5";
    bool given = false;
    for (int i = 1; i < argc; ++i)
        given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!given) args.push_back(repetitions.data());
    argc = static_cast<int>(args.size());
    // Taken after the push_back, which may have moved the array.
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Doc& doc : Docs()) {
        for (const char* op : {"Parse", "Write"}) {
            std::string base = std::string(op) + "/" + doc.name + "/";
            auto& t = reporter.times;
            // A filter on the command line can leave some of the three unmeasured. Indexing the
            // map with a missing name would insert a zero and spoil the division, so the line is
            // skipped.
            if (!t.count(base + "ours") || !t.count(base + "rapidjson") ||
                !t.count(base + "nlohmann"))
                continue;
            // With best times of 8 ms for ours and 10 ms for RapidJSON the first ratio prints as
            // 0.80.
            std::printf("%-28s ours/RapidJSON %.2f   ours/nlohmann %.2f\n", base.c_str(),
                        t[base + "ours"] / t[base + "rapidjson"],
                        t[base + "ours"] / t[base + "nlohmann"]);
        }
    }
    benchmark::Shutdown();
    return 0;
}
