#pragma once

// One top-level window with its web view, the page's bridge and its platform commands.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "../bridge.hpp"
#include "gobject_ptr.hpp"
#include "tembra/shell/engine.hpp"

namespace tembra::shell::gtk {

class GtkShell;

class ShellWindow final : public WindowPort, public WebView {
public:
    // A window opened beside `related` (another window's web view, or null) shares its web
    // process: no process to start and a page renderer already warm, which makes opening the
    // auxiliary windows several times faster.
    ShellWindow(GtkShell& shell, WindowSpec spec, WebKitWebView* related);
    ~ShellWindow() override;
    ShellWindow(const ShellWindow&) = delete;
    ShellWindow& operator=(const ShellWindow&) = delete;

    void show();
    void present();
    WebKitWebView* web_view() const { return m_web_view.get(); }

    // WebView
    const std::string& window_label() const override { return m_spec.label; }
    Result<void, std::string> focus() override;

    // WindowPort
    const WindowSpec& spec() const override { return m_spec; }
    PageOrigin origin() const override;
    void close() override;
    void minimize() override;
    void toggle_maximized() override;
    void set_title(const std::string& title) override;
    void begin_move() override;
    Result<void, std::string> open_link(const std::string& uri) override;

private:
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason,
                                          gpointer self);

    void load_page();

    std::optional<GdkWindowEdge> edge_at(double x, double y) const;
    bool button_still_down(guint button) const;

    GtkShell& m_shell;
    WindowSpec m_spec;
    GtkWidget* m_window = nullptr;  // owned by GTK's list of top-level windows
    GObjectPtr<WebKitUserContentManager> m_content;
    GObjectPtr<WebKitWebView> m_web_view;
    // The press that began the page's drag request: GTK needs its button, place and time.
    struct Press {
        guint button = 1;
        gint x_root = 0;
        gint y_root = 0;
        guint32 time = GDK_CURRENT_TIME;
    } m_last_press;
};

}  // namespace tembra::shell::gtk
