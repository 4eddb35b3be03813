/*
 * Turns the preferences file's YAML text into stored preferences in two stages. Parser drives the
 * YAML library's event stream and builds each document as a flat list of nodes; a stack of open
 * collections decides where each finished node attaches, and a per-document table resolves aliases
 * to existing node indices. parse_stored_preferences then requires exactly one document, and
 * read_document, read_global and read_text walk its nodes to pull out the `global` mapping of
 * scalar texts, reporting the first mismatch with its position.
 */
#include "yaml_reader.hpp"

#include <yaml.h>

#include <unordered_map>
#include <vector>

#include "tembra/core/message_quote.hpp"

namespace tembra::preferences {

namespace {

constexpr std::string_view EOF_MESSAGE = "EOF while parsing a value";
constexpr std::string_view MANY_DOCUMENTS_MESSAGE =
    "deserializing from YAML containing more than one document is not supported";
// The file needs two levels. Refusing at the limit keeps a hostile file cheap: the YAML library's
// scanner does work in proportion to the open levels for every token it reads.
constexpr std::size_t MAX_DEPTH = 64;

// Where reading stopped; the very start of the text is line 1 column 1.
std::string describe_mark(const yaml_mark_t& mark) {
    return " at line " + std::to_string(mark.line + 1) + " column " +
           std::to_string(mark.column + 1);
}

bool same_mark(const yaml_mark_t& a, const yaml_mark_t& b) {
    return a.line == b.line && a.column == b.column;
}

// The nodes of one document in a flat list, children by index: deep nesting costs no recursion,
// and an alias is just another reference to its anchored node.
struct Node {
    enum class Kind { Scalar, Sequence, Mapping };
    Kind kind;
    std::string text;
    // An empty plain scalar is what YAML gives for "nothing here".
    bool empty;
    yaml_mark_t mark;
    // For a mapping: key, value, key, value, ...
    std::vector<size_t> children;
};

struct Document {
    std::vector<Node> nodes;
    // Set by attach when a node is finished while no collection is open.
    size_t root = 0;
};

class Parser {
public:
    // The library reads straight from text's buffer, so text must stay alive until parsing ends;
    // parse_stored_preferences keeps it alive for the whole call.
    explicit Parser(std::string_view text) {
        yaml_parser_initialize(&m_parser);
        yaml_parser_set_input_string(&m_parser, reinterpret_cast<const unsigned char*>(text.data()),
                                     text.size());
        yaml_parser_set_encoding(&m_parser, YAML_UTF8_ENCODING);
    }
    ~Parser() { yaml_parser_delete(&m_parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // Builds every document of the stream, as a whole stream must be valid before any is used.
    Result<std::vector<Document>, std::string> parse_all() {
        std::vector<Document> documents;
        // Collections not yet closed, with the anchor each will be registered under.
        std::vector<std::pair<size_t, std::string>> open;
        std::unordered_map<std::string, size_t> anchors;
        for (;;) {
            yaml_event_t event;
            // A syntax, reader or memory error ends the whole read; no partial document is
            // returned.
            if (!yaml_parser_parse(&m_parser, &event)) {
                return fail(describe_error());
            }
            Event guard{event};
            switch (event.type) {
                case YAML_STREAM_END_EVENT:
                    // Stream end returns every document built, which is none when the text held
                    // only blanks or comments.
                    return documents;
                case YAML_DOCUMENT_START_EVENT:
                    documents.emplace_back();
                    // Anchors are scoped to their document, so an alias cannot reach into an
                    // earlier one.
                    anchors.clear();
                    break;
                case YAML_SCALAR_EVENT: {
                    const auto& scalar = event.data.scalar;
                    std::string text(reinterpret_cast<const char*>(scalar.value), scalar.length);
                    // Only an unquoted empty scalar counts as empty; a quoted '' is an explicit
                    // empty text and stays a value.
                    bool empty = text.empty() && scalar.style == YAML_PLAIN_SCALAR_STYLE;
                    auto index = add(documents.back(), Node::Kind::Scalar, std::move(text), empty,
                                     event.start_mark);
                    remember(anchors, scalar.anchor, index);
                    attach(documents.back(), open, index);
                    break;
                }
                case YAML_SEQUENCE_START_EVENT:
                case YAML_MAPPING_START_EVENT: {
                    // With 64 collections already open, the 65th is refused before it is added.
                    if (open.size() == MAX_DEPTH) {
                        return fail("nested too deeply" + describe_mark(event.start_mark));
                    }
                    auto kind = event.type == YAML_SEQUENCE_START_EVENT ? Node::Kind::Sequence
                                                                        : Node::Kind::Mapping;
                    auto anchor = kind == Node::Kind::Sequence ? event.data.sequence_start.anchor
                                                               : event.data.mapping_start.anchor;
                    // A collection is added before its children, so it is pushed onto open and
                    // attached to its parent only when it closes.
                    open.emplace_back(add(documents.back(), kind, {}, false, event.start_mark),
                                      anchor_text(anchor));
                    break;
                }
                case YAML_SEQUENCE_END_EVENT:
                case YAML_MAPPING_END_EVENT: {
                    auto [index, anchor] = std::move(open.back());
                    open.pop_back();
                    // Registered only once complete, so a node cannot contain itself.
                    if (!anchor.empty()) {
                        anchors[anchor] = index;
                    }
                    // Attaching at close still keeps the parent's children in source order, since
                    // each earlier sibling was attached when it finished.
                    attach(documents.back(), open, index);
                    break;
                }
                case YAML_ALIAS_EVENT: {
                    // An alias reuses the anchored node's index, so the same node can sit under
                    // several parents without being copied. An anchor defined later in the text,
                    // or on a still-open collection, is unknown here.
                    auto found = anchors.find(anchor_text(event.data.alias.anchor));
                    if (found == anchors.end()) {
                        return fail("unknown anchor" + describe_mark(event.start_mark));
                    }
                    attach(documents.back(), open, found->second);
                    break;
                }
                default:
                    break;
            }
        }
    }

private:
    // Frees an event however its case ends.
    struct Event {
        yaml_event_t& event;
        ~Event() { yaml_event_delete(&event); }
    };

    static std::string anchor_text(const yaml_char_t* anchor) {
        // An absent anchor becomes the empty string, which the end case reads as no anchor.
        return anchor ? std::string(reinterpret_cast<const char*>(anchor)) : std::string();
    }

    static size_t add(Document& document, Node::Kind kind, std::string text, bool empty,
                      const yaml_mark_t& mark) {
        document.nodes.push_back(Node{kind, std::move(text), empty, mark, {}});
        return document.nodes.size() - 1;
    }

    static void remember(std::unordered_map<std::string, size_t>& anchors,
                         const yaml_char_t* anchor, size_t index) {
        // Scalars are complete on arrival, so their anchor is registered at once; a repeated
        // anchor name points at the latest node.
        if (anchor) {
            anchors[anchor_text(anchor)] = index;
        }
    }

    static void attach(Document& document, const std::vector<std::pair<size_t, std::string>>& open,
                       size_t index) {
        if (open.empty()) {
            document.root = index;
        } else {
            document.nodes[open.back().first].children.push_back(index);
        }
    }

    std::string describe_error() const {
        if (m_parser.error == YAML_MEMORY_ERROR) {
            return "out of memory";
        }
        std::string message = m_parser.problem ? m_parser.problem : "unknown YAML error";
        // Reader errors, such as bad encoding, carry a byte offset rather than a line and column,
        // so they are reported by position.
        if (m_parser.error == YAML_READER_ERROR) {
            return message + " at position " + std::to_string(m_parser.problem_offset);
        }
        message += describe_mark(m_parser.problem_mark);
        if (m_parser.context) {
            message += std::string(", ") + m_parser.context;
            if (!same_mark(m_parser.context_mark, m_parser.problem_mark)) {
                message += describe_mark(m_parser.context_mark);
            }
        }
        return message;
    }

    yaml_parser_t m_parser;
};

ParseFailure invalid_type(const Node& node, std::string_view expected) {
    std::string unexpected;
    switch (node.kind) {
        case Node::Kind::Scalar:
            unexpected = "string " + core::quote_for_message(node.text);
            break;
        case Node::Kind::Sequence:
            unexpected = "sequence";
            break;
        case Node::Kind::Mapping:
            unexpected = "map";
            break;
    }
    return {ParseFailure::Kind::Invalid, "invalid type: " + unexpected + ", expected " +
                                             std::string(expected) + describe_mark(node.mark)};
}

ParseFailure invalid(std::string message, const Node& node) {
    return {ParseFailure::Kind::Invalid, std::move(message) + describe_mark(node.mark)};
}

// Any scalar is accepted as text exactly as written, so a plain 5 or null reads as the text "5" or
// "null".
Result<std::string, ParseFailure> read_text(const Document& document, size_t index) {
    const auto& node = document.nodes[index];
    if (node.kind != Node::Kind::Scalar) {
        return fail(invalid_type(node, "a string"));
    }
    return node.text;
}

Result<std::map<std::string, std::string>, ParseFailure> read_global(const Document& document,
                                                                     const Node& node) {
    std::map<std::string, std::string> global;
    // `global:` with nothing after it gives an empty plain scalar, which is read as an empty map.
    if (node.kind == Node::Kind::Scalar && node.empty) {
        return global;
    }
    if (node.kind != Node::Kind::Mapping) {
        return fail(invalid_type(node, "a map"));
    }
    // Children are read as key, value pairs; both must be scalars, and the first that is not fails
    // the whole read.
    for (size_t i = 0; i + 1 < node.children.size(); i += 2) {
        auto key = TEMBRA_TRY(read_text(document, node.children[i]));
        auto value = TEMBRA_TRY(read_text(document, node.children[i + 1]));
        // A later duplicate wins.
        global.insert_or_assign(std::move(key), std::move(value));
    }
    return global;
}

Result<StoredPreferences, ParseFailure> read_document(const Document& document) {
    const auto& root = document.nodes[document.root];
    // An empty document, such as one holding only "---", has an empty plain scalar as its top node
    // and is reported as lacking `global`.
    if (root.kind == Node::Kind::Scalar && root.empty) {
        return fail(invalid("missing field `global`", root));
    }
    if (root.kind != Node::Kind::Mapping) {
        return fail(invalid_type(root, "struct StoredPreferences"));
    }
    std::optional<StoredPreferences> stored;
    for (size_t i = 0; i + 1 < root.children.size(); i += 2) {
        const auto& key = document.nodes[root.children[i]];
        // Every top-level key must be a scalar, even one that is then skipped.
        if (key.kind != Node::Kind::Scalar) {
            return fail(invalid_type(key, "field identifier"));
        }
        // Other keys are skipped with whatever they hold.
        if (key.text != "global") {
            continue;
        }
        // A second `global` key fails, unlike the later-wins rule inside read_global.
        if (stored) {
            return fail(invalid("duplicate field `global`", key));
        }
        auto global = TEMBRA_TRY(read_global(document, document.nodes[root.children[i + 1]]));
        stored = StoredPreferences{std::move(global)};
    }
    if (!stored) {
        return fail(invalid("missing field `global`", root));
    }
    return std::move(*stored);
}

}  // namespace

Result<StoredPreferences, ParseFailure> parse_stored_preferences(std::string_view text) {
    // The temporary Parser lives until the end of this statement; after that, the documents need
    // neither it nor the text.
    auto documents = Parser(text).parse_all();
    if (!documents) {
        return fail(ParseFailure{ParseFailure::Kind::Invalid, std::move(documents).error()});
    }
    // No document at all is its own kind, so a caller can treat an empty or comment-only file
    // differently from a broken one.
    if (documents.value().empty()) {
        return fail(ParseFailure{ParseFailure::Kind::NoDocument, std::string(EOF_MESSAGE)});
    }
    if (documents.value().size() > 1) {
        return fail(ParseFailure{ParseFailure::Kind::Invalid, std::string(MANY_DOCUMENTS_MESSAGE)});
    }
    return read_document(documents.value().front());
}

}  // namespace tembra::preferences
