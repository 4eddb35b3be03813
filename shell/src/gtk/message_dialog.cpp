#include "message_dialog.hpp"

#include <gtk/gtk.h>

#include <set>
#include <utility>

namespace tembra::shell::gtk {

namespace {

// The dialogs on screen; main thread only.
std::set<GtkWidget*> g_open_dialogs;

GtkMessageType message_type(DialogKind kind) {
    switch (kind) {
        case DialogKind::Warning:
            return GTK_MESSAGE_WARNING;
        case DialogKind::Error:
            return GTK_MESSAGE_ERROR;
        case DialogKind::Info:
            break;
    }
    return GTK_MESSAGE_INFO;
}

// Lives as long as its dialog; the first of a response and the dialog's destruction answers.
struct PendingAnswer {
    std::function<void(bool)> on_answer;

    void answer(bool first) {
        if (auto callback = std::exchange(on_answer, nullptr))
            callback(first);
    }
};

void on_response(GtkDialog* dialog, gint response, gpointer data) {
    static_cast<PendingAnswer*>(data)->answer(response == GTK_RESPONSE_ACCEPT);
    gtk_widget_destroy(GTK_WIDGET(dialog));
}

void on_destroy(GtkWidget* widget, gpointer data) {
    g_open_dialogs.erase(widget);
    auto* pending = static_cast<PendingAnswer*>(data);
    pending->answer(false);
    delete pending;
}

}  // namespace

void open_message_dialog(const MessageDialog& dialog, std::function<void(bool first)> on_answer) {
    // Not gtk_dialog_run: it makes the dialog modal, and a modal window without a parent takes the
    // input of every window of the application until it is answered.
    GtkWidget* widget = gtk_message_dialog_new(nullptr, GtkDialogFlags{}, message_type(dialog.kind),
                                               GTK_BUTTONS_NONE, "%s", dialog.message.c_str());
    gtk_window_set_title(GTK_WINDOW(widget), dialog.title.c_str());
    if (dialog.second_button)
        gtk_dialog_add_button(GTK_DIALOG(widget), dialog.second_button->c_str(),
                              GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(widget), dialog.first_button.c_str(), GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);

    auto* pending = new PendingAnswer{std::move(on_answer)};
    g_signal_connect(widget, "response", G_CALLBACK(on_response), pending);
    g_signal_connect(widget, "destroy", G_CALLBACK(on_destroy), pending);
    g_open_dialogs.insert(widget);
    gtk_window_present(GTK_WINDOW(widget));
}

void close_message_dialogs() {
    // Destroying one removes it from the set.
    while (!g_open_dialogs.empty())
        gtk_widget_destroy(*g_open_dialogs.begin());
}

}  // namespace tembra::shell::gtk
