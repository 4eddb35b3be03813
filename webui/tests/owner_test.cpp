/*
 * Tests the owner tree under the reactive core: effects built inside other effects are disposed
 * when their parent re-runs, cleanups run last-first, contexts are looked up along the chain of
 * owners, local tasks run later under the owner that spawned them, and an Owner handle runs code
 * with the contexts it was taken under. The fixture collects fatal-error messages in `fatal`.
 * TearDown drains local tasks before removing the hook, so a task left queued by a test still
 * reports through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tembra/webui/context.hpp"
#include "tembra/webui/reactive.hpp"
#include "tembra/webui/task.hpp"

namespace tembra::webui {
namespace {

class OwnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_fatal_error_hook([this](std::string_view message) { fatal.emplace_back(message); });
    }
    void TearDown() override {
        run_local_tasks();
        set_fatal_error_hook({});
    }
    std::vector<std::string> fatal;
};

// root
//  └─ outer effect (reads toggle)         cleanups: "outer"
//      └─ inner effect (reads value)      cleanups: "inner 1", "inner 2"
// Re-running the outer effect disposes the inner one first (its cleanups last-first), then
// the outer's own cleanups; the old inner effect no longer reacts.
TEST_F(OwnerTest, RerunDisposesChildrenAndRunsCleanupsInReverse) {
    Signal<int> toggle{0};
    Signal<int> value{0};
    std::vector<std::string> log;
    Root root = create_root([&] {
        create_effect([&] {
            int generation = toggle.get();
            create_effect([&, generation] {
                log.push_back("inner run " + std::to_string(generation) + ":" +
                              std::to_string(value.get()));
                on_cleanup([&] { log.push_back("inner 1"); });
                on_cleanup([&] { log.push_back("inner 2"); });
            });
            on_cleanup([&] { log.push_back("outer"); });
        });
    });
    // Setting toggle disposes the first inner effect ("inner 2", "inner 1"), runs the outer
    // cleanup, then re-runs the outer effect, which builds a new inner effect that reads value 0.
    // The write of 5 reaches only that new inner effect, whose own cleanups run before its re-run.
    toggle.set(1);
    value.set(5);
    EXPECT_EQ(log,
              (std::vector<std::string>{"inner run 0:0", "inner 2", "inner 1", "outer",
                                        "inner run 1:0", "inner 2", "inner 1", "inner run 1:5"}));
    log.clear();
    // Disposing the root runs the remaining cleanups in the same order as a re-run: inner
    // last-first, then outer.
    root.dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"inner 2", "inner 1", "outer"}));
    // Nothing is subscribed any more, so this write adds no entry and the log keeps its three
    // lines.
    value.set(6);
    EXPECT_TRUE(log.size() == 3u);
}

TEST_F(OwnerTest, ContextsAreFoundBelowAndAfterTheProvider) {
    struct Theme {
        std::string name;
    };
    struct Missing {};
    std::vector<std::string> found;
    Root root = create_root([&] {
        EXPECT_FALSE(find_context<Theme>().has_value());
        // A component provides on the current owner; a sibling built later sees it.
        provide_context(Theme{"dark"});
        // The effect runs once when it is created, so "dark" is pushed here, first.
        create_effect([&] { found.push_back(use_context<Theme>("no theme").name); });
        // The nested root provides on its own owner; "light" is seen inside it and does not
        // replace the outer "dark", which the next lookup still finds.
        Root nested = create_root([&] {
            provide_context(Theme{"light"});
            found.push_back(use_context<Theme>("no theme").name);
        });
        found.push_back(use_context<Theme>("no theme").name);
        // A lookup with nothing provided raises FatalError and also passes its message to the
        // hook, which is what `fatal` checks below.
        EXPECT_THROW(use_context<Missing>("should be here"), FatalError);
    });
    EXPECT_EQ(found, (std::vector<std::string>{"dark", "light", "dark"}));
    EXPECT_EQ(fatal, (std::vector<std::string>{"should be here"}));
}

TEST_F(OwnerTest, LocalTasksRunLaterUnderTheirOwner) {
    struct Name {
        std::string value;
    };
    std::vector<std::string> log;
    Root root = create_root([&] {
        provide_context(Name{"app"});
        spawn_local([&] {
            log.push_back("task sees " + use_context<Name>("missing").value);
            spawn_local([&] { log.push_back("nested"); });
            fatal_error("ends this task only");
        });
        spawn_local([&] { log.push_back("second"); });
        log.push_back("spawned");
    });
    // Three tasks run: the two spawned here, in spawn order, then the one spawned from inside the
    // first; "spawned" is logged before any of them. The fatal error stops only the first task,
    // after it has queued "nested".
    EXPECT_EQ(run_local_tasks(), 3u);
    EXPECT_EQ(log, (std::vector<std::string>{"spawned", "task sees app", "second", "nested"}));
    EXPECT_EQ(fatal, (std::vector<std::string>{"ends this task only"}));
}

TEST_F(OwnerTest, OwnerHandleRunsCallbacksWhereTheyWereMade) {
    struct Flag {
        int value;
    };
    Owner saved;
    Root root = create_root([&] {
        provide_context(Flag{7});
        saved = Owner::current();
    });
    int seen = 0;
    // The callback runs from outside the root yet finds Flag 7, which was provided on the saved
    // owner.
    saved.run([&] { seen = use_context<Flag>("missing").value; });
    EXPECT_EQ(seen, 7);
    // After dispose the handle reports dead; if run still calls the callback, the context is no
    // longer found.
    root.dispose();
    EXPECT_FALSE(saved.alive());
    saved.run([&] { EXPECT_FALSE(find_context<Flag>().has_value()); });
}

}  // namespace
}  // namespace tembra::webui
