// A drag source for the end-to-end tests: a small window placed at (X, Y) on the screen whose drag
// offers URI as a URI list and as text, as a file manager or a browser does. Prints "ready" once
// the window shows and, when a drag ends, "dropped" or "not dropped".
// Usage: tembra_drag_source X Y URI

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace {

enum Target : guint { UriList, Text };

const char* g_uri = "";

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer) {
    if (info == UriList) {
        const gchar* uris[] = {g_uri, nullptr};
        gtk_selection_data_set_uris(data, const_cast<gchar**>(uris));
    } else {
        gtk_selection_data_set_text(data, g_uri, -1);
    }
}

gboolean on_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer) {
    std::printf("not dropped\n");
    std::fflush(stdout);
    return TRUE;  // no animation of the icon flying back
}

void on_end(GtkWidget*, GdkDragContext* context, gpointer) {
    if (gdk_drag_drop_succeeded(context)) {
        std::printf("dropped\n");
        std::fflush(stdout);
    }
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s X Y URI\n", argv[0]);
        return 2;
    }
    gtk_init(nullptr, nullptr);
    g_uri = argv[3];

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), 120, 60);
    gtk_window_move(GTK_WINDOW(window), std::atoi(argv[1]), std::atoi(argv[2]));
    GtkWidget* handle = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(handle), gtk_label_new("drag me"));
    gtk_container_add(GTK_CONTAINER(window), handle);

    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_uri_targets(targets, UriList);
    gtk_target_list_add_text_targets(targets, Text);
    gtk_drag_source_set(
        handle, GDK_BUTTON1_MASK, nullptr, 0,
        static_cast<GdkDragAction>(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));
    gtk_drag_source_set_target_list(handle, targets);
    gtk_target_list_unref(targets);
    g_signal_connect(handle, "drag-data-get", G_CALLBACK(on_data_get), nullptr);
    g_signal_connect(handle, "drag-failed", G_CALLBACK(on_failed), nullptr);
    g_signal_connect(handle, "drag-end", G_CALLBACK(on_end), nullptr);
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
