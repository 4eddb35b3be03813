#include "dom_queue.hpp"

#include <emscripten/emscripten.h>

#include <array>
#include <string>
#include <vector>

using emscripten::EM_VAL;

// clang-format off
// Makes the page side of the queue: the node table, the string cache, the templates and a handler
// per operation, found by the names that dom_ops.hpp gives the codes. The operand sizes per code
// are fixed, so a DOM call that throws (a bad attribute name, say) is reported and skips only its
// own operation. HEAP32 and HEAPU8 are read afresh for every operation: a DOM call may fire an
// event whose handler grows the memory.
EM_JS(void, tembra_dom_start, (const char* op_names, const std::int32_t* operand_words, int cache_slots), {
    // Filled up front: a sparse array would fall back to slow lookups.
    var nodes = [null];
    var texts = new Array(cache_slots).fill("");
    var decoder = new TextDecoder();
    var templates = [];
    var batchBytes = 0;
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
    var text = function(h, at) {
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
    // The child indices from a template's root down to one of its nodes.
    var pathTo = function(root, node) {
        var path = [];
        for (; node !== root; node = node.parentNode) {
            path.unshift(Array.prototype.indexOf.call(node.parentNode.childNodes, node));
        }
        return path;
    };
    // The node at `path` under a copy's root (sibling steps rather than childNodes: no node list
    // object per step).
    var nodeAt = function(path, root) {
        var node = root;
        for (var p = 0; p < path.length; p++) {
            node = node.firstChild;
            for (var step = path[p]; step > 0; step--) node = node.nextSibling;
        }
        return node;
    };
    // Each handler takes the heap and where its operands start.
    var handlers = {
        DefineText: function(h, a) { texts[h[a]] = decode(h[a + 1], h[a + 2]); },
        CreateElement: function(h, a) { nodes[h[a]] = document.createElement(text(h, a + 1)); },
        CreateSvgElement: function(h, a) {
            nodes[h[a]] = document.createElementNS("http://www.w3.org/2000/svg", text(h, a + 1));
        },
        CreateText: function(h, a) { nodes[h[a]] = document.createTextNode(text(h, a + 1)); },
        CreateFragment: function(h, a) { nodes[h[a]] = document.createDocumentFragment(); },
        Adopt: function(h, a) { nodes[h[a]] = Emval.toValue(h[a + 1]); },
        Release: function(h, a) { nodes[h[a]] = undefined; },
        SetAttribute: function(h, a) { nodes[h[a]].setAttribute(text(h, a + 1), text(h, a + 3)); },
        RemoveAttribute: function(h, a) { nodes[h[a]].removeAttribute(text(h, a + 1)); },
        SetProperty: function(h, a) { nodes[h[a]][text(h, a + 1)] = text(h, a + 3); },
        SetBoolProperty: function(h, a) { nodes[h[a]][text(h, a + 1)] = h[a + 3] !== 0; },
        SetValueProperty: function(h, a) { nodes[h[a]][text(h, a + 1)] = Emval.toValue(h[a + 3]); },
        SetText: function(h, a) { nodes[h[a]].nodeValue = text(h, a + 1); },
        ToggleClass: function(h, a) { nodes[h[a]].classList.toggle(text(h, a + 1), h[a + 3] !== 0); },
        SetStyle: function(h, a) { nodes[h[a]].style.setProperty(text(h, a + 1), text(h, a + 3)); },
        Append: function(h, a) { nodes[h[a]].appendChild(nodes[h[a + 1]]); },
        InsertBefore: function(h, a) {
            var before = nodes[h[a + 1]];
            before.parentNode.insertBefore(nodes[h[a]], before);
        },
        Remove: function(h, a) { nodes[h[a]].remove(); },
        Listen: function(h, a) {
            var node = nodes[h[a]];
            var listener = new Listener(h[a + 3], h[a + 4], node, text(h, a + 1), h[a + 5] !== 0);
            node.addEventListener(listener.name, listener, listener.capture);
            nodes[h[a + 6]] = listener;
        },
        // A node out of the document is being dropped, and the listener's handler is released
        // already: the listener goes with the node rather than by a DOM call of its own.
        Unlisten: function(h, a) {
            var listener = nodes[h[a]];
            if (listener && listener.node.isConnected !== false) {
                listener.node.removeEventListener(listener.name, listener, listener.capture);
            }
        },
        MakeTemplate: function(h, a) {
            var root = nodes[h[a + 1]];
            templates[h[a]] = {root: root, located: [root], paths: null};
        },
        TemplateNode: function(h, a) { templates[h[a]].located.push(nodes[h[a + 1]]); },
        // The paths to the located nodes are taken at the first copy, once the template is whole.
        Clone: function(h, a) {
            var template = templates[h[a]];
            if (!template.paths) {
                template.paths = template.located.map(function(node) { return pathTo(template.root, node); });
            }
            nodes[h[a + 1]] = template.root.cloneNode(true);
        },
        Locate: function(h, a) { nodes[h[a]] = nodeAt(templates[h[a + 2]].paths[h[a + 3]], nodes[h[a + 1]]); },
    };
    var table = [];
    var sizes = [];
    UTF8ToString(op_names).trim().split(" ").forEach(function(name, code) {
        if (!handlers[name]) throw new Error("no handler for the DOM operation " + name);
        table.push(handlers[name]);
        sizes.push(1 + HEAP32[(operand_words >> 2) + code]);
    });
    Module.tembraDom = {
        nodes: nodes,
        apply: function(words, count, bytes) {
            batchBytes = bytes;
            var i = words >> 2;
            var end = i + count;
            while (i < end) {
                var h = HEAP32;
                var op = h[i];
                try {
                    table[op](h, i + 1);
                } catch (error) {
                    console.error(error);
                }
                i += sizes[op];
            }
        },
    };
});
// Applies `count` words of operations.
EM_JS(void, tembra_dom_apply, (const std::int32_t* words, int count, const char* bytes), {
    Module.tembraDom.apply(words, count, bytes);
});
EM_JS(EM_VAL, tembra_dom_node, (int node), {
    return Emval.toHandle(Module.tembraDom.nodes[node]);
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
    Queue() { tembra_dom_start(kOpNames, kOperandWords.data(), static_cast<int>(kCacheSlots)); }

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
        cached.assign(content);
        Text bytes = inline_bytes(batch, content);
        // Ahead of the operation being written, so not through emit.
        static_assert(operand_words(Op::DefineText) == 3);
        batch.words.push_back(static_cast<std::int32_t>(Op::DefineText));
        batch.words.push_back(slot);
        push(batch.words, bytes);
    }
    q.taken_slot = slot;
    return Text{slot, -1};
}

std::vector<std::int32_t>& batch_words() {
    return queue().batch().words;
}

void written() {
    queue().taken_slot = -1;
    if (queue().depth == 0) {
        flush();
    }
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
    ApplyingGuard applying;
    while (!q.batch().words.empty()) {
        Batch& batch = q.batch();
        q.current = 1 - q.current;
        tembra_dom_apply(batch.words.data(), static_cast<int>(batch.words.size()),
                         batch.bytes.data());
        batch.clear();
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

emscripten::val node_value(std::int32_t node) {
    flush();
    return emscripten::val::take_ownership(tembra_dom_node(node));
}

}  // namespace tembra::webui::detail::dom
