#include "shell_window.hpp"

#include <cstring>

#include "../host_script.hpp"
#include "gtk_shell.hpp"
#include "main_thread.hpp"

namespace tembra::shell::gtk {

namespace {

// Width of the band along a frameless window's edges that resizes it.
constexpr double kResizeBorder = 5;
// The page of a frameless window draws its title bar across the top this high. The band leaves
// that strip to the page, so each menu and button of the bar is clickable up to the window's edge;
// the bar moves the window, the other edges resize it.
constexpr double kTitleBarHeight = 32;

// Holds a page's pending reply until it is answered; it may be released on any thread, the
// objects inside only on the main one.
class PendingReply {
public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
        : m_reply(webkit_script_message_reply_ref(reply)),
          m_context(JSC_CONTEXT(g_object_ref(context))) {}
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;
    ~PendingReply() {
        post_to_main([reply = m_reply, context = m_context] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    // Main thread only.
    void answer(const Result<Json, std::string>& result) {
        if (!result) {
            webkit_script_message_reply_return_error_message(m_reply, result.error().c_str());
            return;
        }
        std::string text = result.value().dump(-1, ' ', false, Json::error_handler_t::replace);
        JSCValue* value = jsc_value_new_string(m_context, text.c_str());
        webkit_script_message_reply_return_value(m_reply, value);
        g_object_unref(value);
    }

private:
    WebKitScriptMessageReply* m_reply;
    JSCContext* m_context;
};

gboolean refuse_context_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                             gpointer) {
    return TRUE;
}

// The member of a posted object when it is a text.
std::optional<std::string> text_member(JSCValue* object, const char* name) {
    auto member = adopt(jsc_value_object_get_property(object, name));
    if (!member || !jsc_value_is_string(member.get()))
        return std::nullopt;
    char* text = jsc_value_to_string(member.get());
    std::optional<std::string> result = text ? std::optional<std::string>(text) : std::nullopt;
    g_free(text);
    return result;
}

bool is_own_page(const char* uri) {
    std::string prefix = std::string(kOrigin) + "/";
    return uri && std::strncmp(uri, prefix.c_str(), prefix.size()) == 0;
}

void add_user_script(WebKitUserContentManager* content, const std::string& source) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

}  // namespace

ShellWindow::ShellWindow(GtkShell& shell, WindowSpec spec, WebKitWebView* related)
    : m_shell(shell), m_spec(std::move(spec)) {
    m_content = adopt(webkit_user_content_manager_new());
    webkit_user_content_manager_register_script_message_handler_with_reply(
        m_content.get(), kMessageChannel, nullptr);
    std::string signal = std::string("script-message-with-reply-received::") + kMessageChannel;
    g_signal_connect(m_content.get(), signal.c_str(), G_CALLBACK(on_message), this);
    add_user_script(m_content.get(), host_script(m_spec.label));
    for (const auto& script : m_shell.description().page_scripts)
        add_user_script(m_content.get(), script);

    auto settings = adopt(webkit_settings_new());
    // Accelerated compositing, the engine's default, leaves on an X server without a compositing
    // manager what a closed or moved window uncovered blank for seconds, and paints a new window
    // later; our pages have nothing that needs the graphics processor.
    g_object_set(settings.get(), "enable-developer-extras", FALSE,
                 "javascript-can-open-windows-automatically", FALSE, "hardware-acceleration-policy",
                 WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
    // A new web view is a floating widget: sink it, so this window holds a reference of its own.
    // A related view brings the context (and the process) of the view it is related to.
    gpointer view = related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                           "user-content-manager", m_content.get(), "settings",
                                           settings.get(), nullptr)
                            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", m_shell.context(),
                                           "user-content-manager", m_content.get(), "settings",
                                           settings.get(), nullptr);
    m_web_view = adopt(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));

    // The shell takes drops from other programs, so they never reach the page: a file or link
    // would be typed into the field under the pointer or loaded in place of the page. Refusing
    // them (rather than accepting and dropping them) also tells a source offering a move to keep
    // its file.
    gtk_drag_dest_unset(GTK_WIDGET(m_web_view.get()));
    g_signal_connect(m_web_view.get(), "context-menu", G_CALLBACK(refuse_context_menu), nullptr);
    g_signal_connect(m_web_view.get(), "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(m_web_view.get(), "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(m_web_view.get(), "web-process-terminated",
                     G_CALLBACK(on_web_process_terminated), this);
    g_signal_connect(m_web_view.get(), "button-press-event", G_CALLBACK(on_button_press), this);
    g_signal_connect(m_web_view.get(), "motion-notify-event", G_CALLBACK(on_motion), this);

    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(m_window);
    gtk_window_set_title(window, m_spec.title.c_str());
    gtk_window_set_decorated(window, m_spec.decorations);
    gtk_window_set_resizable(window, m_spec.resizable);
    if (m_spec.resizable)
        gtk_window_set_default_size(window, m_spec.width, m_spec.height);
    else
        gtk_widget_set_size_request(GTK_WIDGET(m_web_view.get()), m_spec.width, m_spec.height);
    if (m_spec.min_width || m_spec.min_height) {
        GdkGeometry geometry{};
        geometry.min_width = m_spec.min_width.value_or(1);
        geometry.min_height = m_spec.min_height.value_or(1);
        gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    }
    gtk_container_add(GTK_CONTAINER(m_window), GTK_WIDGET(m_web_view.get()));
    g_signal_connect(m_window, "destroy", G_CALLBACK(on_destroy), this);

    load_page();
}

void ShellWindow::load_page() {
    std::string uri = std::string(kOrigin) + "/" + m_spec.page;
    webkit_web_view_load_uri(m_web_view.get(), uri.c_str());
}

ShellWindow::~ShellWindow() {
    g_signal_handlers_disconnect_by_data(m_content.get(), this);
    g_signal_handlers_disconnect_by_data(m_web_view.get(), this);
    if (m_window) {
        g_signal_handlers_disconnect_by_data(m_window, this);
        gtk_widget_destroy(m_window);
    }
}

void ShellWindow::show() {
    gtk_widget_show_all(m_window);
    gtk_window_present(GTK_WINDOW(m_window));
}

void ShellWindow::present() {
    gtk_window_present(GTK_WINDOW(m_window));
}

Result<void, std::string> ShellWindow::focus() {
    gtk_widget_grab_focus(GTK_WIDGET(m_web_view.get()));
    return success;
}

PageOrigin ShellWindow::origin() const {
    return is_own_page(webkit_web_view_get_uri(m_web_view.get())) ? PageOrigin::Local
                                                                  : PageOrigin::Remote;
}

void ShellWindow::close() {
    // Later, so the web view is not torn down inside its own message handler.
    post_to_shell(m_shell.ref(),
                  [label = m_spec.label](GtkShell& shell) { shell.close_window(label); });
}

void ShellWindow::minimize() {
    gtk_window_iconify(GTK_WINDOW(m_window));
}

void ShellWindow::toggle_maximized() {
    if (gtk_window_is_maximized(GTK_WINDOW(m_window)))
        gtk_window_unmaximize(GTK_WINDOW(m_window));
    else
        gtk_window_maximize(GTK_WINDOW(m_window));
}

void ShellWindow::set_title(const std::string& title) {
    gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
}

void ShellWindow::begin_move() {
    // The page asks after its own mousedown handler has run, so a short click is often over by
    // then; a move begun without the button down would follow the pointer until the next press.
    if (!button_still_down(m_last_press.button))
        return;
    gtk_window_begin_move_drag(GTK_WINDOW(m_window), static_cast<gint>(m_last_press.button),
                               m_last_press.x_root, m_last_press.y_root, m_last_press.time);
}

Result<void, std::string> ShellWindow::open_link(const std::string& uri) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
        std::string message = error ? error->message : "the link could not be opened";
        g_clear_error(&error);
        return fail(message);
    }
    return success;
}

void ShellWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    self->m_window = nullptr;
    self->m_shell.window_destroyed(self->m_spec.label);  // deletes self
}

gboolean ShellWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                                 WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    PageMessage message;
    if (jsc_value_is_object(value)) {
        message = {text_member(value, "kind"), text_member(value, "name"),
                   text_member(value, "args")};
    }
    auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
    Responder responder([pending](Result<Json, std::string> result) {
        post_to_main([pending, result = std::move(result)] { pending->answer(result); });
    });
    try {
        self->m_shell.bridge().dispatch(message, *self, std::move(responder));
    } catch (const std::exception& error) {
        // The handler owns the responder by now; the call stays unanswered.
        g_printerr("command failed: %s\n", error.what());
    }
    return TRUE;
}

bool ShellWindow::button_still_down(guint button) const {
    GdkWindow* window = gtk_widget_get_window(m_window);
    if (!window || button < 1 || button > 5)
        return false;
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gtk_widget_get_display(m_window)));
    // Asks the display server, not the events seen so far: the release may still be queued.
    GdkModifierType state{};
    gdk_window_get_device_position(window, pointer, nullptr, nullptr, &state);
    return (state & (GDK_BUTTON1_MASK << (button - 1))) != 0;
}

std::optional<GdkWindowEdge> ShellWindow::edge_at(double x, double y) const {
    if (!m_spec.resizable || m_spec.decorations || gtk_window_is_maximized(GTK_WINDOW(m_window)) ||
        y < kTitleBarHeight)
        return std::nullopt;
    int width = gtk_widget_get_allocated_width(GTK_WIDGET(m_web_view.get()));
    int height = gtk_widget_get_allocated_height(GTK_WIDGET(m_web_view.get()));
    bool left = x < kResizeBorder, right = x >= width - kResizeBorder;
    bool bottom = y >= height - kResizeBorder;
    if (bottom && left)
        return GDK_WINDOW_EDGE_SOUTH_WEST;
    if (bottom && right)
        return GDK_WINDOW_EDGE_SOUTH_EAST;
    if (bottom)
        return GDK_WINDOW_EDGE_SOUTH;
    if (left)
        return GDK_WINDOW_EDGE_WEST;
    if (right)
        return GDK_WINDOW_EDGE_EAST;
    return std::nullopt;
}

gboolean ShellWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    self->m_last_press = {event->button, static_cast<gint>(event->x_root),
                          static_cast<gint>(event->y_root), event->time};
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY)
        return FALSE;
    auto edge = self->edge_at(event->x, event->y);
    if (!edge)
        return FALSE;
    gtk_window_begin_resize_drag(GTK_WINDOW(self->m_window), *edge,
                                 static_cast<gint>(event->button), static_cast<gint>(event->x_root),
                                 static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

gboolean ShellWindow::on_motion(GtkWidget* widget, GdkEventMotion* event, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    auto edge = self->edge_at(event->x, event->y);
    if (!edge)
        return FALSE;
    // Over the border the resize cursor replaces the page's; the page sees no motion there.
    static constexpr const char* names[] = {"nw-resize", "n-resize",  "ne-resize", "w-resize",
                                            "e-resize",  "sw-resize", "s-resize",  "se-resize"};
    GdkWindow* gdk_window = gtk_widget_get_window(widget);
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk_window),
                                                 names[static_cast<int>(*edge)]);
    gdk_window_set_cursor(gdk_window, cursor);
    if (cursor)
        g_object_unref(cursor);
    return TRUE;
}

gboolean ShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE)
        return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_page(uri)) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    // A link meant for a new window goes to the default browser; nothing else leaves the app.
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION && uri && is_external_link(uri))
        g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void ShellWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                            gpointer data) {
    // The window would keep its last frame, with nothing in it answering: no menu, no shortcut,
    // not even the title bar's close button. A new page reads what was last saved.
    auto* self = static_cast<ShellWindow*>(data);
    g_printerr("tembra [%s]: the page stopped unexpectedly; it is loaded again\n",
               self->m_spec.label.c_str());
    self->load_page();
    self->m_shell.page_reloaded();
}

void ShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer data) {
    auto* self = static_cast<ShellWindow*>(data);
    try {
        self->m_shell.setup().on_page_load(*self);
    } catch (const std::exception& error) {
        g_printerr("page-load hook failed: %s\n", error.what());
    }
}

}  // namespace tembra::shell::gtk
