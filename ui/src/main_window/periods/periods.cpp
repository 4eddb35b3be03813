/*
 * Renders the title bar's period picker: a select listing the back end's periods and an add
 * control that opens a name input with accept and cancel buttons. Periods keeps four signals: the
 * list, the active period (handed to descendants read-only), whether adding is open, and the typed
 * name. A resource reloads the list and the active period each time adding toggles. Creating a
 * period validates the name, asks the back end, and closes the add controls on reply, which in
 * turn triggers that reload. Unless the workspace is valid, only a red notice is shown.
 */
#include "periods.hpp"

#include "period_name.hpp"
#include "tembra/page_client/command.hpp"
#include "tembra/page_client/command_args.hpp"
#include "tembra/page_state/contexts.hpp"
#include "tembra/webui/context.hpp"
#include "tembra/webui/resource.hpp"
#include "tembra/webui/shortcuts.hpp"
#include "tembra/webui/task.hpp"

#include <optional>
#include <string>
#include <vector>

namespace tembra::ui {

using core::Period;
using emscripten::val;
using webui::Element;
using webui::Signal;
using webui::View;

namespace {

Element button(std::string_view id, std::string_view icon, std::string_view alt) {
    return Element::html("div")
        .class_name("titlebar-user-button")
        .attr("id", id)
        .child(View(Element::html("img").attr("src", icon).attr("alt", alt)));
}

// While the add controls are closed they stay in place, transparent and (but for the add button)
// collapsed, so opening them does not shift the title bar.
std::function<std::string()> when_adding(Signal<bool> adding, std::string yes, std::string no) {
    // Both strings are copied into the closure; reading adding tracks it, so the style updates on
    // each toggle.
    return [=] { return adding.get() ? yes : no; };
}

// Closed controls are also inert: neither a click nor Tab may reach a control the user cannot
// see.
std::function<std::optional<std::string>()> inert_unless_adding(Signal<bool> adding) {
    // An empty string sets the inert attribute, while nullopt removes it.
    return [=]() -> std::optional<std::string> {
        if (adding.get())
            return std::nullopt;
        return std::string();
    };
}

// With no option for the active period (none chosen yet) the select shows no option, so that
// choosing any, the first included, is a change. The browser selects the first option again
// whenever options come or go, so this waits until the option list has been updated.
void clear_choice_unless_listed(val select, Signal<Period> active) {
    // The active name is read untracked because the calling effect already subscribes to it.
    webui::spawn_local([select, active]() mutable {
        std::string const chosen = active.get_untracked().name;
        val const options = select["options"];
        int const count = options["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            if (options[i]["value"].as<std::string>() == chosen)
                return;
        }
        // Index -1 leaves the select blank; any listed match keeps the browser's own selection.
        select.set("selectedIndex", -1);
    });
}

View fallback() {
    return View(Element::html("div")
                    .class_name("titlebar-row")
                    .attr("style", "color: red")
                    .text("Workspace invalid"));
}

}  // namespace

// Invalid names are dropped without a request; the input's incorrect class already marks them, and
// the controls stay open.
void create_period(const std::string& name, Signal<bool> adding) {
    if (!validate_name(name))
        return;
    // The reply's content is ignored. Setting adding to false also refetches the list, since the
    // resource sources on adding.
    webui::spawn_local([name, adding] {
        page_client::invoke("create_period",
                            page_client::to_json(page_client::CreatePeriodArgs{name}),
                            [adding](Json const&) { adding.set(false); });
    });
}

View Periods() {
    // The active period starts as a default Period until a load names one.
    Signal<std::vector<Period>> period_list{{}};
    Signal<Period> active{Period{}};
    Signal<bool> adding{false};
    Signal<std::string> new_name{std::string{}};

    // Provided before any child is built, so descendants can follow the choice without being able
    // to change it.
    webui::provide_context(page_state::ActivePeriodContext{active.read_only()});
    auto const workspace = webui::use_context<page_state::WorkspaceValidContext>(
                               "expected workspace validation signal")
                               .valid;

    // Every load also brings back the period the back end names as active.
    auto const load = webui::create_resource(
        [adding] { return adding.get(); },
        [period_list, active](bool const&, webui::Resolve<webui::Unit> resolve) {
            // The list is requested first and the active period only after it. The load resolves
            // only after both; a list that fails to convert is reported and leaves this load
            // unresolved.
            page_client::invoke("list_periods", [=](Json const& reply) {
                auto listed = page_client::periods_from_reply(reply);
                if (!listed) {
                    page_client::report_conversion_error("list_periods", listed.error());
                    return;
                }
                period_list.set(std::move(listed).value());
                page_client::invoke("active_period", [=](Json const& reply) {
                    // A reply that yields no period keeps the current choice; of several, only the
                    // first is used.
                    std::vector<Period> named = page_client::periods_from_reply_or_empty(reply);
                    if (!named.empty())
                        active.set(named.front());
                    resolve(webui::Unit{});
                });
            });
        });

    // Enter in the name input creates the period from the latest typed text, read untracked since
    // it runs from a key handler.
    webui::NodeRef name_input;
    webui::use_context<webui::Shortcuts>("expected keyboard shortcuts")
        .bind(name_input, "enter", "*",
              [new_name, adding] { create_period(new_name.get_untracked(), adding); });

    return webui::show(
        [workspace] { return workspace.get() == page_state::WorkspaceValid::Valid; },
        [=] {
            // Built only inside the show below, so options appear once a load has resolved.
            auto options = [=] {
                return webui::for_each(
                    [period_list] { return period_list.get(); },
                    [](Period const& period) { return webui::ListKey{period.name}; },
                    [active](Period const& period) {
                        // Options are keyed by name, so only a period with a new name gets a fresh
                        // option while existing ones are kept.
                        return View(Element::html("option")
                                        .attr("value", period.name)
                                        .prop("selected",
                                              std::function<bool()>([active, name = period.name] {
                                                  // Each option tracks the active period itself, so a
                                                  // new choice only updates the selected properties.
                                                  return active.with([&](Period const& p) {
                                                      return p.name == name;
                                                  });
                                              }))
                                        .text(period.name));
                    });
            };
            // The user's choice replaces the active period with one carrying only the chosen name;
            // other Period fields stay default.
            Element select = Element::html("select").on("change", [active](val const& event) {
                active.set(Period{webui::event_target_value(event)});
            });
            select.child(webui::show([load] { return load.loaded(); }, options));
            // Again whenever the options or the active period change.
            webui::create_effect([load, period_list, active, node = select.node()] {
                // These three reads only subscribe the effect; their values are discarded.
                load.loaded();
                period_list.get();
                active.get();
                clear_choice_unless_listed(node, active);
            });

            // Drives the collapsed class of the input and both buttons.
            auto const closed = [adding] { return !adding.get(); };
            Element add = button("titlebar-add-period", "assets/mdi_add-bold.svg", "add");
            // Opening sets adding, which also refetches the period list through the resource.
            add.style("opacity", when_adding(adding, "0", "1"))
                .style("width", "24px")
                .on("click", [adding](val const&) { adding.set(true); });

            Element input = Element::html("input");
            // The incorrect class follows every keystroke, since new_name is read tracked here.
            input.class_name("titlebar-input")
                .class_if("incorrect", [new_name] { return !validate_name(new_name.get()); })
                .attr("type", "text")
                .attr("placeholder", "Period name")
                .style("opacity", when_adding(adding, "1", "0"))
                .style("width", when_adding(adding, "8em", "0px"))
                .style("margin-right", "0.2rem")
                .class_if("collapsed", closed)
                .attr("inert", inert_unless_adding(adding))
                .ref(name_input)
                .on("input", [new_name](val const& event) {
                    new_name.set(webui::event_target_value(event));
                });

            Element accept = button("titlebar-apply-period", "assets/mdi_check-bold.svg", "add");
            accept.style("opacity", when_adding(adding, "1", "0"))
                .style("width", when_adding(adding, "24px", "0px"))
                .class_if("collapsed", closed)
                .attr("inert", inert_unless_adding(adding))
                .on("click", [new_name, adding](val const&) {
                    // The same path as Enter: the name is read once, at click time.
                    create_period(new_name.get_untracked(), adding);
                });

            // Cancel only closes the controls; the typed name stays in new_name and in the input
            // for the next opening, and closing also reloads the list.
            Element cancel =
                button("titlebar-cancel-period", "assets/mdi_cancel-bold.svg", "cancel");
            cancel.style("opacity", when_adding(adding, "1", "0"))
                .style("width", when_adding(adding, "24px", "0px"))
                .class_if("collapsed", closed)
                .attr("inert", inert_unless_adding(adding))
                .on("click", [adding](val const&) { adding.set(false); });

            return View(
                Element::html("div")
                    .class_name("titlebar-row")
                    .attr("style", "background-color: #e0e0e0; z-index: 1000; padding-right: 0.4em")
                    .child(View(select))
                    .child(View(add))
                    .child(View(input))
                    .child(View(accept))
                    .child(View(cancel)));
        },
        fallback);
}

}  // namespace tembra::ui
