#include <algorithm>
#include <memory>
#include <unordered_map>

#include "drop_view.hpp"
#include "js_interop.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::webui::detail {

namespace {

struct Row {
    Root root;
    std::vector<NodeHandle> nodes;
    // With the row rather than beside it: removing a row from a long list then moves pointers
    // only.
    ListKey key;
};

// A row as the list holds it: on the heap, with the cell it stands for in a list of cells beside
// the pointer, so that comparing the ends of a long list reads one array.
struct RowSlot {
    RowSlot() = default;
    RowSlot(std::unique_ptr<Row> built) : row(std::move(built)) {}

    Row* operator->() const { return row.get(); }
    Row& operator*() const { return *row; }
    explicit operator bool() const { return row != nullptr; }

    std::unique_ptr<Row> row;
    const void* cell = nullptr;
};

using Rows = std::vector<RowSlot>;

// The part of the list a change touches: old rows [start, old_end) give way to new items
// [start, new_end); everything before start and after the ends is the same on both sides.
struct Window {
    std::size_t start = 0;
    std::size_t old_end = 0;
    std::size_t new_end = 0;

    bool empty() const { return start == old_end && start == new_end; }
};

struct ListState {
    explicit ListState(ListItems list_items) : items(std::move(list_items)) {}

    ListItems items;
    Rows rows;
    // In a list of cells, the latest evaluation's.
    std::vector<const void*> cells;
    // The keys of the latest evaluation's items in the window of the change, from `key_base` on.
    std::vector<ListKey> keys;
    std::size_t key_base = 0;
    NodeHandle marker = js::create_text("");
    // Where the first run, made while the list is built, puts its rows' nodes.
    View* first_run = nullptr;

    const ListKey& new_key(std::size_t index) const { return keys[index - key_base]; }
    const NodeHandle& node_after(std::size_t old_index) const {
        return old_index < rows.size() ? rows[old_index]->nodes.front() : marker;
    }
};

std::unique_ptr<Row> build_row(ListState& state, std::size_t index) {
    auto row = std::make_unique<Row>(Row{{}, {}, state.new_key(index)});
    View view;
    row->root = create_root([&] { view = state.items.render(index); });
    row->nodes = view.nodes();
    // A row needs a node to stand for its position.
    if (row->nodes.empty()) {
        row->nodes.push_back(js::create_text(""));
    }
    return row;
}

void insert_row(const Row& row, const NodeHandle& before) {
    for (const NodeHandle& node : row.nodes) {
        js::insert_before(node, before);
    }
}

struct KeyHash {
    std::size_t operator()(const ListKey& key) const {
        return key.is_text() ? std::hash<std::string>{}(key.text())
                             : std::hash<std::int64_t>{}(key.number());
    }
};

// Marks the positions of a longest increasing run of `sources` (ignoring -1): those rows keep their
// relative order, so only the others have to move.
std::vector<bool> stable_positions(const std::vector<std::ptrdiff_t>& sources) {
    std::vector<std::size_t> tails;  // positions into sources
    std::vector<std::ptrdiff_t> previous(sources.size(), -1);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i] < 0) {
            continue;
        }
        auto it = std::lower_bound(tails.begin(), tails.end(), sources[i],
                                   [&](std::size_t t, std::ptrdiff_t v) { return sources[t] < v; });
        if (it != tails.begin()) {
            previous[i] = static_cast<std::ptrdiff_t>(*(it - 1));
        }
        if (it == tails.end()) {
            tails.push_back(i);
        } else {
            *it = i;
        }
    }
    std::vector<bool> stable(sources.size(), false);
    std::ptrdiff_t at = tails.empty() ? -1 : static_cast<std::ptrdiff_t>(tails.back());
    while (at >= 0) {
        stable[static_cast<std::size_t>(at)] = true;
        at = previous[static_cast<std::size_t>(at)];
    }
    return stable;
}

// Swaps two rows in the document and among the rows, which thus keep the document's order.
void swap_rows(ListState& state, std::size_t first, std::size_t last) {
    Row& a = *state.rows[first];
    Row& b = *state.rows[last];
    const NodeHandle& after_last = state.node_after(last + 1);
    insert_row(b, a.nodes.front());
    insert_row(a, after_last);
    std::swap(state.rows[first], state.rows[last]);
}

// Shrinks the window by the rows at both ends that match the new items at their places
// (same(old, new)), and by pairs of rows that changed places with each other, swapped in place.
template <typename Same>
void skip_matching_ends(ListState& state, Window& w, Same same) {
    for (;;) {
        while (w.start < w.old_end && w.start < w.new_end && same(w.start, w.start)) {
            ++w.start;
        }
        while (w.old_end > w.start && w.new_end > w.start && same(w.old_end - 1, w.new_end - 1)) {
            --w.old_end;
            --w.new_end;
        }
        if (w.old_end - w.start < 2 || w.new_end - w.start < 2 || !same(w.start, w.new_end - 1) ||
            !same(w.old_end - 1, w.start)) {
            return;
        }
        swap_rows(state, w.start, w.old_end - 1);
    }
}

// Brings the rows in the window in line with the new keys there.
void follow_keys(ListState& state, Window w) {
    skip_matching_ends(state, w, [&](std::size_t old_index, std::size_t new_index) {
        return state.rows[old_index]->key == state.new_key(new_index);
    });
    if (w.empty()) {
        return;
    }
    Rows& old_rows = state.rows;
    auto at = [&](std::size_t i) { return old_rows.begin() + static_cast<std::ptrdiff_t>(i); };
    if (w.start == w.new_end) {
        // Only removals.
        for (std::size_t j = w.start; j < w.old_end; ++j) {
            drop_view(old_rows[j]->root, old_rows[j]->nodes);
        }
        old_rows.erase(at(w.start), at(w.old_end));
        return;
    }
    if (w.start == w.old_end) {
        // Only new rows, in one place: build them in a fragment and insert it at once, or on the
        // first run hand them to the list's view.
        Rows added;
        NodeHandle fragment = state.first_run ? NodeHandle() : js::create_fragment();
        for (std::size_t i = w.start; i < w.new_end; ++i) {
            added.push_back(build_row(state, i));
            for (const NodeHandle& node : added.back()->nodes) {
                if (state.first_run) {
                    state.first_run->add(node);
                } else {
                    js::append_child(fragment, node);
                }
            }
        }
        if (fragment) {
            js::insert_before(fragment, state.node_after(w.old_end));
        }
        old_rows.insert(at(w.start), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
        return;
    }

    std::size_t new_size = old_rows.size() - w.old_end + w.new_end;
    Rows rows(new_size);
    for (std::size_t i = 0; i < w.start; ++i) {
        rows[i] = std::move(old_rows[i]);
    }
    for (std::size_t i = w.new_end, j = w.old_end; i < new_size; ++i, ++j) {
        rows[i] = std::move(old_rows[j]);
    }

    std::unordered_map<ListKey, std::size_t, KeyHash> old_index;
    for (std::size_t j = w.start; j < w.old_end; ++j) {
        old_index.emplace(old_rows[j]->key, j);
    }
    std::vector<std::ptrdiff_t> sources(w.new_end - w.start, -1);
    bool any_kept = false;
    for (std::size_t i = w.start; i < w.new_end; ++i) {
        auto found = old_index.find(state.new_key(i));
        if (found != old_index.end() && old_rows[found->second]) {
            rows[i] = std::move(old_rows[found->second]);
            sources[i - w.start] = static_cast<std::ptrdiff_t>(found->second);
            any_kept = true;
        }
    }
    for (std::size_t j = w.start; j < w.old_end; ++j) {
        if (old_rows[j]) {
            drop_view(old_rows[j]->root, old_rows[j]->nodes);
        }
    }

    NodeHandle anchor = w.new_end < rows.size() ? rows[w.new_end]->nodes.front() : state.marker;
    if (!any_kept) {
        // All new rows in the middle: build them in a fragment and insert it at once.
        NodeHandle fragment = js::create_fragment();
        for (std::size_t i = w.start; i < w.new_end; ++i) {
            rows[i] = build_row(state, i);
            for (const NodeHandle& node : rows[i]->nodes) {
                js::append_child(fragment, node);
            }
        }
        js::insert_before(fragment, anchor);
    } else {
        std::vector<bool> stable = stable_positions(sources);
        for (std::size_t i = w.new_end; i-- > w.start;) {
            if (!rows[i]) {
                rows[i] = build_row(state, i);
                insert_row(*rows[i], anchor);
            } else if (!stable[i - w.start]) {
                insert_row(*rows[i], anchor);
            }
            anchor = rows[i]->nodes.front();
        }
    }
    state.rows = std::move(rows);
}

// Brings the rows in line with the latest evaluation, of `count` items. A row is an item's when
// their keys are equal; in a list of cells, the row at the place of the item's own cell is known to
// be, without asking the item's key. So the rows at both ends that stand where they stood are
// settled first, and keys are asked only of the items between.
void reconcile(ListState& state, std::size_t count) {
    const ListItems& items = state.items;
    Window w{0, state.rows.size(), count};
    skip_matching_ends(state, w, [&](std::size_t old_index, std::size_t new_index) {
        return items.of_cells ? state.rows[old_index].cell == state.cells[new_index]
                              : state.rows[old_index]->key == items.key(new_index);
    });
    if (w.empty()) {
        return;
    }
    state.keys.clear();
    state.key_base = w.start;
    for (std::size_t i = w.start; i < w.new_end; ++i) {
        state.keys.push_back(items.key(i));
    }
    follow_keys(state, w);
    if (items.of_cells) {
        for (std::size_t i = w.start; i < w.new_end; ++i) {
            state.rows[i].cell = state.cells[i];
        }
    }
}

}  // namespace

View keyed_list(ListItems items) {
    auto state = std::make_shared<ListState>(std::move(items));
    on_cleanup([state] {
        for (auto it = state->rows.rbegin(); it != state->rows.rend(); ++it) {
            (*it)->root.dispose();
        }
    });
    View initial;
    state->first_run = &initial;
    create_effect([state] {
        std::size_t count = state->items.read(state->cells);
        untrack([&] { reconcile(*state, count); });
    });
    state->first_run = nullptr;
    initial.add(state->marker);
    return initial;
}

}  // namespace tembra::webui::detail
