/*
 * Checks how listeners are registered on, removed from and run by an event bus, with calls
 * recorded as letters in a string. Each test gets a new fixture with its own bus, two events and
 * one log that both boards append to, so the order and number of calls can be read from the text.
 * A listener is matched by its target together with its function or key, which lets a test build
 * an equal one again to remove it. The later tests cover lists changed during a trigger, a
 * throwing listener and targets destroyed while still registered.
 */
#include "client/EventModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using game::ClientEvent;
using game::EventArgs;
using game::EventListener;
using game::EventModule;

// A screen-like listener that records what it saw.
struct Board {
    std::string name;
    std::string* log;
    void Refresh() { *log += name; }
    // With two arguments and an event numbered 5, board a would append "a5:2": the argument count
    // is logged, not the values.
    void RefreshWith(const ClientEvent& e, const EventArgs& args) {
        *log += name + std::to_string(e.ID()) + ":" + std::to_string(args.size());
    }
};

class EventModuleTest : public ::testing::Test {
public:
    EventModule bus;
    ClientEvent evt;
    ClientEvent other;
    std::string log;
    // Both boards point at the fixture's one log, so clearing it resets what either has written.
    Board a{"a", &log};
    Board b{"b", &log};
};

TEST_F(EventModuleTest, RegisterRemoveAndTrigger) {
    struct Case {
        const char* what;
        std::function<void(EventModuleTest&)> act;
        const char* log;
    };
    // Every call builds a new listener object, so the removals below succeed only because equal
    // target and function make equal listeners.
    auto listenA = [](EventModuleTest& t) { return EventListener::Of(&t.a, &Board::Refresh); };
    auto listenB = [](EventModuleTest& t) { return EventListener::Of(&t.b, &Board::Refresh); };
    const Case cases[] = {
        {"nobody registered", [](EventModuleTest&) {}, ""},
        {"registration order",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenB(t));
             t.bus.Register(t.evt, listenA(t));
         },
         "ba"},
        {"twice runs twice",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.evt, listenA(t));
         },
         "aa"},
        {"removing one of two equal leaves one",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.evt, listenA(t));
             t.bus.Remove(t.evt, listenA(t));
         },
         "a"},
        {"remove takes the last occurrence",
         [&](EventModuleTest& t) {
             // The order is a, b, a. Dropping the last a leaves "ab", while dropping the first
             // would leave "ba".
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.evt, listenB(t));
             t.bus.Register(t.evt, listenA(t));
             t.bus.Remove(t.evt, listenA(t));
         },
         "ab"},
        {"removing a stranger does nothing",
         [&](EventModuleTest& t) {
             // Two misses are tried: a listener that is not in this event's list, and an event
             // that has no listeners in this case.
             t.bus.Register(t.evt, listenA(t));
             t.bus.Remove(t.evt, listenB(t));
             t.bus.Remove(t.other, listenA(t));
         },
         "a"},
        {"same function, other target is another listener",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.evt, listenB(t));
             t.bus.Remove(t.evt, listenB(t));
         },
         "a"},
        {"same target, other function is another listener",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             // Both functions belong to the same board. If removal compared targets alone, Refresh
             // would go too and its "a" would be missing.
             t.bus.Remove(t.evt, EventListener::Of(&t.a, &Board::RefreshWith));
         },
         "a"},
        {"emptied entry triggers nothing",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Remove(t.evt, listenA(t));
         },
         ""},
        {"remove all of one event",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.other, listenB(t));
             t.bus.RemoveAll(t.evt);
             // The loop below triggers only evt, so a case that needs to see the other event's
             // list must trigger it itself.
             t.bus.Trigger(t.other, {});
         },
         "b"},
        {"remove all events",
         [&](EventModuleTest& t) {
             t.bus.Register(t.evt, listenA(t));
             t.bus.Register(t.other, listenB(t));
             t.bus.RemoveAll();
             t.bus.Trigger(t.other, {});
         },
         ""},
        {"events keep separate lists",
         [&](EventModuleTest& t) { t.bus.Register(t.other, listenA(t)); }, ""},
    };
    for (const Case& c : cases) {
        EventModuleTest& t = *this;
        // All cases run on one fixture, so listeners left by the previous case would run again
        // without this reset.
        t.bus.RemoveAll();
        t.log.clear();
        c.act(t);
        t.bus.Trigger(t.evt, {});
        EXPECT_EQ(t.log, c.log) << c.what;
    }
}

TEST_F(EventModuleTest, ListenerGetsEventAndArguments) {
    bus.Register(evt, EventListener::Of(&a, &Board::RefreshWith));
    bus.Trigger(evt, EventArgs{120, 7});
    EXPECT_EQ(log, "a" + std::to_string(evt.ID()) + ":2");
}

TEST_F(EventModuleTest, ChangesDuringDispatchCountFromTheNextTrigger) {
    // The first listener removes the second and adds a third; this trigger still runs
    // the second and not the third.
    auto second = EventListener::Of(&b, &Board::Refresh);
    // Lambdas cannot be compared, so a keyed listener is identified by its owner and number
    // instead.
    auto third =
        EventListener::Keyed(this, 3, [this](const ClientEvent&, const EventArgs&) { log += "c"; });
    bus.Register(evt, EventListener::Keyed(this, 1, [&](const ClientEvent&, const EventArgs&) {
                     log += "1";
                     bus.Remove(evt, second);
                     bus.Register(evt, third);
                 }));
    bus.Register(evt, second);
    // During this pass the log gets "1", then "b" from the listener just removed; the newly
    // registered "c" has to wait.
    bus.Trigger(evt, {});
    EXPECT_EQ(log, "1b");
    log.clear();
    // The key alone finds the listener, so no function is needed. Left in place, it would log "1"
    // again and register a further third.
    bus.Remove(evt, EventListener::Keyed(this, 1, nullptr));
    bus.Trigger(evt, {});
    EXPECT_EQ(log, "c");
}

TEST_F(EventModuleTest, ListenerThatThrowsStopsTheDispatch) {
    // The thrower is registered first, so the board after it is reached only if the dispatch
    // carries on past the exception.
    bus.Register(evt, EventListener::Keyed(this, 1, [](const ClientEvent&, const EventArgs&) {
                     throw std::runtime_error("refresh failed");
                 }));
    bus.Register(evt, EventListener::Of(&a, &Board::Refresh));
    EXPECT_THROW(bus.Trigger(evt, {}), std::runtime_error);
    EXPECT_EQ(log, "");
}

// A screen is an engine object: it may be destroyed without removing its listeners.
struct Screen : engine::Object {
    std::string* log = nullptr;
    void Refresh() { *log += "s"; }
};

TEST_F(EventModuleTest, ListenersOfADestroyedObjectAreSkippedAndDropped) {
    auto screen = std::make_unique<Screen>();
    screen->log = &log;
    bus.Register(evt, EventListener::Of(screen.get(), &Screen::Refresh));
    bus.Register(evt, EventListener::Of(&a, &Board::Refresh));
    // A multicast of plain delegates has to treat a destroyed target the same way as the bus does.
    game::Multicast<void()> timers;
    timers.Add(game::Delegate<void()>::Of(screen.get(), &Screen::Refresh));
    bus.Trigger(evt, {});
    timers.Invoke();
    // The bus gives "s" and "a" in registration order, then the multicast adds the last "s".
    EXPECT_EQ(log, "sas");

    screen.reset();
    log.clear();
    bus.Trigger(evt, {});
    timers.Invoke();
    EXPECT_EQ(log, "a");
    bus.Register(evt, EventListener::Of(&b, &Board::Refresh));
    // Boards a and b remain. The screen's entry is gone by now, whether it was dropped by the
    // trigger or by this registration.
    EXPECT_EQ(bus.ListenerCount(evt), 2u);
    timers.Add(game::Delegate<void()>::Of(&a, &Board::Refresh));
    EXPECT_EQ(timers.Count(), 1u);
}

TEST(ClientEventTest, EventsAreNumberedInCreationOrder) {
    ClientEvent first;
    ClientEvent second;
    // IDs are compared with each other, not with fixed numbers, because events created earlier in
    // the process also use up numbers.
    EXPECT_EQ(second.ID(), first.ID() + 1);
    EXPECT_EQ(ClientEvent::EvtID, second.ID());
}

}  // namespace
