#include "dom_queue.hpp"

#include <emscripten/emscripten.h>

#include <array>
#include <string>
#include <vector>

using emscripten::EM_VAL;

// clang-format off
// Applies `count` words of operations. The operand sizes per code are fixed (kSizes, as op_size
// below), so a DOM call that throws (a bad attribute name, say) is reported and skips only its own
// operation. HEAP32 and HEAPU8 are read afresh for every operation: a DOM call may fire an event
// whose handler grows the memory. The tables and helpers are made on the first call only.
EM_JS(void, tembra_dom_apply, (const std::int32_t* words, int count, const char* bytes), {
    var dom = Module.tembraDom;
    if (!dom) {
        // Filled up front: a sparse array would fall back to slow lookups.
        var nodes = [null];
        var texts = new Array(4096).fill("");
        var decoder = new TextDecoder();
        var templates = [];
        var kSizes = [0, 4, 4, 4, 4, 2, 3, 2, 6, 4, 6, 5, 5, 4, 5, 6, 3, 3, 2, 8, 3, 3, 2, 2, 5];
        var batchBytes = 0;
        // A template is a copy of the row it was made from, with the path from its root to each
        // node of the row in the row's creation order.
        var makeTemplate = function(at, count) {
            var root = nodes[HEAP32[at]];
            var paths = [[]];
            for (var k = 1; k < count; k++) {
                var path = [];
                for (var node = nodes[HEAP32[at + k]]; node !== root; node = node.parentNode) {
                    path.unshift(Array.prototype.indexOf.call(node.parentNode.childNodes, node));
                }
                paths.push(path);
            }
            return {node: root.cloneNode(true), paths: paths};
        };
        // Node k of the copy of a template whose root is `root` (sibling steps rather than
        // childNodes: no node list object per step).
        var nodeAt = function(template, root, k) {
            var path = template.paths[k];
            var node = root;
            for (var p = 0; p < path.length; p++) {
                node = node.firstChild;
                for (var step = path[p]; step > 0; step--) node = node.nextSibling;
            }
            return node;
        };
        var clone = function(template, at, count) {
            var root = template.node.cloneNode(true);
            nodes[HEAP32[at]] = root;
            for (var k = 1; k < count; k++) nodes[HEAP32[at + k]] = nodeAt(template, root, k);
        };
        // Short ASCII strings from their codes, gathered in one reused array: no string per
        // character, and no view of the memory per call.
        var codes = [];
        var decode = function(at, size) {
            var heap = HEAPU8;
            var start = batchBytes + at;
            if (size <= 32) {
                codes.length = size;
                var ascii = 0;
                for (var k = 0; k < size; k++) {
                    var c = heap[start + k];
                    codes[k] = c;
                    ascii |= c;
                }
                if (ascii < 128) return String.fromCharCode.apply(null, codes);
            }
            return decoder.decode(heap.subarray(start, start + size));
        };
        // The string operand at word `at`: a cache slot, or bytes of the batch.
        var text = function(at) {
            var h = HEAP32;
            return h[at + 1] < 0 ? texts[h[at]] : decode(h[at], h[at + 1]);
        };
        // A listener is an object of its own (no closure), its record: it lives in the node table
        // under an entry of its own, so that Unlisten can take it off the node.
        var Listener = function(slot, generation, node, name, capture) {
            this.slot = slot;
            this.generation = generation;
            this.node = node;
            this.name = name;
            this.capture = capture;
        };
        Listener.prototype.handleEvent = function(event) {
            _tembra_webui_dispatch(this.slot, this.generation, Emval.toHandle(event));
        };
        var listen = function(node, name, slot, generation, capture, record) {
            var listener = new Listener(slot, generation, node, name, capture);
            node.addEventListener(name, listener, capture);
            nodes[record] = listener;
        };
        // A node out of the document is being dropped, and the listener's handler is released
        // already: the listener goes with the node rather than by a DOM call of its own.
        var unlisten = function(record) {
            var listener = nodes[record];
            if (listener && listener.node.isConnected !== false) {
                listener.node.removeEventListener(listener.name, listener, listener.capture);
            }
        };
        var apply = function(words, count) {
            var i = words >> 2;
            var end = i + count;
            while (i < end) {
                var h = HEAP32;
                var op = h[i];
                var next = i + kSizes[op] + (op === 20 || op === 21 ? h[i + 2] : 0);
                try {
                    var n = op > 7 && op < 20 ? nodes[h[i + 1]] : null;
                    switch (op) {
                    case 1: texts[h[i + 1]] = decode(h[i + 2], h[i + 3]); break;
                    case 2: nodes[h[i + 1]] = document.createElement(text(i + 2)); break;
                    case 3: nodes[h[i + 1]] = document.createElementNS("http://www.w3.org/2000/svg", text(i + 2)); break;
                    case 4: nodes[h[i + 1]] = document.createTextNode(text(i + 2)); break;
                    case 5: nodes[h[i + 1]] = document.createDocumentFragment(); break;
                    case 6: nodes[h[i + 1]] = Emval.toValue(h[i + 2]); break;
                    case 7: nodes[h[i + 1]] = undefined; break;
                    case 8: n.setAttribute(text(i + 2), text(i + 4)); break;
                    case 9: n.removeAttribute(text(i + 2)); break;
                    case 10: n[text(i + 2)] = text(i + 4); break;
                    case 11: n[text(i + 2)] = h[i + 4] !== 0; break;
                    case 12: n[text(i + 2)] = Emval.toValue(h[i + 4]); break;
                    case 13: n.nodeValue = text(i + 2); break;
                    case 14: n.classList.toggle(text(i + 2), h[i + 4] !== 0); break;
                    case 15: n.style.setProperty(text(i + 2), text(i + 4)); break;
                    case 16: n.appendChild(nodes[h[i + 2]]); break;
                    case 17: var before = nodes[h[i + 2]]; before.parentNode.insertBefore(n, before); break;
                    case 18: n.remove(); break;
                    case 19: listen(n, text(i + 2), h[i + 4], h[i + 5], h[i + 6] !== 0, h[i + 7]); break;
                    case 20: clone(templates[h[i + 1]], i + 3, h[i + 2]); break;
                    case 21: templates[h[i + 1]] = makeTemplate(i + 3, h[i + 2]); break;
                    case 22: templates[h[i + 1]] = undefined; break;
                    case 23: unlisten(h[i + 1]); break;
                    case 24: var t = templates[h[i + 1]]; nodeAt(t, t.node, h[i + 2]).removeAttribute(text(i + 3)); break;
                    }
                } catch (error) {
                    console.error(error);
                }
                i = next;
            }
        };
        dom = Module.tembraDom = {
            nodes: nodes,
            apply: function(words, count, bytes) {
                batchBytes = bytes;
                apply(words, count);
            },
        };
    }
    dom.apply(words, count, bytes);
});
EM_JS(EM_VAL, tembra_dom_node, (int node), {
    var dom = Module.tembraDom;
    return Emval.toHandle(dom ? dom.nodes[node] : undefined);
});
// clang-format on

namespace tembra::webui::detail::dom {

namespace {

// Strings up to this size go through the cache; longer ones are rarely repeated.
constexpr std::size_t kCachedSize = 32;
constexpr std::size_t kCacheSlots = 4096;

struct Batch {
    std::vector<std::int32_t> words;
    std::string bytes;
    std::vector<emscripten::val> held;

    void clear() {
        words.clear();
        bytes.clear();
        held.clear();
    }
};

struct Queue {
    // Operations queued while a batch is being applied go to the other one.
    std::array<Batch, 2> batches;
    int current = 0;
    int depth = 0;
    bool applying = false;
    // What each cache slot holds on the JavaScript side once the queue is applied.
    std::array<std::string, kCacheSlots> cached;
    // The slot that the operation being written already refers to, if any: its other string
    // must not take that slot from it.
    std::int32_t taken_slot = -1;
    // Counts the batches applied, so a recording can tell whether its operations are still here.
    std::uint64_t generation = 0;
    int recordings = 0;
    // While recordings last: each slot redefined, with what it held before.
    std::vector<std::pair<std::int32_t, std::string>> slot_log;

    Batch& batch() { return batches[static_cast<std::size_t>(current)]; }
};

Queue& queue() {
    static Queue instance;
    return instance;
}

std::uint32_t slot_of(std::string_view content) {
    std::uint32_t hash = 2166136261u;
    for (char c : content) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash & (kCacheSlots - 1);
}

Text inline_bytes(Batch& batch, std::string_view content) {
    auto at = static_cast<std::int32_t>(batch.bytes.size());
    batch.bytes.append(content);
    return Text{at, static_cast<std::int32_t>(content.size())};
}

// Ends the operation just written: applies it at once outside any update.
void written() {
    queue().taken_slot = -1;
    if (queue().depth == 0) {
        flush();
    }
}

// Word by word: an inserted list would cost a copy call per operation.
template <typename... Words>
void append(std::vector<std::int32_t>& words, Op op, Words... operands) {
    words.push_back(static_cast<std::int32_t>(op));
    (words.push_back(operands), ...);
}

// Queues one operation.
template <typename... Words>
void write(Op op, Words... operands) {
    append(queue().batch().words, op, operands...);
    written();
}

struct ApplyingGuard {
    ApplyingGuard() { queue().applying = true; }
    ~ApplyingGuard() { queue().applying = false; }
    ApplyingGuard(const ApplyingGuard&) = delete;
    ApplyingGuard& operator=(const ApplyingGuard&) = delete;
};

}  // namespace

Text text(std::string_view content) {
    Queue& q = queue();
    Batch& batch = q.batch();
    if (content.size() > kCachedSize) {
        return inline_bytes(batch, content);
    }
    auto slot = static_cast<std::int32_t>(slot_of(content));
    std::string& cached = q.cached[static_cast<std::size_t>(slot)];
    if (cached != content) {
        if (slot == q.taken_slot) {
            return inline_bytes(batch, content);
        }
        if (q.recordings > 0) {
            q.slot_log.emplace_back(slot, cached);
        }
        cached.assign(content);
        Text bytes = inline_bytes(batch, content);
        append(batch.words, Op::DefineText, slot, bytes.a, bytes.b);
    }
    q.taken_slot = slot;
    return Text{slot, -1};
}

Text inline_text(std::string_view content) {
    return inline_bytes(queue().batch(), content);
}

void emit(Op op, std::int32_t a) {
    write(op, a);
}

void emit(Op op, std::int32_t a, std::int32_t b) {
    write(op, a, b);
}

void emit(Op op, std::int32_t a, Text b) {
    write(op, a, b.a, b.b);
}

void emit(Op op, std::int32_t a, Text b, std::int32_t c) {
    write(op, a, b.a, b.b, c);
}

void emit(Op op, std::int32_t a, Text b, std::int32_t c, std::int32_t d) {
    write(op, a, b.a, b.b, c, d);
}

void emit(Op op, std::int32_t a, Text b, std::int32_t c, std::int32_t d, std::int32_t e,
          std::int32_t f) {
    write(op, a, b.a, b.b, c, d, e, f);
}

void emit(Op op, std::int32_t a, Text b, Text c) {
    write(op, a, b.a, b.b, c.a, c.b);
}

std::int32_t hold(const emscripten::val& value) {
    Batch& batch = queue().batch();
    batch.held.push_back(value);
    return static_cast<std::int32_t>(
        reinterpret_cast<std::intptr_t>(batch.held.back().as_handle()));
}

void flush() {
    Queue& q = queue();
    if (q.applying) {
        return;
    }
    {
        ApplyingGuard applying;
        while (!q.batch().words.empty()) {
            Batch& batch = q.batch();
            q.current = 1 - q.current;
            ++q.generation;
            tembra_dom_apply(batch.words.data(), static_cast<int>(batch.words.size()),
                             batch.bytes.data());
            batch.clear();
        }
    }
}

void begin_update() {
    ++queue().depth;
}

void end_update() {
    if (--queue().depth == 0) {
        flush();
    }
}

std::size_t op_size(const std::int32_t* op) {
    static constexpr std::array<std::size_t, 25> sizes = {0, 4, 4, 4, 4, 2, 3, 2, 6, 4, 6, 5, 5,
                                                          4, 5, 6, 3, 3, 2, 8, 3, 3, 2, 2, 5};
    auto code = static_cast<Op>(op[0]);
    std::size_t size = sizes[static_cast<std::size_t>(op[0])];
    return code == Op::Clone || code == Op::MakeTemplate ? size + static_cast<std::size_t>(op[2])
                                                         : size;
}

std::vector<std::int32_t>& batch_words() {
    return queue().batch().words;
}

const std::string& batch_bytes() {
    return queue().batch().bytes;
}

bool node_reuse_deferred() {
    return queue().recordings > 0;
}

Recording::Recording()
    : m_generation(queue().generation),
      m_start(queue().batch().words.size()),
      m_log_start(queue().slot_log.size()) {
    ++queue().recordings;
}

Recording::~Recording() {
    Queue& q = queue();
    if (--q.recordings == 0) {
        q.slot_log.clear();
        reuse_deferred_node_ids();
    }
}

bool Recording::intact() const {
    return queue().generation == m_generation;
}

const std::string& Recording::slot_at_start(std::int32_t slot) const {
    const Queue& q = queue();
    for (std::size_t i = m_log_start; i < q.slot_log.size(); ++i) {
        if (q.slot_log[i].first == slot) {
            return q.slot_log[i].second;
        }
    }
    return q.cached[static_cast<std::size_t>(slot)];
}

emscripten::val node_value(std::int32_t node) {
    flush();
    return emscripten::val::take_ownership(tembra_dom_node(node));
}

}  // namespace tembra::webui::detail::dom
