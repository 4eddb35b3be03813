// A bare WebKitGTK view for the page benchmarks, with the script engine options the application
// runs with: serves files from folders under the scheme "bench", loads one page and prints every
// line the page posts to the message handler "bench" until the page posts "done".
//
//   tembra_bench_view DIR [DIR...] PAGE      e.g. webui/bench build/web/webui
//   "bench.html?rows=2000"
//
// A path is looked up by its file name in each folder in turn, first match wins.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tembra/shell/gtk_engine.hpp"

namespace {

// Filled by main in argument order; serve searches the folders in that order, so a file name in an
// earlier folder shadows the same name in a later one.
std::vector<std::filesystem::path> g_folders;
// Starts as failure, so closing the window or ending the loop any other way exits with 1; only a
// "done" message from the page sets it to 0.
int g_exit_code = 1;

// Chooses by extension alone, compared case-sensitively: "app.mjs" gives "text/javascript", while
// "page.HTML" or a file with no extension gets "application/octet-stream".
const char* content_type(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (extension == ".html")
        return "text/html";
    if (extension == ".js" || extension == ".mjs")
        return "text/javascript";
    if (extension == ".wasm")
        return "application/wasm";
    if (extension == ".css")
        return "text/css";
    return "application/octet-stream";
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    // Only the last path component is kept, so "/sub/app.js" is looked up as "app.js" in each
    // folder and subfolders are never reached.
    std::filesystem::path name =
        std::filesystem::path(webkit_uri_scheme_request_get_path(request)).filename();
    for (const auto& folder : g_folders) {
        std::filesystem::path file = folder / name;
        gchar* bytes = nullptr;
        gsize size = 0;
        // A folder lacking the file, or a file that cannot be read, moves on to the next folder;
        // no error detail is kept.
        if (!g_file_get_contents(file.c_str(), &bytes, &size, nullptr))
            continue;
        // The stream is given g_free for the buffer, so bytes is not freed here.
        GInputStream* stream =
            g_memory_input_stream_new_from_data(bytes, static_cast<gssize>(size), g_free);
        // WebKit streams WebAssembly only under its own content type, which it then takes from
        // the headers.
        WebKitURISchemeResponse* response =
            webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", content_type(file));
        webkit_uri_scheme_response_set_content_type(response, content_type(file));
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
        return;
    }
    // Reached only when no folder yields the file; the request is still finished, with a not-found
    // error naming the file.
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", name.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// Each message gets a null reply so the page's promise settles; "done" ends the loop with exit
// code 0 and is not printed, any other text is printed indented and flushed at once so lines
// appear while the page runs, even through a pipe.
gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
    gchar* text = jsc_value_to_string(value);
    std::string line = text ? text : "";
    g_free(text);
    JSCValue* answer = jsc_value_new_null(jsc_value_get_context(value));
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    if (line == "done") {
        g_exit_code = 0;
        gtk_main_quit();
    } else {
        std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before gtk_init and before any web view is made, as the engine options must precede the
    // first view.
    tembra::shell::apply_gtk_engine_options();
    gtk_init(&argc, &argv);
    // At least one folder and the page are needed: "prog DIR PAGE" is three arguments counting the
    // program.
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR [DIR...] PAGE\n", argv[0]);
        return 2;
    }
    // Every argument between the program name and the last one is a folder; the last is the page.
    for (int i = 1; i < argc - 1; ++i)
        g_folders.emplace_back(argv[i]);

    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bench", serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bench");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bench");
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bench",
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bench", G_CALLBACK(on_message),
                     nullptr);
    WebKitSettings* settings = webkit_settings_new();
    // The page's console output goes to standard output too, interleaved with the posted lines.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, TRUE);
    GtkWidget* view =
        GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                "user-content-manager", content, "settings", settings, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 600);
    gtk_container_add(GTK_CONTAINER(window), view);
    // Closing the window ends the loop with g_exit_code still 1.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    std::printf("WebKitGTK %u.%u.%u\n", webkit_get_major_version(), webkit_get_minor_version(),
                webkit_get_micro_version());
    // The page argument is appended as given, so a query such as "?rows=2000" reaches the page
    // while serve only sees the file name.
    std::string uri = std::string("bench://localhost/") + argv[argc - 1];
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.c_str());
    gtk_widget_show_all(window);
    gtk_main();
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(context);
    return g_exit_code;
}
