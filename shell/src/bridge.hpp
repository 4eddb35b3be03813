#pragma once

// Routes one message of a page to the platform command it names or to the application's command
// handler, and puts the page's console errors on standard error. Knows nothing of the toolkit: the
// window it acts on is an interface.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tembra/core/result.hpp"
#include "tembra/shell/app_description.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/shell/command.hpp"
#include "tembra/shell/grants.hpp"

namespace tembra::shell {

// What the platform commands do to the calling page's window.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual const WindowSpec& spec() const = 0;
    virtual PageOrigin origin() const = 0;
    virtual void close() = 0;
    virtual void minimize() = 0;
    virtual void toggle_maximized() = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual void begin_move() = 0;
    virtual Result<void, std::string> open_link(const std::string& uri) = 0;
};

// One message of a page, as the page script posts it. Members that are not texts are absent.
struct PageMessage {
    // "platform" for the shell's own commands, "console" for an error the page wrote to its
    // console (its text in args), else the app's
    std::optional<std::string> kind;
    std::optional<std::string> name;
    std::optional<std::string> args;  // the argument object as JSON text; absent: no arguments
};

class Bridge {
public:
    Bridge(const AppDescription& description, CommandHandler commands,
           std::shared_ptr<AppHandle> handle)
        : m_description(description),
          m_commands(std::move(commands)),
          m_handle(std::move(handle)) {}

    // Parses the arguments, the one parse of the request, and hands the command to the platform or
    // to the application. Answers through the responder.
    void dispatch(const PageMessage& message, WindowPort& window, Responder responder) const;

private:
    void dispatch_platform(const std::string& name, const Json& args, WindowPort& window,
                           Responder& responder) const;

    const AppDescription& m_description;
    CommandHandler m_commands;
    std::shared_ptr<AppHandle> m_handle;
};

// Only these schemes leave the application for the default handler.
bool is_external_link(std::string_view uri);

}  // namespace tembra::shell
