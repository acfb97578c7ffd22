// JSON documents and threads: a document parsed on a thread that then ends
// leaks nothing and gives its memory back, whether it was dropped there or
// handed over whole to another thread; a worker that keeps parsing for the
// main thread does not grow. (Run under the asan preset, leak checking at
// exit covers the same paths.)

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "framework/json/Json.h"

using namespace yondo;

namespace {

// A table of a few hundred kilobytes: several chunks and many segments of
// the node pool, names, strings, numbers of every class.
std::string TableText(int rows) {
    std::string text = "{\"name\":\"table\",\"rows\":[";
    for (int i = 0; i < rows; ++i) {
        if (i) text += ',';
        text += "{\"id\":" + std::to_string(i) + ",\"label\":\"row " + std::to_string(i) +
                " \\u00e9\",\"big\":" + std::to_string(int64_t{1} << 40 | i) +
                ",\"ratio\":" + std::to_string(i) + ".25,\"cells\":[1,2.5,true,null,\"x\"]}";
    }
    return text + "]}";
}

const std::string& Table() {
    static const std::string text = TableText(4000);
    return text;
}

void ExpectUsage(jpool::Usage actual, jpool::Usage expected, const char* when) {
    EXPECT_EQ(actual.pools, expected.pools) << when;
    EXPECT_EQ(actual.chunkBytes, expected.chunkBytes) << when;
}

TEST(JsonThreads, AnEndedThreadGivesItsPoolBack) {
    // How the document leaves the parsing thread, and what the main thread
    // still holds of it when that thread has ended.
    enum class HandOver { Dropped, WholeDocument, OneRowKept };
    struct Case {
        const char* name;
        HandOver handOver;
    };
    const Case cases[] = {
        {"dropped on its own thread", HandOver::Dropped},
        {"moved to the main thread whole", HandOver::WholeDocument},
        {"moved, then only one row kept", HandOver::OneRowKept},
    };
    JToken::Parse("[1]");  // the main thread's own pool exists before the baseline
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const jpool::Usage before = jpool::CurrentUsage();
        JPtr<JToken> received;
        std::thread parser([&] {
            JPtr<JToken> doc = JToken::Parse(Table());
            ASSERT_EQ(doc["rows"]->Count(), 4000);
            if (c.handOver != HandOver::Dropped) received = std::move(doc);
        });
        parser.join();
        if (c.handOver == HandOver::Dropped) {
            ExpectUsage(jpool::CurrentUsage(), before, "after the thread ended");
            continue;
        }
        ASSERT_TRUE(received);
        EXPECT_EQ(jpool::CurrentUsage().pools, before.pools + 1);
        EXPECT_EQ(received["rows"][3999]["label"]->AsString(), "row 3999 \xc3\xa9");
        EXPECT_EQ(received["rows"][7]["big"]->AsLong(), int64_t{1} << 40 | 7);
        JPtr<JToken> row;
        if (c.handOver == HandOver::OneRowKept) row = received["rows"][12];
        received = JPtr<JToken>();
        if (row) {
            EXPECT_EQ(jpool::CurrentUsage().pools, before.pools + 1) << "a kept row holds its pool";
            EXPECT_EQ(row["ratio"]->AsDouble(), 12.25);
            row = JPtr<JToken>();
        }
        ExpectUsage(jpool::CurrentUsage(), before, "after the last node went");
    }
}

TEST(JsonThreads, OnlyATreeNoOtherHandleReachesMayChangeThreads) {
    struct Case {
        const char* name;
        std::function<bool(const JPtr<JObject>&)> check;  // keeps what it makes alive
        bool unshared;
    };
    auto parsed = [] { return JObject::Parse("{'a':{'b':[1,{'c':2}]},'d':[3]}"); };
    const Case cases[] = {
        {"as parsed", [](const JPtr<JObject>& doc) { return doc->IsUnshared(); }, true},
        {"a second handle to the root",
         [](const JPtr<JObject>& doc) {
             JPtr<JObject> other = doc;
             return doc->IsUnshared();
         },
         false},
        {"a handle kept deep inside",
         [](const JPtr<JObject>& doc) {
             JPtr<JToken> inner = doc["a"]["b"][1];
             return doc->IsUnshared();
         },
         false},
        {"a handle kept to a number in an array",
         [](const JPtr<JObject>& doc) {
             JPtr<JToken> number = doc["d"][0];
             return doc->IsUnshared();
         },
         false},
        {"a number handed out, then dropped",
         [](const JPtr<JObject>& doc) {
             { JPtr<JToken> number = doc["d"][0]; }
             return doc->IsUnshared();
         },
         true},
        {"a handle kept, then dropped",
         [](const JPtr<JObject>& doc) {
             { JPtr<JToken> inner = doc["a"]["b"][1]; }
             return doc->IsUnshared();
         },
         true},
        {"one node stored twice",
         [](const JPtr<JObject>& doc) {
             doc->Set("e", doc["d"]);
             return doc->IsUnshared();
         },
         false},
        {"a copy stored instead",
         [](const JPtr<JObject>& doc) {
             doc->Set("e", doc["d"]->Copy());
             return doc->IsUnshared();
         },
         true},
        {"a subtree still in another tree",
         [](const JPtr<JObject>& doc) {
             JPtr<JArray> outside = JArray::New();
             outside->Add(doc["a"]);
             return doc->IsUnshared();
         },
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.check(parsed()), c.unshared) << c.name;
    }
}

TEST(JsonThreads, ManyShortThreadsAtOnceLeaveNothing) {
    JToken::Parse("[1]");
    const jpool::Usage before = jpool::CurrentUsage();
    std::vector<JPtr<JToken>> received(8);
    std::vector<std::thread> parsers;
    for (size_t i = 0; i < received.size(); ++i) {
        parsers.emplace_back([&received, i] {
            JPtr<JToken> doc = JToken::Parse(TableText(200 + static_cast<int>(i)));
            JToken::Parse(Table());  // a second document dropped at once
            if (i % 2 == 0) received[i] = std::move(doc);
        });
    }
    for (std::thread& t : parsers) t.join();
    for (size_t i = 0; i < received.size(); i += 2) {
        EXPECT_EQ(received[i]["rows"]->Count(), 200 + static_cast<int>(i));
    }
    received.clear();
    ExpectUsage(jpool::CurrentUsage(), before, "after every document went");
}

TEST(JsonThreads, AWorkerParsingForTheMainThreadDoesNotGrow) {
    // The worker parses a document, hands it over and waits until the main
    // thread has dropped it; the blocks come back to the worker's pool and
    // are used again for the next document.
    JToken::Parse("[1]");
    const jpool::Usage before = jpool::CurrentUsage();
    std::mutex lock;
    std::condition_variable changed;
    JPtr<JToken> slot;
    bool done = false;
    constexpr int ROUNDS = 30;
    size_t bytesAfterRound[ROUNDS] = {};
    std::thread worker([&] {
        for (int round = 0; round < ROUNDS; ++round) {
            JPtr<JToken> doc = JToken::Parse(Table());
            std::unique_lock<std::mutex> hold(lock);
            slot = std::move(doc);
            changed.notify_all();
            changed.wait(hold, [&] { return !slot; });
            bytesAfterRound[round] = jpool::CurrentUsage().chunkBytes;
        }
        std::lock_guard<std::mutex> hold(lock);
        done = true;
        changed.notify_all();
    });
    for (;;) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [&] { return slot || done; });
        if (done) break;
        EXPECT_EQ(slot["name"]->AsString(), "table");
        slot = JPtr<JToken>();
        changed.notify_all();
    }
    worker.join();
    EXPECT_GT(bytesAfterRound[0], before.chunkBytes);
    EXPECT_EQ(bytesAfterRound[ROUNDS - 1], bytesAfterRound[1]);
    ExpectUsage(jpool::CurrentUsage(), before, "after the worker ended");
}

}  // namespace
