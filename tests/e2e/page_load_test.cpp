// The shipped page in the shell's real web view: what one window's start asks the shell to serve.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/manifest/app_context.hpp"
#include "tembra/shell/gtk_engine.hpp"

namespace tembra {
namespace {

// Once the page has started, waits a little for late requests, reports and closes the window.
constexpr const char* kProbe = R"js(
window.addEventListener('tembra-started', () => {
  setTimeout(async () => {
    await window.tembraHost.invoke('probe_started');
    await window.tembraHost.window.close();
  }, 1000);
});
)js";

struct Served {
    std::mutex mutex;
    std::map<std::string, int> requests;  // by path
    bool started = false;
};

std::shared_ptr<Served> open_window(const std::string& label) {
    auto served = std::make_shared<Served>();
    shell::AppDescription description = manifest::build_app_context();
    description.windows.front().label = label;
    description.page_scripts.push_back(kProbe);
    auto lookup = description.assets.lookup;
    description.assets.lookup = [served, lookup](std::string_view path) {
        std::lock_guard lock(served->mutex);
        ++served->requests[std::string(path)];
        return lookup(path);
    };
    auto handler = [served](shell::CommandRequest& request) {
        if (request.name == "probe_started") {
            served->started = true;
            request.responder.resolve(nullptr);
            return true;
        }
        return app::invoke_handler(request);
    };
    auto ran = shell::create_gtk_engine()->run(std::move(description), {handler, {}});
    EXPECT_TRUE(ran.ok()) << (ran.ok() ? "" : ran.error());
    return served;
}

class PageLoad : public ::testing::TestWithParam<const char*> {
protected:
    // The page's workspace check creates the workspace folder: keep it out of the real home (set
    // once: GLib reads it once per process).
    static void SetUpTestSuite() {
        home() = std::filesystem::temp_directory_path() /
                 ("tembra-page-load-" + std::to_string(getpid()));
        std::filesystem::create_directories(home());
        setenv("HOME", home().c_str(), 1);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(home()); }

private:
    static std::filesystem::path& home() {
        static std::filesystem::path instance;
        return instance;
    }
};

// The page preloads its module while it is parsed; the loader must take that download rather
// than request the module a second time.
TEST_P(PageLoad, RequestsEveryFileOnce) {
    auto served = open_window(GetParam());
    ASSERT_TRUE(served->started) << "the page never started";
    int modules = 0;
    for (const auto& [path, count] : served->requests) {
        EXPECT_EQ(count, 1) << path;
        if (path.ends_with(".wasm"))
            modules += count;
    }
    EXPECT_EQ(modules, 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, PageLoad, ::testing::Values("main", "preferences"));

}  // namespace
}  // namespace tembra
