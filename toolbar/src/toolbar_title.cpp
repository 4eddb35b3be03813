#include "tembra/page_client/window.hpp"
#include "tembra/toolbar/toolbar.hpp"
#include "tembra/webui/resource.hpp"

#include <string>
#include <string_view>

namespace tembra::toolbar {

using webui::Element;

namespace {

struct SplitTitle {
    std::string text;
    std::string note;
    bool operator==(const SplitTitle&) const = default;
};

// The bar has room for one line: a line feed (a folder's name may hold one) is shown by its
// picture, "␊", so that the rest of the text stays in view and its end can be cut with an ellipsis.
std::string on_one_line(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            line += "\u240A";
        else
            line += c;
    }
    return line;
}

// The title's text cut where its note begins; a text that does not end with the note is all text.
SplitTitle split(const std::string& text, const std::string& note) {
    if (!std::string_view(text).ends_with(note))
        return {on_one_line(text), {}};
    return {on_one_line(std::string_view(text).substr(0, text.size() - note.size())), note};
}

}  // namespace

Element TitleBarTitle(Title title, bool center, std::string color) {
    // One request per distinct text, in the order of the changes; a request still waiting is not
    // cancelled by the next, and a refusal (windows not granted it) is ignored.
    webui::create_resource([text = title.text] { return text.get(); },
                           [](const std::string& text, webui::Resolve<webui::Unit> resolve) {
                               page_client::get_current_window().set_title(
                                   text, [resolve] { resolve(webui::Unit{}); });
                           });

    auto const parts =
        webui::create_memo([title] { return split(title.text.get(), title.note.get()); });

    return Element::html("div")
        .class_name("titlebar-title")
        .attr(drag_region_attribute, "")
        .style("left", center ? "30%" : "1em")
        .style("text-align", center ? "center" : "left")
        .style("font-size", "0.8em")
        .style("width", "40%")
        .style("color", color)
        // One line as wide as its content, at most the band: the text shrinks, the note does not.
        .child(webui::View(
            Element::html("span")
                .class_name("titlebar-title-line")
                .child(webui::View(
                    Element::html("span").class_name("titlebar-title-text").text([parts] {
                        return parts.get().text;
                    })))
                .child(webui::View(
                    Element::html("span").class_name("titlebar-title-note").text([parts] {
                        return parts.get().note;
                    })))));
}

}  // namespace tembra::toolbar
