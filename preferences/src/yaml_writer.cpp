/*
 * Writes a global map as preferences file text through the YAML library's emitter. Emitter wraps
 * one library emitter that appends into a caller's string, and it turns each call into one event.
 * emit_stored_preferences sends the events in a fixed order: stream, document, top mapping, the
 * key global, the inner mapping of entries, then the closing events. It returns the text only if
 * every event succeeded.
 */
#include "yaml_writer.hpp"

#include <yaml.h>

#include "plain_scalar.hpp"

namespace tembra::preferences {

namespace {

int append_output(void* data, unsigned char* buffer, size_t size) {
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    // Returning 1 tells the library that every byte was taken.
    return 1;
}

class Emitter {
public:
    // output is written into by reference and must outlive the emitter.
    explicit Emitter(std::string& output) {
        yaml_emitter_initialize(&m_emitter);
        yaml_emitter_set_output(&m_emitter, append_output, &output);
        yaml_emitter_set_encoding(&m_emitter, YAML_UTF8_ENCODING);
        // Non-ASCII characters are written as they are instead of as escapes.
        yaml_emitter_set_unicode(&m_emitter, 1);
        yaml_emitter_set_indent(&m_emitter, 2);
        // No folding of long texts onto further lines.
        yaml_emitter_set_width(&m_emitter, -1);
        yaml_emitter_set_break(&m_emitter, YAML_LN_BREAK);
    }
    ~Emitter() { yaml_emitter_delete(&m_emitter); }
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    Result<void, std::string> stream_start() {
        yaml_event_t event;
        yaml_stream_start_event_initialize(&event, YAML_UTF8_ENCODING);
        return emit(event);
    }
    Result<void, std::string> stream_end() {
        yaml_event_t event;
        yaml_stream_end_event_initialize(&event);
        return emit(event);
    }
    Result<void, std::string> document_start() {
        yaml_event_t event;
        // Implicit start: no "---" line is written.
        yaml_document_start_event_initialize(&event, nullptr, nullptr, nullptr, 1);
        return emit(event);
    }
    Result<void, std::string> document_end() {
        yaml_event_t event;
        // Implicit end: no "..." line is written.
        yaml_document_end_event_initialize(&event, 1);
        return emit(event);
    }
    Result<void, std::string> mapping_start() {
        yaml_event_t event;
        // Block style gives one entry per line; with no entries the text becomes "global: {}".
        yaml_mapping_start_event_initialize(&event, nullptr, nullptr, 1, YAML_BLOCK_MAPPING_STYLE);
        return emit(event);
    }
    Result<void, std::string> mapping_end() {
        yaml_event_t event;
        yaml_mapping_end_event_initialize(&event);
        return emit(event);
    }
    Result<void, std::string> text(const std::string& value) {
        // Text that would read back as something else, such as 5, true or an empty string, is
        // double-quoted.
        auto style =
            safe_as_plain_scalar(value) ? YAML_PLAIN_SCALAR_STYLE : YAML_DOUBLE_QUOTED_SCALAR_STYLE;
        yaml_event_t event;
        if (!yaml_scalar_event_initialize(&event, nullptr, nullptr,
                                          reinterpret_cast<const yaml_char_t*>(value.data()),
                                          static_cast<int>(value.size()), 1, 1, style)) {
            // The event checks its text: the only refusal is text that is not UTF-8.
            return fail("invalid UTF-8 in a preference text");
        }
        return emit(event);
    }

private:
    Result<void, std::string> emit(yaml_event_t& event) {
        if (!yaml_emitter_emit(&m_emitter, &event)) {
            return fail(m_emitter.problem ? m_emitter.problem : "YAML emitter failed");
        }
        return success;
    }

    yaml_emitter_t m_emitter;
};

}  // namespace

Result<std::string, std::string> emit_stored_preferences(
    const std::map<std::string, std::string>& global) {
    std::string output;
    Emitter emitter(output);
    // Each step runs only if every earlier one succeeded; otherwise the first failure is carried
    // to the end unchanged.
    auto emit_all = [&]() -> Result<void, std::string> {
        Result<void, std::string> step = emitter.stream_start();
        step = step ? emitter.document_start() : step;
        step = step ? emitter.mapping_start() : step;
        step = step ? emitter.text("global") : step;
        step = step ? emitter.mapping_start() : step;
        // std::map yields identifiers in sorted order, so the order of entries in the file depends
        // only on the keys.
        for (const auto& [identifier, value] : global) {
            step = step ? emitter.text(identifier) : step;
            step = step ? emitter.text(value) : step;
        }
        step = step ? emitter.mapping_end() : step;
        step = step ? emitter.mapping_end() : step;
        step = step ? emitter.document_end() : step;
        return step ? emitter.stream_end() : step;
    };
    TEMBRA_TRY(emit_all());
    return output;
}

}  // namespace tembra::preferences
