/*
 * Checks which handlers an event calls, and in what order, when handlers come twice or are added
 * and removed during a raise. Handlers append a letter to a log, so its text shows the calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Event.h"

using Engine::Event;
using Engine::HandlerKey;

namespace {
struct Listener {
    std::string* log;
    char name;
    void On() { log->push_back(name); }
};
} // namespace

TEST(Event, RemoveTakesOutTheLastOccurrence) {
    std::string log;
    Listener a{&log, 'A'}, b{&log, 'B'};
    Event<> e;
    e.Add(&a, &Listener::On);
    e.Add(&b, &Listener::On);
    e.Add(&a, &Listener::On);
    // Taking out the first A instead would log "BA".
    e.Remove(&a, &Listener::On);
    e.Invoke();
    EXPECT_EQ(log, "AB");
}

TEST(Event, RaiseCallsTheHandlersPresentWhenItBegan) {
    std::string log;
    Event<> e;
    // Declared first, because the handler captures the key by reference before it is assigned.
    HandlerKey second{};
    e.Add([&] {
        log += '1';
        e.Remove(second);                      // removing a later handler mid-raise
        e.Add([&] { log += 'X'; });            // adding one mid-raise
    });
    second = e.Add([&] { log += '2'; });
    HandlerKey self{};
    self = e.Add([&] {
        log += '3';
        e.Remove(self);                        // removing itself
    });
    e.Invoke();
    EXPECT_EQ(log, "123");
    log.clear();
    e.Invoke();
    // The X added during this raise waits for the next.
    EXPECT_EQ(log, "1X");
    EXPECT_TRUE(e.HasHandlers());
}

TEST(Event, EmptyRaiseDoesNothing) {
    Event<int> e;
    EXPECT_FALSE(e.HasHandlers());
    e.Invoke(3);
}
