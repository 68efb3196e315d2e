/*
 * Checks events by what their listeners record and random numbers by their sequences, bounds and
 * spread. Event listeners append to one shared list, with numbers that tell the listener and the
 * argument apart, so a single comparison covers who was called, with what and in which order. The
 * random tests use fixed seeds, which makes their statistical bounds repeatable from run to run.
 */
#include <array>
#include <climits>
#include <cmath>
#include <set>

#include "EngineTestSupport.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"

namespace rs::test {
namespace {

using Ints = std::vector<int>;

// ---------------------------------------------------------------- events

class Listener : public Behaviour {
public:
    // Borrowed from the fixture and set by MakeListener; it must be set before an event reaches
    // this listener.
    Ints* calls = nullptr;
    int id = 0;
    // Listener 2 raised with 1 records 201 here and 251 in OnB, so the two methods can't be
    // confused.
    void OnA(int v) { calls->push_back(id * 100 + v); }
    void OnB(int v) { calls->push_back(id * 100 + 50 + v); }
};

// Not a Behaviour, so it covers owners whose lifetime the engine doesn't manage.
struct PlainListener {
    Ints* calls;
    void On(int v) { calls->push_back(-v); }
};

class Events : public EngineTest {
protected:
    Listener* MakeListener(int id) {
        auto* l = GameObject::Create("listener")->AddComponent<Listener>();
        l->calls = &calls;
        l->id = id;
        return l;
    }
    // Clears first, so the result holds the calls of this one raise only.
    Ints Raise(Event<int>& e, int v) {
        calls.clear();
        e.Invoke(v);
        return calls;
    }
    Ints calls;
};

TEST_F(Events, FunctionListenersAreRemovedByToken) {
    Event<int> e;
    const uint64_t first = e.Add([&](int v) { calls.push_back(v); });
    const uint64_t second = e.Add([&](int v) { calls.push_back(v * 10); });
    EXPECT_NE(first, second);
    EXPECT_EQ(Raise(e, 2), (Ints{2, 20}));
    e.Remove(first);
    // The token is spent after the first removal, and a second one must not hit another listener.
    e.Remove(first);
    e.Remove(12345);   // unknown tokens are ignored
    EXPECT_EQ(Raise(e, 3), (Ints{30}));
    EXPECT_EQ(e.listenerCount(), 1u);
    e.Clear();
    EXPECT_EQ(Raise(e, 4), Ints{});
}

TEST_F(Events, MemberListenersAreRemovedByMethodAndOwner) {
    Event<int> e;
    Listener* one = MakeListener(1);
    Listener* two = MakeListener(2);
    PlainListener plain{&calls};
    e.Add<&Listener::OnA>(one);
    e.Add<&Listener::OnB>(one);
    e.Add<&Listener::OnA>(two);
    e.Add<&PlainListener::On>(&plain);
    // Listeners are called in the order they were added, across both kinds of owner.
    EXPECT_EQ(Raise(e, 1), (Ints{101, 151, 201, -1}));

    e.Remove<&Listener::OnA>(one);   // not OnB of the same owner, not OnA of another
    EXPECT_EQ(Raise(e, 2), (Ints{152, 202, -2}));
    e.Remove<&PlainListener::On>(&plain);
    e.Remove<&Listener::OnB>(two);   // never added: no effect
    EXPECT_EQ(Raise(e, 3), (Ints{153, 203}));
}

TEST_F(Events, ListenersMayChangeTheListWhileItIsRaised) {
    Event<int> e;
    uint64_t victim = 0;
    uint64_t self = 0;
    int added = 0;
    // The token is captured by reference, because it is known only once Add has returned. In the
    // first raise this listener records 1, removes itself and the victim, and adds a new one. The
    // victim's 10 is therefore missing and the third listener's 100 follows.
    self = e.Add([&](int v) {
        calls.push_back(v);
        e.Remove(self);    // itself
        e.Remove(victim);  // a later one: skipped already this time
        e.Add([&](int w) {
            ++added;
            calls.push_back(1000 + w);
        });
    });
    victim = e.Add([&](int v) { calls.push_back(v * 10); });
    e.Add([&](int v) { calls.push_back(v * 100); });
    EXPECT_EQ(Raise(e, 1), (Ints{1, 100})) << "listeners added while raising wait for the next time";
    EXPECT_EQ(added, 0);
    // The third listener gives 200, then the one added during the first raise gives 1002.
    EXPECT_EQ(Raise(e, 2), (Ints{200, 1002}));

    // Raising again from inside a listener reaches everyone once more.
    Event<int> nested;
    int depth = 0;
    nested.Add([&](int v) {
        calls.push_back(v);
        // The depth test stops the recursion after one level. The outer call records 1, the inner
        // raise runs both listeners with 2 and gives 2 and 20, and only then does the outer raise
        // go on to its second listener with 10.
        if (depth++ == 0) nested.Invoke(v + 1);
    });
    nested.Add([&](int v) { calls.push_back(v * 10); });
    EXPECT_EQ(Raise(nested, 1), (Ints{1, 2, 20, 10}));
}

TEST_F(Events, AFailingListenerIsLoggedAndTheOthersStillHear) {
    Event<int> e;
    e.Add([](int) { throw std::runtime_error("listener broke"); });
    const uint64_t second = e.Add([this](int v) { calls.push_back(v); });
    EXPECT_EQ(Raise(e, 7), Ints({7}));
    EXPECT_TRUE(Log::Contains("listener broke"));
    // Removal still takes effect afterwards: the failure left no raise half-open.
    e.Remove(second);
    // The throwing listener stays registered; a failure alone doesn't remove it.
    EXPECT_EQ(e.listenerCount(), 1u);
    EXPECT_EQ(Raise(e, 8), Ints({}));
}

TEST_F(Events, ListenerOfADestroyedObjectIsDropped) {
    Event<int> e;
    Listener* gone = MakeListener(1);
    Listener* stays = MakeListener(2);
    e.Add<&Listener::OnA>(gone);
    e.Add<&Listener::OnA>(stays);
    Destroy(gone->gameObject());
    // Destroy is deferred, so the listener still answers until the frame below has run.
    EXPECT_EQ(Raise(e, 1), (Ints{101, 201})) << "still alive until the end of the frame";
    Frames(1);
    EXPECT_EQ(e.listenerCount(), 1u);
    EXPECT_EQ(Raise(e, 2), (Ints{202}));
    // A new object in the freed memory or slot must not receive the old listener's calls.
    MakeListener(3);
    // Listener 3 was never added, so a 303 here would mean it had inherited the old entry.
    EXPECT_EQ(Raise(e, 3), (Ints{203}));
}

// ---------------------------------------------------------------- random

TEST(RandomSource, SameSeedSameSequence) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One differing draw in 1000 is enough, since two seeds may agree on single values.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);

    RandomSource zero(0);   // a zero seed must still produce numbers
    std::set<uint32_t> seen;
    for (int i = 0; i < 100; ++i) seen.insert(zero.NextUInt());
    EXPECT_GT(seen.size(), 90u);

    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[std::size_t(i)]);
}

TEST(RandomSource, IntRangeStaysInBounds) {
    struct Case {
        int min;
        int max;   // exclusive
    };
    // INT_MIN to INT_MAX spans 2^32 - 1 values, and -1 to INT_MAX spans 2^31, so neither width
    // fits an int.
    const Case cases[] = {
        {0, 1}, {-3, 3}, {5, 5}, {7, 3}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX},
        {-1, INT_MAX}, {INT_MIN, 0}, {INT_MAX, INT_MIN},
    };
    RandomSource r(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // An empty or reversed range gives min: {7, 3} yields 7 on every draw.
        const bool empty = c.max <= c.min;
        int64_t lo = INT64_MAX, hi = INT64_MIN;
        for (int i = 0; i < 20000; ++i) {
            const int v = r.Range(c.min, c.max);
            if (empty) {
                ASSERT_EQ(v, c.min);
            } else {
                ASSERT_GE(v, c.min);
                ASSERT_LT(v, c.max);
            }
            lo = std::min<int64_t>(lo, v);
            hi = std::max<int64_t>(hi, v);
        }
        if (!empty) {
            // Over a huge span both ends of the range get reached roughly.
            const double span = double(c.max) - double(c.min);
            // The added 1 keeps tiny spans fair: for {0, 1} both distances are 0 and the bound is
            // 1.01. The span is taken in double because an int subtraction could overflow.
            EXPECT_LT(double(lo) - double(c.min), span * 0.01 + 1);
            EXPECT_LT(double(c.max) - 1 - double(hi), span * 0.01 + 1);
        }
    }
}

TEST(RandomSource, DrawsAreRoughlyUniform) {
    RandomSource r(2024);
    for (int buckets : {2, 3, 7, 10, 1000}) {
        SCOPED_TRACE(buckets);
        const int draws = buckets * 2000;
        std::vector<int> counts(std::size_t(buckets), 0);
        for (int i = 0; i < draws; ++i) ++counts[std::size_t(r.Range(0, buckets))];
        // Chi-squared against 2000 expected hits a bucket. Its variance is twice the degrees of
        // freedom, so 10 buckets allow 9 + 6 * sqrt(18), about 34.5.
        double chi = 0;
        for (int n : counts) chi += (n - 2000.0) * (n - 2000.0) / 2000.0;
        // Generous bound: mean buckets-1, a few standard deviations above.
        EXPECT_LT(chi, (buckets - 1) + 6 * std::sqrt(2.0 * (buckets - 1)));
    }

    // Floats: inside the bounds, mean near the middle.
    double sum = 0;
    // The mean of -2 to 6 is 2. Over 100000 draws its standard error is about 0.007, so the
    // tolerance of 0.05 leaves ample room.
    for (int i = 0; i < 100000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(-2.0f, 6.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 6.0f);
        sum += f;
    }
    EXPECT_NEAR(sum / 100000, 2.0, 0.05);
    // The top half of the full span is hit as often as the bottom.
    int negatives = 0;
    // The standard deviation for 20000 even draws is about 71, so 500 is some seven of them.
    for (int i = 0; i < 20000; ++i) negatives += r.Range(INT_MIN, INT_MAX) < 0;
    EXPECT_NEAR(negatives, 10000, 500);
}

} // namespace
} // namespace rs::test
