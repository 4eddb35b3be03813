/*
 * Routes a page command by name to one fixed table entry and runs it either on the delivering
 * thread or as a task on the worker pool. Each entry pairs its name with a captureless function
 * that calls resolve_and_run with the body and the keys that feed its parameters in order, so the
 * table can be constexpr. invoke_handler looks the name up, and only the three window and update
 * commands are handed to spawn. Such a task can outlive the call, so once the application loop has
 * ended, finish_async_commands has to stop the pool, dropping tasks not started and waiting for
 * running ones.
 */
#include "tembra/app/invoke_handler.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "command_arguments.hpp"
#include "task_runtime.hpp"
#include "tembra/app/commands.hpp"
#include "tembra/core/json.hpp"

namespace tembra::app {
namespace {

// Synchronous runs the entry before invoke_handler returns, on the caller's thread. Asynchronous
// moves the request into a pool task and returns at once.
enum class Execution { Synchronous, Asynchronous };

// One row of the dispatch table; rows are matched by name alone.
struct Command {
    std::string_view name;
    Execution execution;
    // A plain function pointer, so each lambda in the table must capture nothing; a capturing
    // lambda would not convert.
    void (*run)(shell::CommandRequest&);
};

// Keys in the order they are resolved; the handle never comes from the page.
constexpr std::array COMMANDS{
    Command{"read_hours", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, read_hours, handle_key(),
                                page_key("period", core::period_from_json));
            }},
    Command{"write_hours", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, write_hours, handle_key(),
                                page_key("period", core::period_from_json),
                                page_key("entries", core::task_entries_from_json));
            }},
    Command{"list_periods", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, list_periods, handle_key());
            }},
    Command{"active_period", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, active_period, handle_key());
            }},
    Command{"create_period", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, create_period, handle_key(),
                                page_key("name", core::text_from_json));
            }},
    Command{"workspace_location", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, workspace_location, handle_key());
            }},
    Command{"export_to_clipboard", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, export_to_clipboard, handle_key(),
                                page_key("content", core::text_from_json));
            }},
    Command{"current_version", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, current_version, handle_key());
            }},
    Command{"read_raw_value", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                // No handle key here: both raw-value commands take only values sent by the page.
                resolve_and_run(request, read_raw_value,
                                page_key("identifier", core::text_from_json));
            }},
    Command{"write_raw_value", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, write_raw_value,
                                page_key("identifier", core::text_from_json),
                                page_key("value", core::text_from_json),
                                page_key("default", core::text_from_json));
            }},
    // Answered once the user has answered the question; nothing waits for that meanwhile.
    Command{"restart", Execution::Synchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, restart, shared_handle_key());
            }},
    Command{"show_preferences", Execution::Asynchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, show_preferences, handle_key());
            }},
    Command{
        "show_about", Execution::Asynchronous,
        [](shell::CommandRequest& request) { resolve_and_run(request, show_about, handle_key()); }},
    Command{"install_update", Execution::Asynchronous,
            [](shell::CommandRequest& request) {
                resolve_and_run(request, install_update, shared_handle_key());
            }},
};

}  // namespace

// Linear search over the 14 rows. If a name were listed twice, only the first row would ever run.
bool invoke_handler(shell::CommandRequest& request) {
    // Exact, case-sensitive and whole: "Read_hours" or " read_hours" is not a command.
    const auto command = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                      [&](const Command& c) { return c.name == request.name; });
    // Unknown name: the request is left untouched and its responder is never called here.
    if (command == COMMANDS.end())
        return false;
    // Synchronous rows use the caller's request in place, so it stays usable after the call
    // returns.
    if (command->execution == Execution::Synchronous) {
        command->run(request);
        return true;
    }
    // The request is moved into the task, so the caller's object is moved-from once this returns
    // true. The lambda is mutable because run takes a non-const reference to its own copy.
    spawn([run = command->run, request = std::move(request)]() mutable { run(request); });
    return true;
}

// Call this once, after the loop has ended: run.cpp does so even when the loop failed.
void finish_async_commands() {
    finish_tasks();
}

}  // namespace tembra::app
