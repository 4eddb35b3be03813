/*
 * Builds the About page as one view: a heading, a paragraph with the running version and the
 * web-site and support links, then a scrolling list with one licence block per entry of
 * page_licenses. The version comes from a resource that the paragraph's text function reads, so
 * the text starts as "Fetching..." and turns into "Version: ..." once the back end's reply
 * resolves it. The helpers in the anonymous namespace build line breaks and the block for one
 * licence.
 */
#include "tembra_about/about.hpp"

#include <emscripten/val.h>

#include <optional>
#include <string>
#include <string_view>

#include "tembra/page_client/command.hpp"
#include "tembra/toolbar/toolbar.hpp"
#include "tembra/webui/resource.hpp"
#include "tembra/webui/scroll_container.hpp"
#include "tembra_about/licenses.hpp"

namespace tembra::ui {

using emscripten::val;
using webui::Element;
using webui::View;

namespace {

// Build settings (see CMakeLists.txt).
constexpr std::string_view website_url = TEMBRA_WEBSITE_URL;
constexpr std::string_view support_email = TEMBRA_SUPPORT_EMAIL;

// The address as the link shows it: without its scheme.
std::string_view without_scheme(std::string_view url) {
    std::size_t end = url.find("://");
    return end == std::string_view::npos ? url : url.substr(end + 3);
}

View br() {
    return View(Element::html("br"));
}

View license_block(const License& license) {
    View block;
    block.add(View(Element::html("h4").text(license.library)));
    // The fixed "MIT License" line, the holder, the permission and the condition are separated by
    // two breaks each, which leaves a blank line between them.
    block.add(View(Element::html("p")
                       .class_name("about-license-text")
                       .text("MIT License")
                       .child(br())
                       .child(br())
                       .text(license.holder)
                       .child(br())
                       .child(br())
                       .text(mit_permission)
                       .child(br())
                       .child(br())
                       .text(mit_condition)));
    return block;
}

}  // namespace

View About() {
    // Asked once per opening of the window; a reply that is not text shows as the empty version,
    // a rejected call leaves "Fetching...".
    webui::Resource<std::string> version =
        webui::create_resource<std::string>([](webui::Resolve<std::string> resolve) {
            // The resource resolves only inside the reply callback; until then the version stays
            // unset.
            page_client::invoke("current_version", [resolve](const Json& reply) {
                resolve(page_client::text_from_reply(reply).value_or(std::string()));
            });
        });

    // The order of the add calls is the order in which the page shows its parts.
    View view;
    view.add(View(Element::html("h2")
                      .attr(toolbar::drag_region_attribute, "")
                      .class_name("about-header")
                      .text("About Tembra")));
    view.add(View(Element::html("p")
                      .class_name("about-text")
                      .text(std::function<std::string()>([version] {
                          std::optional<std::string> text = version.get();
                          // An empty version, as from a reply that is not text, shows as "Version:
                          // " with nothing after it.
                          return text ? "Version: " + *text : std::string("Fetching...");
                      }))
                      .child(br())
                      .text("Website: ")
                      .child(View(Element::html("a")
                                      .attr("href", website_url)
                                      .attr("target", "_blank")
                                      .text(without_scheme(website_url))))
                      .child(br())
                      .text("Support: ")
                      .child(View(Element::html("a")
                                      .attr("href", "mailto:" + std::string(support_email))
                                      .text(support_email)))));
    view.add(View(Element::html("h3").text("Licenses")));
    // The style caps the licence list at 15em, so a longer list scrolls inside the container.
    Element licenses = webui::scroll_container(
        "max-height: 15em; border-top: 1px solid #E0E0E0; margin-left: -0.2em;");
    // One block for each library, in the array's order.
    for (const License& license : page_licenses) {
        licenses.child(license_block(license));
    }
    view.add(View(licenses));
    return view;
}

}  // namespace tembra::ui
