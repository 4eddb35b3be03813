/*
 * Wraps libcurl's URL API to parse absolute URLs and return either the normalised URL or its
 * scheme. The deleters release the URL handle with curl_url_cleanup and curl-allocated strings
 * with curl_free on every return path.
 */
#include "url.hpp"

#include <curl/curl.h>

#include <memory>

#include "tembra/core/message_quote.hpp"

namespace tembra::updater {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

Result<UrlHandle, std::string> parse(std::string_view text) {
    // curl_url can return null on allocation failure, which is the only failure reported as "out
    // of memory".
    UrlHandle url(curl_url());
    if (!url)
        return fail("out of memory");
    const std::string owned(text);
    // Without a guessed scheme: the text must be absolute.
    if (const CURLUcode code = curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0);
        code != CURLUE_OK)
        return fail(std::string(curl_url_strerror(code)) + ": " + core::quote_for_message(owned));
    // The handle is moved out inside the Result, so ownership passes to the caller.
    return url;
}

}  // namespace

Result<std::string, std::string> parse_absolute_url(std::string_view text) {
    auto url = TEMBRA_TRY(parse(text));
    char* raw = nullptr;
    if (const CURLUcode code = curl_url_get(url.get(), CURLUPART_URL, &raw, 0); code != CURLUE_OK)
        return fail(std::string(curl_url_strerror(code)));
    // CurlText takes ownership of raw for the length of the expression, so the string is copied
    // before curl_free runs.
    return std::string(CurlText(raw).get());
}

std::string url_scheme(std::string_view text) {
    auto url = parse(text);
    if (!url)
        return {};
    char* raw = nullptr;
    // Any failure gives an empty scheme, which create treats as not https.
    if (curl_url_get(url.value().get(), CURLUPART_SCHEME, &raw, 0) != CURLUE_OK)
        return {};
    return CurlText(raw).get();
}

}  // namespace tembra::updater
