// The window commands must leave the delivering thread at once: in the GTK shell that thread is
// the main loop, which has to be free to build the window the command is waiting for.

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tembra/app/invoke_handler.hpp"
#include "tembra/shell/app_handle.hpp"

namespace tembra::app {
namespace {

using namespace std::chrono_literals;

// Builds a window only once the test lets it, like a main loop that is busy until then.
class GatedWindows final : public shell::AppHandle {
public:
    const shell::AppDescription& description() const override { return m_description; }
    std::optional<std::filesystem::path> profile_folder() const override { return {}; }
    Result<void, std::string> write_clipboard(const std::string&) override { return success; }
    void show_dialog(const shell::MessageDialog&, std::function<void(bool)> on_answer) override {
        on_answer(false);
    }
    Result<void, std::string> create_window(const shell::WindowSpec& spec) override {
        m_requested.set_value(spec.label);
        m_gate.wait();
        return success;
    }
    void restart() override {}
    void launch(const std::filesystem::path&, const std::vector<std::string>&) override {}
    void exit(int) override {}

    std::future<std::string> requested() { return m_requested.get_future(); }
    void open_gate() { m_open.set_value(); }

private:
    shell::AppDescription m_description;
    std::promise<std::string> m_requested;
    std::promise<void> m_open;
    std::shared_future<void> m_gate = m_open.get_future().share();
};

TEST(AsyncCommands, WindowCommandReturnsBeforeItsWindowIsBuilt) {
    for (const char* name : {"show_about", "show_preferences"}) {
        SCOPED_TRACE(name);
        auto handle = std::make_shared<GatedWindows>();
        auto requested = handle->requested();
        std::promise<Result<shell::Json, std::string>> reply;
        auto replied = reply.get_future();

        shell::CommandRequest request;
        request.name = name;
        request.handle = handle;
        request.responder = shell::Responder(
            [&reply](Result<shell::Json, std::string> answer) { reply.set_value(answer); });
        ASSERT_TRUE(invoke_handler(request));

        // The task asks for the window on a worker while this thread is free.
        ASSERT_EQ(requested.wait_for(30s), std::future_status::ready);
        EXPECT_EQ(replied.wait_for(0s), std::future_status::timeout);
        handle->open_gate();
        ASSERT_EQ(replied.wait_for(30s), std::future_status::ready);
        const auto answer = replied.get();
        ASSERT_TRUE(answer.ok());
        EXPECT_TRUE(answer.value().is_null());
    }
}

}  // namespace
}  // namespace tembra::app
