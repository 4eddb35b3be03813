#pragma once

// A GET over HTTPS with libcurl that hands the body on chunk by chunk as the network delivers it.
// Certificates are always verified; only https is spoken, also across redirects.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "tembra/core/result.hpp"

namespace tembra::updater {

struct HttpSettings {
    std::string user_agent;
    std::string ca_bundle;  // PEM file of the trusted authorities; empty: libcurl's default
};

struct ResponseHead {
    long status = 0;
    std::optional<std::uint64_t> content_length;  // absent or unreadable: none
};

struct HttpError {
    std::string message;
    bool response_received;  // false: no response at all (connection, TLS, ...)
};

struct BodyHandler {
    // Called once with the final response's head before any chunk; false stops the transfer
    // without an error.
    std::function<bool(const ResponseHead&)> on_head;
    std::function<void(std::span<const std::uint8_t>)> on_chunk;
};

// Sends a GET with the Accept header and returns the final response's head once the body has
// been received (or the head alone when on_head stopped the transfer).
Result<ResponseHead, HttpError> http_get(const HttpSettings& settings, const std::string& url,
                                         const std::string& accept, const BodyHandler& handler);

// "404 Not Found": the code and its standard reason phrase.
std::string status_text(long status);

}  // namespace tembra::updater
