/*
 * Tests create_resource. The loader gets each distinct source value and a Resolve callback that
 * the test keeps and calls later; the resource's value and loaded() follow what has been resolved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tembra/webui/reactive.hpp"
#include "tembra/webui/resource.hpp"

namespace tembra::webui {
namespace {

TEST(ResourceTest, LoadsOncePerDistinctSourceAndAppliesLateResults) {
    Signal<std::string> period{""};
    std::vector<std::string> requests;
    std::vector<Resolve<int>> pending;
    std::vector<bool> loaded_seen;
    std::optional<Resource<int>> hours;
    Root root = create_root([&] {
        hours = create_resource<int>([&] { return period.get(); },
                                     [&](const std::string& name, Resolve<int> resolve) {
                                         requests.push_back(name);
                                         pending.push_back(std::move(resolve));
                                     });
        create_effect([&] { loaded_seen.push_back(hours->loaded()); });
    });
    // A load happens once at creation for "", then for "a" and "b". update notifies, but the value
    // is unchanged, so no load for it.
    period.set("a");
    period.update([](std::string&) {});  // same value: no new load
    period.set("b");
    EXPECT_EQ(requests, (std::vector<std::string>{"", "a", "b"}));
    EXPECT_FALSE(hours->get().has_value());

    // Resolved out of order, the last call wins: the value ends at 1. loaded() reads false at
    // first, then true after each resolve.
    pending[2](2);  // the newest completes first
    pending[1](1);  // a late load still applies
    EXPECT_EQ(hours->get(), std::optional<int>(1));
    EXPECT_EQ(loaded_seen, (std::vector<bool>{false, true, true}));
}

TEST(ResourceTest, WithoutSourceLoadsOnce) {
    int loads = 0;
    Resolve<Unit> resolve;
    std::optional<Resource<Unit>> check;
    Root root = create_root([&] {
        // With no source, the loader is called once, at creation, and loaded() turns true only
        // when its Resolve is called.
        check = create_resource([&](Resolve<Unit> r) {
            ++loads;
            resolve = std::move(r);
        });
    });
    EXPECT_FALSE(check->loaded());
    resolve(Unit{});
    EXPECT_TRUE(check->loaded());
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace tembra::webui
