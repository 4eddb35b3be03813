// Benchmark page: times read_hours from the page's call to the decoded entries, through the page
// command client and whatever host the page runs in (the shell, or a stand-in in Chromium).
// window.readHoursTimed(period, done) calls done(milliseconds, entry count).
#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <string>

#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"

namespace {

using emscripten::val;

void read_hours_timed(std::string period, val done) {
    const double start = emscripten_get_now();
    tembra::page_client::invoke_for_entries(
        "read_hours",
        tembra::page_client::to_json(tembra::page_client::ReadArgs{tembra::core::Period(period)}),
        [start, done](auto entries) {
            const double elapsed = emscripten_get_now() - start;
            done(elapsed, entries ? static_cast<int>(entries.value().size()) : -1);
        });
}

void start() {}

}  // namespace

EMSCRIPTEN_BINDINGS(read_hours_bench) {
    emscripten::function("start", &start);
    emscripten::function("readHoursTimed", &read_hours_timed);
}
