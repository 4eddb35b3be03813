#pragma once

// The bodies of the page's commands, called by the dispatcher once every key is resolved. Each
// takes its arguments over and the services of the shell it uses; only restart and install_update
// keep the application handle beyond their call. Reading commands answer empty on a failure; a
// write that wrote nothing fails with a message, which rejects the page's call.

#include <memory>
#include <string>
#include <vector>

#include "tembra/core/period.hpp"
#include "tembra/core/result.hpp"
#include "tembra/core/task_entry.hpp"
#include "tembra/shell/app_handle.hpp"
#include "tembra/shell/command.hpp"

namespace tembra::app {

// The workspace and its periods. Each resolves the workspace folder again; without one, reading
// commands answer empty, write_hours fails and create_period does nothing.
std::vector<core::TaskEntry> read_hours(const shell::AppHandle& handle, core::Period period);
Result<void, std::string> write_hours(const shell::AppHandle& handle, core::Period period,
                                      std::vector<core::TaskEntry> entries);
std::vector<core::Period> list_periods(const shell::AppHandle& handle);
// Zero or one period: the one whose file was modified last.
std::vector<core::Period> active_period(const shell::AppHandle& handle);
// Fails only for a name that no file can have (too long for the file system) and, as
// write_hours does, for a preferences file that exists but does not read: the period would land
// elsewhere than the location the user set.
Result<void, std::string> create_period(const shell::AppHandle& handle, std::string name);
// The folder's path as resolved, or the empty text without a workspace.
std::string workspace_location(const shell::AppHandle& handle);

// Preferences, version, clipboard and restart.
std::string read_raw_value(std::string identifier);
Result<void, std::string> write_raw_value(std::string identifier, std::string value,
                                          std::string default_value);
std::string current_version(const shell::AppHandle& handle);
void export_to_clipboard(shell::AppHandle& handle, std::string content);
// Asks whether to restart now and returns at once; no thread waits for the answer. Declined:
// answers null. Accepted: restarts and never answers.
void restart(std::shared_ptr<shell::AppHandle> handle, shell::Responder responder);

// The auxiliary windows and the update flow, run on the task runtime. The update flow's questions
// hold no worker while they are open; its download runs on the runtime again once accepted.
void show_preferences(shell::AppHandle& handle);
void show_about(shell::AppHandle& handle);
void install_update(std::shared_ptr<shell::AppHandle> handle, shell::Responder responder);

}  // namespace tembra::app
