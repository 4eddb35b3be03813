/*
 * Serves the application's embedded assets to WebKit under a custom scheme. Each request's path is
 * looked up in a copy of the assets that the context owns. A found body is answered with status
 * 200 and a content type from its extension, and a missing one fails the request as not found. The
 * scheme is registered as secure and CORS-enabled.
 */
#include <libsoup/soup.h>

#include "../content_type.hpp"
#include "gtk_shell.hpp"

namespace tembra::shell::gtk {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer data) {
    const auto* assets = static_cast<const EmbeddedAssets*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A request without a path is looked up as the empty path.
    std::optional<std::string> body = assets->lookup(path ? path : "");
    if (!body) {
        GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                                    "%s is not a file of the application", path ? path : "");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The body moves to the heap so the bytes can point into it without copying. The free function
    // deletes it when the last reference to the bytes goes, which may be after this call returns.
    auto* held = new std::string(std::move(*body));
    GBytes* bytes = g_bytes_new_with_free_func(
        held->data(), held->size(), [](gpointer text) { delete static_cast<std::string*>(text); },
        held);
    auto size = static_cast<gint64>(g_bytes_get_size(bytes));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes));
    // The stream holds its own reference to the bytes, so this one can be dropped now.
    g_bytes_unref(bytes);

    std::string type(content_type_for(path));
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), size));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    // With headers present WebKit reads the type from them alone.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssets& assets) {
    // The context keeps a copy: it may serve a late request after the shell that made it is gone.
    webkit_web_context_register_uri_scheme(
        context, kScheme, serve, new EmbeddedAssets(assets),
        [](gpointer data) { delete static_cast<EmbeddedAssets*>(data); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace tembra::shell::gtk
