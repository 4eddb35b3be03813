#pragma once

// The page's DOM operations as a queue in linear memory. A crossing from WebAssembly into
// JavaScript costs far more than the DOM call behind it (most in WebKit), so the layer writes each
// operation as a few numbers and applies the whole batch with one call when the outermost update
// ends (a batch, an effect flush, a root being built); outside any update an operation applies at
// once. Nodes are numbers in a JavaScript table (NodeHandle), and short strings are cached on the
// JavaScript side, so names and repeated values are decoded once.

#include <emscripten/val.h>

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "dom_ops.hpp"

namespace tembra::webui::detail::dom {

// A string operand: a slot of the string cache (b < 0), or `b` bytes at offset `a` of the batch.
struct Text {
    std::int32_t a;
    std::int32_t b;
};

// Prepares a string operand; may queue the definition of a cache slot, so call it before emit.
Text text(std::string_view content);

// The words of the batch being written, for emit below.
std::vector<std::int32_t>& batch_words();
// Ends the operation just written: applies it at once outside any update.
void written();

// The words an operand takes: a number one, a string two.
template <typename Operand>
inline constexpr std::size_t kWordsOf = 1;
template <>
inline constexpr std::size_t kWordsOf<Text> = 2;

inline void push(std::vector<std::int32_t>& words, std::int32_t word) {
    words.push_back(word);
}
inline void push(std::vector<std::int32_t>& words, Text text) {
    words.push_back(text.a);
    words.push_back(text.b);
}

// Queues one operation; its operands must add up to the words that dom_ops.hpp gives it.
template <Op op, typename... Operands>
void emit(Operands... operands) {
    static_assert(((std::is_same_v<Operands, std::int32_t> || std::is_same_v<Operands, Text>)&&...),
                  "operands are numbers of 32 bits or strings");
    static_assert((kWordsOf<Operands> + ... + 0) == operand_words(op),
                  "the operands differ from the operation's words in dom_ops.hpp");
    std::vector<std::int32_t>& words = batch_words();
    words.push_back(static_cast<std::int32_t>(op));
    (push(words, operands), ...);
    written();
}

// Keeps a script value alive until the batch that uses it is applied; gives its handle.
std::int32_t hold(const emscripten::val& value);

// Applies what is queued now (unless a batch is being applied: then it follows that batch).
void flush();

// The reactive core's updates: operations queued inside are applied when the outermost ends.
void begin_update();
void end_update();

// The node table entry's script value; flushes first so that the node exists as built so far.
emscripten::val node_value(std::int32_t node);

}  // namespace tembra::webui::detail::dom
