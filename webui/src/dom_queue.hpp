#pragma once

// The page's DOM operations as a queue in linear memory. A crossing from WebAssembly into
// JavaScript costs far more than the DOM call behind it (most in WebKit), so the layer writes each
// operation as a few numbers and applies the whole batch with one call when the outermost update
// ends (a batch, an effect flush, a root being built); outside any update an operation applies at
// once. Nodes are numbers in a JavaScript table (NodeHandle), and short strings are cached on the
// JavaScript side, so names and repeated values are decoded once.

#include <emscripten/val.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tembra::webui::detail::dom {

// The operations, as the JavaScript side reads them: the code, then its operands; a string takes
// two words (Text).
enum class Op : std::int32_t {
    DefineText = 1,    // slot, offset, size
    CreateElement,     // node, tag
    CreateSvgElement,  // node, tag
    CreateText,        // node, text
    CreateFragment,    // node
    Adopt,             // node, script value handle
    Release,           // node
    SetAttribute,      // node, name, value
    RemoveAttribute,   // node, name
    SetProperty,       // node, name, text
    SetBoolProperty,   // node, name, 0 or 1
    SetValueProperty,  // node, name, script value handle
    SetText,           // node, text
    ToggleClass,       // node, name, 0 or 1
    SetStyle,          // node, property, value
    Append,            // parent, node
    InsertBefore,      // node, before (into before's parent)
    Remove,            // node
    Listen,            // node, event name, handler slot and generation, capture (0 or 1),
                       // record (a node entry)
    Clone,             // template, count, the nodes of the copy in the template's order
    MakeTemplate,      // template, count, the nodes of the model in creation order (root first)
    ReleaseTemplate,   // template
    Unlisten,          // record: takes its listener off the node
    StripAttribute,    // template, node (its place in the model's creation order), name
};

// The size in words of the operation that starts at `op`.
std::size_t op_size(const std::int32_t* op);

// A string operand: a slot of the string cache (b < 0), or `b` bytes at offset `a` of the batch.
struct Text {
    std::int32_t a;
    std::int32_t b;
};

// Prepares a string operand; may queue the definition of a cache slot, so call it before emit.
Text text(std::string_view content);

// A string operand written into the batch itself: stays valid whatever is cached later.
Text inline_text(std::string_view content);

// Queues one operation.
void emit(Op op, std::int32_t a);
void emit(Op op, std::int32_t a, std::int32_t b);
void emit(Op op, std::int32_t a, Text b);
void emit(Op op, std::int32_t a, Text b, std::int32_t c);
void emit(Op op, std::int32_t a, Text b, std::int32_t c, std::int32_t d);
void emit(Op op, std::int32_t a, Text b, std::int32_t c, std::int32_t d, std::int32_t e,
          std::int32_t f);
void emit(Op op, std::int32_t a, Text b, Text c);

// Keeps a script value alive until the batch that uses it is applied; gives its handle.
std::int32_t hold(const emscripten::val& value);

// Applies what is queued now (unless a batch is being applied: then it follows that batch).
void flush();

// The reactive core's updates: operations queued inside are applied when the outermost ends.
void begin_update();
void end_update();

// The node table entry's script value; flushes first so that the node exists as built so far.
emscripten::val node_value(std::int32_t node);

// The operations written from now on, kept in the queue for row_template.cpp to rewrite before
// they are applied. While any recording lasts, released node ids are not reused, so every node
// made during it has an id of its own.
class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Whether every operation written since the start is still queued.
    bool intact() const;
    // Where the recorded operations start in batch_words().
    std::size_t start() const { return m_start; }
    // What a cache slot held when the recording began.
    const std::string& slot_at_start(std::int32_t slot) const;

private:
    std::uint64_t m_generation;
    std::size_t m_start;
    std::size_t m_log_start;
};

// The batch being written: its operations and the bytes of their inline strings.
std::vector<std::int32_t>& batch_words();
const std::string& batch_bytes();

// Whether released node ids wait for the end of the outermost recording before reuse, and lets
// them be reused (node_handle.cpp).
bool node_reuse_deferred();
void reuse_deferred_node_ids();

}  // namespace tembra::webui::detail::dom
