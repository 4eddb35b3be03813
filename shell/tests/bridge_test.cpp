/*
 * Tests how the bridge dispatches page messages: application commands go to the fixture's handler,
 * and platform commands are checked against grants of window labels and the page's origin before
 * they reach the window. Each send builds a fresh bridge and reads the reply as soon as dispatch
 * returns, so the responder must have been called by then. FakeWindow records every window call as
 * a string, so a test can check which actions ran and in what order.
 */
#include "../src/bridge.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tembra::shell {
namespace {

class FakeWindow final : public WindowPort {
public:
    FakeWindow(std::string label, PageOrigin origin = PageOrigin::Local) : m_origin(origin) {
        m_spec.label = std::move(label);
    }
    const WindowSpec& spec() const override { return m_spec; }
    PageOrigin origin() const override { return m_origin; }
    void close() override { calls.push_back("close"); }
    void minimize() override { calls.push_back("minimize"); }
    void toggle_maximized() override { calls.push_back("toggle"); }
    void set_title(const std::string& title) override { calls.push_back("title " + title); }
    void begin_move() override { calls.push_back("move"); }
    Result<void, std::string> open_link(const std::string& uri) override {
        calls.push_back("open " + uri);
        return success;
    }

    WindowSpec m_spec;
    PageOrigin m_origin;
    std::vector<std::string> calls;
};

struct Reply {
    std::optional<Result<Json, std::string>> value;
    Responder responder() {
        return Responder([this](Result<Json, std::string> r) { value = std::move(r); });
    }
    // Gives the rejection text, or a marker when there was no reply or the reply succeeded.
    std::string error() const { return value && !value->ok() ? value->error() : "(no rejection)"; }
};

class BridgeTest : public testing::Test {
protected:
    BridgeTest() {
        // Each grant maps a command name to the window labels allowed to use it, and "*" admits
        // every label. menu/popup is granted yet still reported as not found, so a grant alone
        // does not make a command exist.
        m_description.grants = {
            {"window/close", {{{"main", "about"}, {}}}},
            {"window/set-title", {{{"main"}, {}}}},
            {"window/drag-maximize-toggle", {{{"*"}, {}}}},
            {"link/open", {{{"main"}, {}}}},
            {"menu/popup", {{{"main"}, {}}}},
        };
    }

    Reply send(const PageMessage& message, FakeWindow& window) {
        Bridge bridge(m_description, m_handler, nullptr);
        Reply reply;
        bridge.dispatch(message, window, reply.responder());
        return reply;
    }
    static PageMessage app(std::string name, std::optional<std::string> args = "{}") {
        return {"app", std::move(name), std::move(args)};
    }
    static PageMessage platform(std::string name, std::optional<std::string> args = std::nullopt) {
        return {"platform", std::move(name), std::move(args)};
    }

    AppDescription m_description;
    std::vector<std::string> m_seen;
    // Only "echo" is handled. Returning false for other names lets the bridge answer "not found".
    // The handler resolves with the parsed arguments and records which window sent them.
    CommandHandler m_handler = [this](CommandRequest& request) {
        if (request.name != "echo")
            return false;
        m_seen.push_back(request.window_label);
        request.responder.resolve(request.args);
        return true;
    };
};

TEST_F(BridgeTest, PassesApplicationCommandsToTheHandler) {
    FakeWindow window("preferences");
    auto reply = send(app("echo", R"({"a":1})"), window);
    ASSERT_TRUE(reply.value && reply.value->ok());
    EXPECT_EQ(reply.value->value(), Json({{"a", 1}}));
    EXPECT_EQ(m_seen, std::vector<std::string>{"preferences"});
}

TEST_F(BridgeTest, RejectsWhatNobodyHandles) {
    FakeWindow window("main");
    // Names match exactly, so "Echo" is not "echo".
    EXPECT_EQ(send(app("Echo", R"({})"), window).error(), "command \"Echo\" not found");
    // A platform name sent as an application command is not a way around the grants.
    EXPECT_EQ(send(app("window/close", R"({})"), window).error(),
              "command \"window/close\" not found");
    EXPECT_EQ(send(platform("menu/popup"), window).error(), "command \"menu/popup\" not found");
    EXPECT_EQ(send(app("echo", "not json"), window).error(), "malformed message from the page");
    // Two JSON values in a row are malformed; parsing does not stop after the first.
    EXPECT_EQ(send(app("echo", R"({} {})"), window).error(), "malformed message from the page");
    EXPECT_EQ(send({"app", std::nullopt, "{}"}, window).error(), "malformed message from the page");
    // A kind that is not a text is no platform command.
    EXPECT_EQ(send({std::nullopt, "Echo", std::nullopt}, window).error(),
              "command \"Echo\" not found");
    EXPECT_EQ(send(app("echo", R"([1])"), window).error(),
              "the arguments of command \"echo\" are not an object");
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(BridgeTest, AnUnknownNameComesBackEscapedAndCut) {
    FakeWindow window("main");
    const std::string name = "no\n" + std::string(100 * 1024 * 1024, 'x');
    // The name is 3 + 100 * 1024 * 1024 = 104857603 bytes. The error keeps its first 256 bytes
    // ("no", the newline and 253 x's), JSON-escaped and quoted, then the full length.
    const std::string shown = "\"no\\n" + std::string(253, 'x') + "\"... (104857603 bytes)";
    EXPECT_EQ(send(app(name), window).error(), "command " + shown + " not found");
    // An unknown platform name is refused as not allowed rather than not found, and that message
    // starts with a capital C.
    EXPECT_EQ(send(platform(name), window).error(), "Command " + shown + " not allowed by ACL");
}

TEST_F(BridgeTest, ChecksPlatformCommandsAgainstTheGrants) {
    // remote carries the label main but a remote page, and it is refused even for commands granted
    // to main.
    FakeWindow main("main"), about("about"), remote("main", PageOrigin::Remote);
    EXPECT_TRUE(send(platform("window/set-title", R"({"title":"x"})"), main).value->ok());
    EXPECT_EQ(send(platform("window/set-title", R"({"title":"x"})"), about).error(),
              "Command window/set-title not allowed by ACL");
    EXPECT_EQ(send(platform("window/close"), remote).error(),
              "Command window/close not allowed by ACL");
    EXPECT_TRUE(send(platform("window/close"), about).value->ok());
    EXPECT_EQ(main.calls, std::vector<std::string>{"title x"});
    EXPECT_EQ(about.calls, std::vector<std::string>{"close"});
    EXPECT_TRUE(remote.calls.empty());
}

TEST_F(BridgeTest, ChecksPlatformArguments) {
    FakeWindow main("main");
    EXPECT_EQ(send(platform("window/set-title", R"({"title":3})"), main).error(),
              "invalid args `title` for command `window/set-title`: expected a string");
    // Granted commands still check their arguments: the file URL is refused before open_link is
    // called.
    EXPECT_EQ(send(platform("link/open", R"({"url":"file:///etc/passwd"})"), main).error(),
              "only http, https and mailto links open outside the application");
    EXPECT_TRUE(send(platform("link/open", R"({"url":"https://example.org/"})"), main).value->ok());
    EXPECT_EQ(main.calls, std::vector<std::string>{"open https://example.org/"});
}

TEST_F(BridgeTest, DragRegionLeavesWindowsThatCannotMaximize) {
    FakeWindow main("main"), about("about");
    // For a window that cannot be maximized, the toggle still succeeds, but no call reaches the
    // window.
    about.m_spec.maximizable = false;
    EXPECT_TRUE(send(platform("window/drag-maximize-toggle"), main).value->ok());
    EXPECT_TRUE(send(platform("window/drag-maximize-toggle"), about).value->ok());
    EXPECT_EQ(main.calls, std::vector<std::string>{"toggle"});
    EXPECT_TRUE(about.calls.empty());
}

TEST_F(BridgeTest, RejectsArgumentsNestedTooDeeply) {
    FakeWindow window("main");
    // 200000 levels of arrays are refused and never reach the handler, while the 16 levels below
    // still pass.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    auto reply = send(app("echo", R"({"entries":)" + deep + "}"), window);
    EXPECT_EQ(reply.error(), "the message from the page is nested too deeply");
    EXPECT_TRUE(m_seen.empty());
    // What the page really sends is a few levels deep.
    reply = send(app("echo", R"({"a":[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]})"), window);
    ASSERT_TRUE(reply.value && reply.value->ok()) << reply.error();
}

TEST(ExternalLinks, OnlyWebAndMailLinksLeave) {
    EXPECT_TRUE(is_external_link("http://a"));
    EXPECT_TRUE(is_external_link("https://a"));
    EXPECT_TRUE(is_external_link("mailto:a@b"));
    // A scheme with nothing after it is no link, and the application's own tembra: pages never
    // leave.
    EXPECT_FALSE(is_external_link("https://"));
    EXPECT_FALSE(is_external_link("file:///tmp"));
    EXPECT_FALSE(is_external_link("javascript:alert(1)"));
    EXPECT_FALSE(is_external_link("tembra://localhost/index.html"));
}

}  // namespace
}  // namespace tembra::shell
