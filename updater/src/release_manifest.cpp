/*
 * Turns the body of an update response into a ReleaseManifest. It fails with NotJson when the body
 * does not parse and with Invalid when its shape breaks the rules. Parsing runs DuplicateWatch as
 * a callback on every parse event, so repeated members in the manifest's own objects are caught.
 * The checks then run in a fixed order and the first failure is returned: top-level type,
 * duplicates, version, notes, pub_date, and then either the platforms map or a single top-level
 * url and signature. The whole parsed JSON is kept in raw next to the extracted fields.
 */
#include "tembra/updater/release_manifest.hpp"

#include <set>
#include <vector>

#include "tembra/core/date_time.hpp"
#include "tembra/core/message_quote.hpp"
#include "url.hpp"

namespace tembra::updater {
namespace {

using Json = nlohmann::json;

Failure<ManifestError> invalid(std::string message) {
    return fail(ManifestError{ManifestError::Kind::Invalid, std::move(message)});
}

// The JSON reader keeps the last of two equal members; the manifest's own objects (the top level,
// `platforms` and its entries) must not hold any member twice, so the parse watches for them.
class DuplicateWatch {
public:
    // Keeps one frame for each open object or array. A key event checks the key against its
    // frame's set, and only the first repeated key found in a watched frame is recorded. Returning
    // true always lets the parser keep every value.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                m_frames.push_back({event == Json::parse_event_t::object_start, {}, {}});
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                m_frames.pop_back();
                break;
            case Json::parse_event_t::key: {
                Frame& frame = m_frames.back();
                frame.last_key = parsed.get<std::string>();
                if (!frame.keys.insert(frame.last_key).second && watched() && !m_duplicate)
                    m_duplicate = frame.last_key;
                break;
            }
            case Json::parse_event_t::value:
                break;
        }
        return true;
    }

    const std::optional<std::string>& duplicate() const { return m_duplicate; }

private:
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string last_key;
    };

    // One frame is the top level, two frames is the value of `platforms`, and three frames is one
    // platform's entry. This holds because the top frame's last_key stays "platforms" while the
    // parser is inside it. For {"notes": {"x": 1, "x": 2}} the top key is notes, so that repeat is
    // ignored.
    bool watched() const {
        if (m_frames.size() == 1)
            return m_frames[0].object;
        return m_frames.size() <= 3 && m_frames[0].object && m_frames[0].last_key == "platforms" &&
               m_frames[1].object && m_frames.back().object;
    }

    std::vector<Frame> m_frames;
    std::optional<std::string> m_duplicate;
};

Result<std::optional<std::string>, ManifestError> optional_text(const Json& object,
                                                                const char* member) {
    const auto it = object.find(member);
    // A member that is absent or null reads as not set; any other value must be a string.
    if (it == object.end() || it->is_null())
        return std::optional<std::string>();
    if (!it->is_string())
        return invalid(std::string("invalid type for `") + member + "`: expected a string, found " +
                       it->type_name());
    return std::optional<std::string>(it->get<std::string>());
}

Result<std::string, ManifestError> checked_url(const std::string& text) {
    auto url = parse_absolute_url(text);
    if (!url)
        return invalid("invalid value for `url`: " + url.error());
    // The URL is only checked, and the original text is returned rather than a parsed form.
    return text;
}

Result<PlatformRelease, ManifestError> read_platform(const std::string& key, const Json& value) {
    if (!value.is_object())
        return invalid("invalid type for platform " + core::quote_for_message(key) +
                       ": expected an object, found " + value.type_name());
    PlatformRelease release;
    // Both members are required and must be strings, and null counts as missing. Only url is
    // checked further; signature is taken as it is.
    for (const auto& [member, target] :
         {std::pair{"url", &release.url}, std::pair{"signature", &release.signature}}) {
        auto text = TEMBRA_TRY(optional_text(value, member));
        if (!text)
            return invalid(std::string("missing field `") + member + "` for platform " +
                           core::quote_for_message(key));
        *target = std::move(*text);
    }
    TEMBRA_TRY(checked_url(release.url));
    return release;
}

Result<SemanticVersion, ManifestError> read_version(const Json& manifest) {
    const bool has_version = manifest.contains("version");
    const bool has_name = manifest.contains("name");
    // `name` is accepted in place of `version`, but having both is reported as a duplicate.
    if (has_version && has_name)
        return invalid("duplicate field `version`");
    if (!has_version && !has_name)
        return invalid("missing field `version`");
    const Json& value = manifest.at(has_version ? "version" : "name");
    if (!value.is_string())
        return invalid(std::string("invalid type for `version`: expected a string, found ") +
                       value.type_name());
    std::string_view text = value.get_ref<const std::string&>();
    // Every leading "v" goes: "vv1.2.0" reads as 1.2.0.
    while (!text.empty() && text.front() == 'v')
        text.remove_prefix(1);
    auto version = SemanticVersion::parse(text);
    if (!version)
        return invalid("invalid value for `version`: " + version.error());
    return std::move(version).value();
}

}  // namespace

Result<ReleaseManifest, ManifestError> read_release_manifest(std::string_view body) {
    DuplicateWatch watch;
    Json raw;
    try {
        // std::ref passes the watch itself rather than a copy, so the keys it saw can still be
        // read after parsing.
        raw = Json::parse(body, std::ref(watch));
    } catch (const Json::exception& error) {
        return fail(ManifestError{ManifestError::Kind::NotJson, error.what()});
    }
    if (!raw.is_object())
        return invalid(std::string("invalid type: expected a release manifest object, found ") +
                       raw.type_name());
    if (watch.duplicate())
        return invalid("duplicate field " + core::quote_for_message(*watch.duplicate()));

    ReleaseManifest manifest;
    manifest.version = TEMBRA_TRY(read_version(raw));
    manifest.notes = TEMBRA_TRY(optional_text(raw, "notes"));

    auto pub_date = TEMBRA_TRY(optional_text(raw, "pub_date"));
    if (pub_date) {
        // The date is only checked, and pub_date keeps its original text.
        if (auto parsed = core::parse_date_time(*pub_date); !parsed)
            return invalid("invalid value for `pub_date`: " +
                           std::string(core::message(parsed.error())));
    }
    manifest.pub_date = std::move(pub_date);

    const auto platforms = raw.find("platforms");
    // A null `platforms` counts as absent and falls back to the top-level url and signature.
    if (platforms != raw.end() && !platforms->is_null()) {
        if (!platforms->is_object())
            return invalid(std::string("invalid type for `platforms`: expected an object, found ") +
                           platforms->type_name());
        std::map<std::string, PlatformRelease> releases;
        for (const auto& [key, value] : platforms->items()) {
            // Keys are unique here because repeated platform names were already refused by the
            // watch.
            releases.emplace(key, TEMBRA_TRY(read_platform(key, value)));
        }
        manifest.platforms = std::move(releases);
    } else {
        auto url = TEMBRA_TRY(optional_text(raw, "url"));
        if (!url)
            return invalid("the `url` field was not set on the updater response");
        TEMBRA_TRY(checked_url(*url));
        auto signature = TEMBRA_TRY(optional_text(raw, "signature"));
        if (!signature)
            return invalid("the `signature` field was not set on the updater response");
        manifest.url = std::move(url);
        manifest.signature = std::move(signature);
    }
    manifest.raw = std::move(raw);
    return manifest;
}

}  // namespace tembra::updater
