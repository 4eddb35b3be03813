// The baselines of the start-up and window benchmarks: bare WebKitGTK windows that load a small
// page from a custom scheme and answer its messages.
//
//   tembra_bare_window             one window; on the page's first message it creates the folder
//                                  ~/.bare-served, which the start-up benchmark waits for, as it
//                                  waits for Tembra's workspace folder
//   tembra_bare_window windows N   one window, then N times a second window whose view is related
//                                  to the first's (it shares the first's web process, as the
//                                  application's Preferences and About windows share the main
//                                  window's) and whose page starts a small WebAssembly module and
//                                  shows its result: prints the time from the request of the
//                                  window to its page painted

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kPage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>bare</title></head>
<body><script>
window.webkit.messageHandlers.bare.postMessage('hello').then(() => { document.title = 'done'; });
</script></body></html>)html";

// Starts the module, shows its answer and reports once the frame after the one showing it runs
// (that frame has been painted), as the application's benchmark does.
constexpr const char* kWasmPage = R"html(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>second</title></head>
<body><script type="module">
const { instance } = await WebAssembly.instantiateStreaming(fetch('/small.wasm'));
document.body.textContent = `1 + 2 = ${instance.exports.add(1, 2)}`;
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
await frame();
await frame();
window.webkit.messageHandlers.bare.postMessage('painted');
</script></body></html>)html";

// (module (func (export "add") (param i32 i32) (result i32) local.get 0 local.get 1 i32.add))
constexpr unsigned char kSmallWasm[] = {
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00, 0x01, 0x07, 0x01, 0x60, 0x02, 0x7f,
    0x7f, 0x01, 0x7f, 0x03, 0x02, 0x01, 0x00, 0x07, 0x07, 0x01, 0x03, 0x61, 0x64, 0x64,
    0x00, 0x00, 0x0a, 0x09, 0x01, 0x07, 0x00, 0x20, 0x00, 0x20, 0x01, 0x6a, 0x0b};

struct Windows {
    WebKitWebContext* context = nullptr;
    WebKitUserContentManager* content = nullptr;
    WebKitWebView* first_view = nullptr;
    GtkWidget* second = nullptr;
    int remaining = 0;
    std::chrono::steady_clock::time_point requested;
    std::vector<double> times;
};

Windows g_windows;

void respond(WebKitURISchemeRequest* request, const void* data, gsize size, const char* type) {
    GInputStream* stream =
        g_memory_input_stream_new_from_data(data, static_cast<gssize>(size), nullptr);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    webkit_uri_scheme_response_set_content_type(response, type);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
    std::string path = webkit_uri_scheme_request_get_path(request);
    if (path == "/small.wasm")
        respond(request, kSmallWasm, sizeof kSmallWasm, "application/wasm");
    else if (path == "/second.html")
        respond(request, kWasmPage, std::char_traits<char>::length(kWasmPage), "text/html");
    else
        respond(request, kPage, std::char_traits<char>::length(kPage), "text/html");
}

// A window with a view of its own context and process, or one related to `related`.
GtkWidget* open_window(const char* uri, WebKitWebView* related) {
    GtkWidget* view =
        related ? GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related,
                                          "user-content-manager", g_windows.content, nullptr))
                : GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", g_windows.context,
                                          "user-content-manager", g_windows.content, nullptr));
    if (!related)
        g_windows.first_view = WEBKIT_WEB_VIEW(view);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 500, 600);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri);
    gtk_widget_show_all(window);
    return window;
}

void open_second() {
    g_windows.requested = std::chrono::steady_clock::now();
    g_windows.second = open_window("bare://localhost/second.html", g_windows.first_view);
}

gboolean next_window(gpointer) {
    if (g_windows.remaining-- > 0) {
        open_second();
        return G_SOURCE_REMOVE;
    }
    std::vector<double> sorted = g_windows.times;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "WebKitGTK, a bare host: request to a related view's small wasm page painted, "
        "%zu rounds\n  %-22s median %7.1f ms  (",
        sorted.size(), "related view", sorted[sorted.size() / 2]);
    for (std::size_t i = 0; i < g_windows.times.size(); ++i)
        std::printf("%s%.0f", i ? " " : "", g_windows.times[i]);
    std::printf(")\n");
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer) {
    gchar* text = jsc_value_to_string(value);
    std::string message = text ? text : "";
    g_free(text);
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), "ok");
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    if (message == "painted") {
        std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - g_windows.requested;
        g_windows.times.push_back(took.count());
        gtk_widget_destroy(g_windows.second);
        // Let the window go before the next one, as the application's benchmark does.
        g_timeout_add(800, next_window, nullptr);
    } else if (g_windows.remaining > 0) {
        g_timeout_add(1000, next_window, nullptr);
    } else {
        std::string marker = std::string(g_get_home_dir()) + "/.bare-served";
        mkdir(marker.c_str(), 0700);
    }
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc > 2 && std::string(argv[1]) == "windows")
        g_windows.remaining = std::max(1, std::atoi(argv[2]));
    g_windows.context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(g_windows.context, "bare", serve, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(g_windows.context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");
    g_windows.content = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(g_windows.content,
                                                                           "bare", nullptr);
    g_signal_connect(g_windows.content, "script-message-with-reply-received::bare",
                     G_CALLBACK(on_message), nullptr);
    GtkWidget* window = open_window("bare://localhost/index.html", nullptr);
    gtk_window_set_default_size(GTK_WINDOW(window), 900, 600);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_main();
    g_object_unref(g_windows.content);
    g_object_unref(g_windows.context);
    return 0;
}
