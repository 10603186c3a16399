/*
 * Pins down how a per-event-type bus calls, keeps and drops its listeners, by comparing text
 * journals. Handlers append to a journal local to the test, so one equality check covers who was
 * called, in what order and with which value. The optional action in a listener runs inside the
 * dispatch, which is how a test adds, removes or raises while the bus is still walking its list.
 * The channels outlive the test's local listeners, so each test ends by removing what it
 * registered; otherwise the bus would keep pointers to dead objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/events/EventBus.h"

namespace Services::Events {
namespace {

// Channels are process-wide and never cleared, so every test raises event types of its own.
template <int Id>
struct Ping {
    int value = 0;
};

using Journal = std::vector<std::string>;

// A receiving object with two handlers; each call is written as "<name><value>" (the second
// handler as "<name>.other<value>"), then the optional action runs.
template <class E>
struct Listener {
    std::string name;
    // Not owned: listeners of one test share the journal, which must outlive them.
    Journal* journal;
    std::function<void(const E&)> action;

    void On(const E& evt) {
        journal->push_back(name + std::to_string(evt.value));
        // Runs after the entry is written, so a listener that removes itself or raises again still
        // appears in the journal first. An empty action is skipped, since calling an empty
        // std::function throws.
        if (action) action(evt);
    }
    void OnOther(const E& evt) { journal->push_back(name + ".other" + std::to_string(evt.value)); }
};

template <class E>
void Raise(int value) {
    EventBus<E>::RaiseRegistrationInfo(E{value});
}

TEST(EventBusTest, DuplicatesAreCalledPerEntryEmptyEntriesAreSkippedAndRemovalTakesTheFirst) {
    using E = Ping<1>;
    Journal journal;
    Listener<E> a{"a", &journal, {}}, b{"b", &journal, {}};
    EventBus<E>::AddListener(&a, &Listener<E>::On, false);
    // An empty callback takes a place in the list like any other entry, but a raise passes over
    // it.
    EventBus<E>::AddListener(EventListener<E>(), false);
    EventBus<E>::AddListener(&b, &Listener<E>::On, false);
    EventBus<E>::AddListener(&a, &Listener<E>::On, false);
    Raise<E>(1);
    EXPECT_EQ(journal, (Journal{"a1", "b1", "a1"}));

    // Two entries match this pair. The first goes, turning a, empty, b, a into empty, b, a, so the
    // next raise reaches b before a.
    EventBus<E>::RemoveListener(&a, &Listener<E>::On);
    journal.clear();
    Raise<E>(2);
    EXPECT_EQ(journal, (Journal{"b2", "a2"})) << "one removal leaves the second registration";
    // The count includes the empty entry: empty, b and a make 3, although only two handlers were
    // called.
    EXPECT_EQ(EventBus<E>::ListenerCount(), 3);

    EventBus<E>::RemoveListener(&b, &Listener<E>::On);
    EventBus<E>::RemoveListener(&a, &Listener<E>::On);
    // An empty callback matches the empty entry, so that one can be removed too and the count
    // reaches 0.
    EventBus<E>::RemoveListener(EventListener<E>());
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

TEST(EventBusTest, RemovalMatchesTheReceivingObjectAndTheHandler) {
    using E = Ping<2>;
    Journal journal;
    Listener<E> a{"a", &journal, {}}, b{"b", &journal, {}}, stranger{"s", &journal, {}};
    EventBus<E>::AddListener(&a, &Listener<E>::On, false);
    EventBus<E>::AddListener(&b, &Listener<E>::On, false);
    EventBus<E>::AddListener(&a, &Listener<E>::OnOther, false);

    // Each of these two calls has only half a match: the stranger shares the handler but not the
    // object, while b is registered, but with On rather than OnOther. Comparing just one half
    // would remove a wrong entry.
    EventBus<E>::RemoveListener(&stranger, &Listener<E>::On);
    EventBus<E>::RemoveListener(&b, &Listener<E>::OnOther);
    Raise<E>(1);
    EXPECT_EQ(journal, (Journal{"a1", "b1", "a.other1"})) << "never-registered pairs change nothing";

    // A fresh callback naming the same pair finds the registration.
    EventBus<E>::RemoveListener(EventListener<E>(&a, &Listener<E>::On));
    journal.clear();
    Raise<E>(2);
    EXPECT_EQ(journal, (Journal{"b2", "a.other2"})) << "only a's On goes, not b's On nor a's other handler";

    EventBus<E>::RemoveListener(&b, &Listener<E>::On);
    EventBus<E>::RemoveListener(&a, &Listener<E>::OnOther);
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

// Handlers the bus calls without a thunk (plain methods) and through one (virtual methods), on
// receivers whose handler's class sits at an offset inside them: each reaches its own object.
struct Padding {
    virtual ~Padding() = default;
    // Gives this base a size, so that the second base of Derived starts at a non-zero offset.
    double unused[3] = {};
};
template <class E>
struct Counter {
    Counter(Journal* journal, std::string name) : journal(journal), name(std::move(name)) {}
    Journal* journal;
    std::string name;
    void On(const E& evt) { journal->push_back(name + std::to_string(evt.value)); }
    virtual void OnVirtual(const E& evt) { journal->push_back(name + ".virtual" + std::to_string(evt.value)); }
    virtual ~Counter() = default;
};
// Padding comes first in the base list on purpose: a Counter pointer to a Derived then holds a
// different address from the Derived pointer itself.
template <class E>
struct Derived : Padding, Counter<E> {
    Derived(Journal* journal, std::string name) : Counter<E>(journal, std::move(name)) {}
    // The members need this-> because the base depends on E, and unqualified names are not looked
    // up in a dependent base.
    void OnVirtual(const E& evt) override { this->journal->push_back(this->name + ".override" + std::to_string(evt.value)); }
    void OnOwn(const E& evt) { this->journal->push_back(this->name + ".own" + std::to_string(evt.value)); }
};

TEST(EventBusTest, PlainAndVirtualHandlersReachTheirReceiverThroughAnyBase) {
    using E = Ping<20>;
    Journal journal;
    Counter<E> plain{&journal, "p"};
    Derived<E> derived(&journal, "d");
    // The conversion moves the pointer to the Counter part. A bus that mixed up the two addresses
    // would read name and journal from the wrong place.
    Counter<E>* base = &derived;
    EventBus<E>::AddListener(&plain, &Counter<E>::On, false);
    EventBus<E>::AddListener(base, &Counter<E>::On, false);
    // Registered as the Counter method, yet the call must go through the virtual table: the
    // journal shows d.override1, not d.virtual1.
    EventBus<E>::AddListener(base, &Counter<E>::OnVirtual, false);
    EventBus<E>::AddListener(&derived, &Derived<E>::OnOwn, false);
    EventBus<E>::AddListener(&plain, &Counter<E>::OnVirtual, false);
    Raise<E>(1);
    EXPECT_EQ(journal, (Journal{"p1", "d1", "d.override1", "d.own1", "p.virtual1"}));

    // Removal has to recognise a virtual handler as well. Only this entry goes: base's On and
    // plain's OnVirtual, which each share one half of the pair, stay.
    EventBus<E>::RemoveListener(base, &Counter<E>::OnVirtual);
    EventBus<E>::RemoveListener(&plain, &Counter<E>::On);
    journal.clear();
    Raise<E>(2);
    EXPECT_EQ(journal, (Journal{"d2", "d.own2", "p.virtual2"}));
    EventBus<E>::RemoveListener(base, &Counter<E>::On);
    EventBus<E>::RemoveListener(&derived, &Derived<E>::OnOwn);
    EventBus<E>::RemoveListener(&plain, &Counter<E>::OnVirtual);
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
}

// Listeners x, y, z in that order; during the first raise one of them removes one of them.
// Entries are walked by position: removing the current entry or an earlier one skips the entry
// after the current one until the next raise.
template <class E>
Journal RemovalDuringDispatch(char remover, char removed) {
    Journal journal;
    Listener<E> x{"x", &journal, {}}, y{"y", &journal, {}}, z{"z", &journal, {}};
    Listener<E>* byName[] = {&x, &y, &z};
    Listener<E>* victim = byName[removed - 'x'];
    byName[remover - 'x']->action = [&](const E& evt) {
        // Acts in the first raise only, so the second one shows the list as the removal left it.
        if (evt.value == 1) EventBus<E>::RemoveListener(victim, &Listener<E>::On);
    };
    for (Listener<E>* l : byName) EventBus<E>::AddListener(l, &Listener<E>::On, false);
    Raise<E>(1);
    Raise<E>(2);
    // One of the three is already gone; removing it again changes nothing, so the loop needs no
    // special case.
    for (Listener<E>* l : byName) EventBus<E>::RemoveListener(l, &Listener<E>::On);
    EXPECT_EQ(EventBus<E>::ListenerCount(), 0);
    return journal;
}

TEST(EventBusTest, ListenerRemovedDuringADispatchShiftsTheRestForward) {
    // Position 0 is x. Once it is removed the list is y, z, and the walk goes on at position 1,
    // which is now z.
    EXPECT_EQ((RemovalDuringDispatch<Ping<3>>('x', 'x')), (Journal{"x1", "z1", "y2", "z2"}))
        << "x removing itself: y is skipped once";
    // y runs at position 1; removing x leaves y, z, so position 2 is already past the end.
    EXPECT_EQ((RemovalDuringDispatch<Ping<4>>('y', 'x')), (Journal{"x1", "y1", "y2", "z2"}))
        << "y removing the earlier x: z is skipped once";
    // The list shrinks to x, y behind the current position, so position 1 is still y and the walk
    // ends after it.
    EXPECT_EQ((RemovalDuringDispatch<Ping<5>>('x', 'z')), (Journal{"x1", "y1", "x2", "y2"}))
        << "x removing the later z: nobody is skipped";
}

TEST(EventBusTest, ListenerAddedDuringADispatchIsCalledInIt) {
    using E = Ping<6>;
    Journal journal;
    Listener<E> late{"late", &journal, {}};
    Listener<E> adder{"adder", &journal, [&](const E& evt) {
                          // Without the check on the value, the second raise would add late again,
                          // and as duplicates are kept it would be called twice.
                          if (evt.value == 1) EventBus<E>::AddListener(&late, &Listener<E>::On, false);
                      }};
    Listener<E> other{"other", &journal, {}};
    EventBus<E>::AddListener(&adder, &Listener<E>::On, false);
    EventBus<E>::AddListener(&other, &Listener<E>::On, false);
    // The list grows from two entries to three while position 0 is being called, and the walk
    // compares against the new length, so it reaches late at position 2.
    Raise<E>(1);
    Raise<E>(2);
    EXPECT_EQ(journal, (Journal{"adder1", "other1", "late1", "adder2", "other2", "late2"}));
    for (Listener<E>* l : {&adder, &other, &late}) EventBus<E>::RemoveListener(l, &Listener<E>::On);
}

TEST(EventBusTest, NestedRaiseRunsToItsEndAndTheOuterDispatchKeepsItsOwnRecord) {
    using Reached = Ping<7>;
    using Lose = Ping<8>;
    Journal journal;
    // The first listener raises the same type again, then another type, from inside the dispatch.
    Listener<Reached> first{"first", &journal, [](const Reached& evt) {
                                // Stops the recursion: the nested raise of 2 calls this same
                                // handler again.
                                if (evt.value == 1) {
                                    Raise<Reached>(2);
                                    Raise<Lose>(9);
                                }
                            }};
    Listener<Reached> second{"second", &journal, {}};
    Listener<Lose> screens{"screens", &journal, {}};
    EventBus<Reached>::AddListener(&first, &Listener<Reached>::On, false);
    EventBus<Reached>::AddListener(&second, &Listener<Reached>::On, false);
    EventBus<Lose>::AddListener(&screens, &Listener<Lose>::On, false);

    Raise<Reached>(1);
    // The nested raise of 2 reaches both listeners before the outer one moves on, and second then
    // still gets 1. A dispatch that read the shared stored record for each listener would give
    // second2 twice.
    EXPECT_EQ(journal, (Journal{"first1", "first2", "second2", "screens9", "second1"}));
    ASSERT_NE(EventBus<Reached>::CurrentInfoState(), nullptr);
    // The record is stored before the listeners are called and is not put back afterwards; storing
    // it after the dispatch would leave 1 here.
    EXPECT_EQ(EventBus<Reached>::CurrentInfoState()->value, 2) << "the nested raise was stored last";

    EventBus<Reached>::RemoveListener(&first, &Listener<Reached>::On);
    EventBus<Reached>::RemoveListener(&second, &Listener<Reached>::On);
    EventBus<Lose>::RemoveListener(&screens, &Listener<Lose>::On);
}

TEST(EventBusTest, InstantNotifyDeliversTheLastRecordOnlyWhenThereIsOne) {
    using Never = Ping<9>;
    using Stored = Ping<10>;
    Journal journal;
    Listener<Never> early{"early", &journal, {}};
    // The last argument asks for the stored record at once, during AddListener.
    EventBus<Never>::AddListener(&early, &Listener<Never>::On, true);
    EXPECT_TRUE(journal.empty()) << "nothing raised yet: nothing to deliver";
    EXPECT_EQ(EventBus<Never>::CurrentInfoState(), nullptr);

    // A raise nobody hears is still stored.
    Raise<Stored>(5);
    Listener<Stored> quiet{"quiet", &journal, {}}, instant{"instant", &journal, {}};
    EventBus<Stored>::AddListener(&quiet, &Listener<Stored>::On, false);
    // Immediate delivery must pass over an empty callback too, even though a record is there.
    EventBus<Stored>::AddListener(EventListener<Stored>(), true);
    // Only the listener being added receives the stored 5; quiet, already in the list, hears
    // nothing until the next raise.
    EventBus<Stored>::AddListener(&instant, &Listener<Stored>::On, true);
    EXPECT_EQ(journal, (Journal{"instant5"}));
    Raise<Stored>(6);
    EXPECT_EQ(journal, (Journal{"instant5", "quiet6", "instant6"}));

    EventBus<Never>::RemoveListener(&early, &Listener<Never>::On);
    EventBus<Stored>::RemoveListener(&quiet, &Listener<Stored>::On);
    EventBus<Stored>::RemoveListener(EventListener<Stored>());
    EventBus<Stored>::RemoveListener(&instant, &Listener<Stored>::On);
}

}  // namespace
}  // namespace Services::Events
