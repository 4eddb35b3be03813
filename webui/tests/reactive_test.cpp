#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tembra/webui/fatal.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui {
namespace {

// Collects fatal-error messages instead of printing them.
class ReactiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_fatal_error_hook([this](std::string_view message) { fatal.emplace_back(message); });
    }
    void TearDown() override { set_fatal_error_hook({}); }
    std::vector<std::string> fatal;
};

TEST_F(ReactiveTest, EffectRerunsOnWriteAndSkipsEqualSet) {
    Signal<int> count{1};
    std::vector<int> seen;
    Root root = create_root([&] { create_effect([&] { seen.push_back(count.get()); }); });
    count.set(2);
    count.set(2);                         // equal: no run
    count.update([](int& v) { v = 2; });  // update always notifies
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

//   a ─┬─ b (memo a*2) ─┐
//      └─ c (memo a+1) ─┴─ effect(b + c)
// One write of a runs the effect once and never with a mixed (glitched) state.
TEST_F(ReactiveTest, DiamondRunsEffectOncePerWrite) {
    Signal<int> a{1};
    std::vector<int> sums;
    int b_runs = 0;
    Root root = create_root([&] {
        auto b = create_memo([&] {
            ++b_runs;
            return a.get() * 2;
        });
        auto c = create_memo([&] { return a.get() + 1; });
        create_effect([&, b, c] { sums.push_back(b.get() + c.get()); });
    });
    a.set(2);
    EXPECT_EQ(sums, (std::vector<int>{4, 7}));
    EXPECT_EQ(b_runs, 2);
}

// a ── parity (memo, equal on same parity) ── effect: the effect re-runs only when the memo's
// value changes, and a custom comparison decides what counts as a change.
TEST_F(ReactiveTest, MemoStopsPropagationWhenEqual) {
    Signal<int> a{1};
    int runs = 0;
    Root root = create_root([&] {
        auto parity = create_memo([&] { return a.get() % 2; });
        auto tens =
            create_memo([&] { return a.get(); }, [](int x, int y) { return x / 10 == y / 10; });
        create_effect([&, parity, tens] {
            parity.get();
            tens.get();
            ++runs;
        });
    });
    a.set(3);  // parity 1 -> 1, tens 0 -> 0
    EXPECT_EQ(runs, 1);
    a.set(4);  // parity changes
    EXPECT_EQ(runs, 2);
    a.set(14);  // parity same, tens changes
    EXPECT_EQ(runs, 3);
}

TEST_F(ReactiveTest, DependenciesFollowTheLastRun) {
    Signal<bool> use_a{true};
    Signal<int> a{1};
    Signal<int> b{10};
    std::vector<int> seen;
    Root root = create_root(
        [&] { create_effect([&] { seen.push_back(use_a.get() ? a.get() : b.get()); }); });
    use_a.set(false);
    a.set(2);  // no longer read: no run
    b.set(11);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 11}));
}

// One signal, three readers; whichever of them stops reading, the other two keep running on its
// writes, and the one that reads again runs again.
TEST_F(ReactiveTest, ReadersThatStopReadingLeaveTheOthersSubscribed) {
    for (std::size_t dropped = 0; dropped < 3; ++dropped) {
        SCOPED_TRACE(dropped);
        Signal<int> shared{0};
        std::vector<Signal<bool>> reading{Signal<bool>(true), Signal<bool>(true),
                                          Signal<bool>(true)};
        std::vector<int> runs(3, 0);
        Root root = create_root([&] {
            for (std::size_t i = 0; i < 3; ++i) {
                create_effect([&, i] {
                    if (reading[i].get()) {
                        shared.get();
                    }
                    ++runs[i];
                });
            }
        });
        reading[dropped].set(false);
        shared.set(1);
        shared.set(2);
        std::vector<int> expected(3, 3);
        expected[dropped] = 2;
        EXPECT_EQ(runs, expected);
        reading[dropped].set(true);
        shared.set(3);
        EXPECT_EQ(runs, (std::vector<int>{4, 4, 4}));
    }
}

TEST_F(ReactiveTest, BatchRunsEffectsOnceAtTheEnd) {
    Signal<int> a{1};
    Signal<int> b{2};
    std::vector<int> seen;
    Root root = create_root([&] { create_effect([&] { seen.push_back(a.get() + b.get()); }); });
    batch([&] {
        a.set(10);
        b.set(20);
        batch([&] { a.set(100); });
        EXPECT_EQ(seen.size(), 1u);
    });
    EXPECT_EQ(seen, (std::vector<int>{3, 120}));
}

TEST_F(ReactiveTest, UntrackedReadsDoNotSubscribe) {
    Signal<int> a{1};
    Signal<int> b{2};
    int runs = 0;
    Root root = create_root([&] {
        create_effect([&] {
            a.get();
            untrack([&] { return b.get(); });
            b.get_untracked();
            ++runs;
        });
    });
    b.set(3);
    EXPECT_EQ(runs, 1);
    a.set(5);
    EXPECT_EQ(runs, 2);
}

TEST_F(ReactiveTest, EffectWritingItsOwnSourceSettles) {
    // Like "remember the last index seen": the effect writes what it reads, once.
    Signal<int> index{1};
    Signal<int> last{1};
    int runs = 0;
    Root root = create_root([&] {
        create_effect([&] {
            ++runs;
            if (last.get() != index.get()) {
                last.set(index.get());
            }
        });
    });
    index.set(2);
    EXPECT_EQ(last.get_untracked(), 2);
    EXPECT_EQ(runs, 3);
    EXPECT_TRUE(fatal.empty());
}

TEST_F(ReactiveTest, CyclesAreReported) {
    Signal<int> a{0};
    Root root;
    // An effect that always changes what it reads never settles; the failure ends the operation
    // that created it.
    run_guarded([&] { root = create_root([&] { create_effect([&] { a.set(a.get() + 1); }); }); });
    EXPECT_EQ(fatal, (std::vector<std::string>{"cycle detected"}));

    fatal.clear();
    Signal<int> b{0};
    std::optional<ReadSignal<int>> self;
    Root memo_root = create_root([&] {
        self = create_memo([&] { return b.get() == 0 ? 0 : self->get() + 1; });
        create_effect([&] { self->get(); });
    });
    b.set(1);  // the memo now reads itself
    EXPECT_EQ(fatal, (std::vector<std::string>{"cycle detected"}));
}

TEST_F(ReactiveTest, FatalErrorInOneEffectLeavesTheOthersRunning) {
    Signal<int> a{0};
    std::vector<int> seen;
    Root root = create_root([&] {
        create_effect([&] {
            if (a.get() == 1) {
                fatal_error("broken");
            }
        });
        create_effect([&] { seen.push_back(a.get()); });
    });
    a.set(1);
    a.set(2);
    EXPECT_EQ(fatal, (std::vector<std::string>{"broken"}));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST_F(ReactiveTest, SignalHandlesCompareByIdentity) {
    Signal<int> a{1};
    Signal<int> b{1};
    Signal<int> a_copy = a;
    EXPECT_TRUE(a == a_copy);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a.read_only() == a);
}

}  // namespace
}  // namespace tembra::webui
