/*
 * Wraps a single libcurl easy transfer into one blocking GET. http_get configures the handle and
 * points both callbacks at a stack Transfer. on_header tracks Content-Length for the latest
 * response of a redirect chain. The first body chunk triggers deliver_head, which reads the status
 * and asks the caller whether to go on. If the caller declines, the transfer is aborted but still
 * reported as a success with its head.
 */
#include "http_client.hpp"

#include <curl/curl.h>

#include <cctype>
#include <charconv>
#include <memory>
#include <mutex>
#include <string_view>

namespace tembra::updater {
namespace {

// The updater's largest read: fewer, bigger chunks for big packages.
constexpr long RECEIVE_BUFFER_SIZE = 256 * 1024;

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialise_curl() {
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once runs it a single time even when several
    // threads start transfers.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only the text is lowered, so callers must pass the prefix in lowercase.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // For example, " 42\r\n" gives "42". Text that is only whitespace gives an empty view.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::optional<std::uint64_t> parse_length(std::string_view text) {
    text = trim(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Anything other than a complete decimal number is rejected, as are empty text and values past
    // 64 bits. For example, "12abc" and "-1" both give no length.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Holds the state shared by both callbacks for one transfer. The handler is referenced, not
// copied, so it must outlive http_get.
struct Transfer {
    CURL* curl;
    const BodyHandler& handler;
    ResponseHead head;
    bool head_delivered = false;
    bool stopped = false;

    // The status is read when the first body byte arrives, so it belongs to the final response
    // after redirects. Setting stopped lets http_get tell this abort apart from a failure.
    bool deliver_head() {
        head_delivered = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &head.status);
        if (!handler.on_head(head)) {
            stopped = true;
            return false;
        }
        return true;
    }
};

// libcurl calls this once per header line, including each status line, and lines keep their
// trailing CR LF.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    // Every response of a redirect chain starts over.
    if (starts_with_nocase(line, "http/"))
        transfer.head.content_length.reset();
    else if (starts_with_nocase(line, "content-length:"))
        transfer.head.content_length = parse_length(line.substr(15));
    return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    // Returning fewer bytes than given makes libcurl abort the transfer with a write error.
    if (!transfer.head_delivered && !transfer.deliver_head())
        return 0;
    transfer.handler.on_chunk({reinterpret_cast<const std::uint8_t*>(data), size * count});
    return size * count;
}

}  // namespace

Result<ResponseHead, HttpError> http_get(const HttpSettings& settings, const std::string& url,
                                         const std::string& accept, const BodyHandler& handler) {
    initialise_curl();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl)
        return fail(HttpError{"could not create an HTTP client", false});
    const std::string accept_header = "Accept: " + accept;
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, accept_header.c_str()));

    // The error buffer must be set before curl_easy_perform so that libcurl can fill it with
    // details.
    Transfer transfer{curl.get(), handler, {}};
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, settings.user_agent.c_str());
    // Restricting both the first request and every redirect target to https keeps a redirect from
    // falling back to plain http.
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.ca_bundle.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.ca_bundle.c_str());
    // The program reads no environment variables of its own, proxy settings included.
    curl_easy_setopt(c, CURLOPT_PROXY, "");
    // This stops libcurl from using signals for timeouts, which is required when transfers run on
    // threads other than the main one.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_SIZE);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(c);
    // This check comes before the code is examined, because the abort from on_body surfaces as a
    // curl error even though it is a deliberate stop.
    if (transfer.stopped)
        return transfer.head;
    if (code != CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        std::string message = curl_easy_strerror(code);
        if (error_buffer[0] != '\0')
            message += std::string(": ") + error_buffer;
        // Any nonzero status means the server answered, as opposed to a connection or TLS failure.
        return fail(HttpError{std::move(message), status != 0});
    }
    // A response without a body: its head has not been handed on yet.
    if (!transfer.head_delivered)
        transfer.deliver_head();
    return transfer.head;
}

// For example, 404 gives "404 Not Found". A code missing from the table, such as 599, gives just
// "599".
std::string status_text(long status) {
    static constexpr std::pair<long, std::string_view> phrases[] = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {102, "Processing"},
        {103, "Early Hints"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {207, "Multi-Status"},
        {208, "Already Reported"},
        {226, "IM Used"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Found"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {307, "Temporary Redirect"},
        {308, "Permanent Redirect"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Timeout"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Payload Too Large"},
        {414, "URI Too Long"},
        {415, "Unsupported Media Type"},
        {416, "Range Not Satisfiable"},
        {417, "Expectation Failed"},
        {418, "I'm a teapot"},
        {421, "Misdirected Request"},
        {422, "Unprocessable Entity"},
        {423, "Locked"},
        {424, "Failed Dependency"},
        {426, "Upgrade Required"},
        {428, "Precondition Required"},
        {429, "Too Many Requests"},
        {431, "Request Header Fields Too Large"},
        {451, "Unavailable For Legal Reasons"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Timeout"},
        {505, "HTTP Version Not Supported"},
        {506, "Variant Also Negotiates"},
        {507, "Insufficient Storage"},
        {508, "Loop Detected"},
        {510, "Not Extended"},
        {511, "Network Authentication Required"},
    };
    std::string text = std::to_string(status);
    for (const auto& [code, phrase] : phrases)
        if (code == status)
            return text + ' ' + std::string(phrase);
    return text;
}

}  // namespace tembra::updater
