#include <algorithm>
#include <memory>
#include <unordered_map>

#include "dom_queue.hpp"
#include "js_interop.hpp"
#include "row_template.hpp"
#include "tembra/webui/dom.hpp"

namespace tembra::webui::detail {

namespace {

struct Row {
    Root root;
    std::vector<NodeHandle> nodes;
};

using Rows = std::vector<std::unique_ptr<Row>>;

struct ListState {
    Rows rows;
    // The rows' keys, side by side (a change compares thousands of them), and the keys of the
    // latest evaluation, which become the rows' keys once the rows follow them.
    std::vector<ListKey> row_keys;
    std::vector<ListKey> keys;
    NodeHandle marker = js::create_text("");
    std::function<View(std::size_t)> render;
    View* first_run = nullptr;
    dom::RowTemplate row_template;
};

std::unique_ptr<Row> build_row(ListState& state, std::size_t index) {
    auto row = std::make_unique<Row>();
    View view;
    dom::Recording recording;
    row->root = create_root([&] { view = state.render(index); });
    row->nodes = view.nodes();
    // A row needs a node to stand for its position.
    if (row->nodes.empty()) {
        row->nodes.push_back(js::create_text(""));
    }
    state.row_template.row_built(recording, row->nodes);
    return row;
}

void insert_row(const Row& row, const NodeHandle& before) {
    for (const NodeHandle& node : row.nodes) {
        js::insert_before(node, before);
    }
}

void drop_row(Row& row) {
    row.root.dispose();
    for (const NodeHandle& node : row.nodes) {
        js::remove_node(node);
    }
}

// Keys are mostly numbers: compare those without visiting the variant.
bool same_key(const ListKey& a, const ListKey& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const auto* number = std::get_if<std::int64_t>(&a)) {
        return *number == *std::get_if<std::int64_t>(&b);
    }
    return std::get<std::string>(a) == std::get<std::string>(b);
}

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

// The unchanged rows at both ends of the list, and pairs of rows that changed places with each
// other, shrink [start, old_end) of the rows and [start, new_end) of the new keys; the pairs are
// swapped in the document and among the rows, which thus keep the document's order.
void skip_matching_ends(ListState& state, std::size_t& start, std::size_t& old_end,
                        std::size_t& new_end) {
    Rows& rows = state.rows;
    const std::vector<ListKey>& old_keys = state.row_keys;
    const std::vector<ListKey>& keys = state.keys;
    for (;;) {
        while (start < old_end && start < new_end && same_key(old_keys[start], keys[start])) {
            ++start;
        }
        while (old_end > start && new_end > start &&
               same_key(old_keys[old_end - 1], keys[new_end - 1])) {
            --old_end;
            --new_end;
        }
        if (old_end - start < 2 || new_end - start < 2 ||
            !same_key(old_keys[start], keys[new_end - 1]) ||
            !same_key(old_keys[old_end - 1], keys[start])) {
            return;
        }
        Row& first = *rows[start];
        Row& last = *rows[old_end - 1];
        const NodeHandle& after_last =
            old_end < rows.size() ? rows[old_end]->nodes.front() : state.marker;
        insert_row(last, first.nodes.front());
        insert_row(first, after_last);
        std::swap(rows[start], rows[old_end - 1]);
        std::swap(state.row_keys[start], state.row_keys[old_end - 1]);
    }
}

// Brings the rows (state.rows, keyed by state.row_keys) in line with state.keys.
void follow_keys(ListState& state) {
    Rows& old_rows = state.rows;
    const std::vector<ListKey>& keys = state.keys;
    if (state.first_run != nullptr) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            old_rows.push_back(build_row(state, i));
            for (const NodeHandle& node : old_rows.back()->nodes) {
                state.first_run->add(node);
            }
        }
        return;
    }

    std::size_t start = 0;
    std::size_t old_end = old_rows.size();
    std::size_t new_end = keys.size();
    skip_matching_ends(state, start, old_end, new_end);
    if (start == old_end && start == new_end) {
        return;
    }
    auto at = [&](std::size_t i) { return old_rows.begin() + static_cast<std::ptrdiff_t>(i); };
    if (start == new_end) {
        // Only removals.
        for (std::size_t j = start; j < old_end; ++j) {
            drop_row(*old_rows[j]);
        }
        old_rows.erase(at(start), at(old_end));
        return;
    }
    if (start == old_end) {
        // Only new rows, in one place: build them in a fragment and insert it at once.
        const NodeHandle& anchor =
            old_end < old_rows.size() ? old_rows[old_end]->nodes.front() : state.marker;
        NodeHandle fragment = js::create_fragment();
        Rows added;
        for (std::size_t i = start; i < new_end; ++i) {
            added.push_back(build_row(state, i));
            for (const NodeHandle& node : added.back()->nodes) {
                js::append_child(fragment, node);
            }
        }
        js::insert_before(fragment, anchor);
        old_rows.insert(at(start), std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
        return;
    }

    Rows rows(keys.size());
    for (std::size_t i = 0; i < start; ++i) {
        rows[i] = std::move(old_rows[i]);
    }
    for (std::size_t i = new_end, j = old_end; i < keys.size(); ++i, ++j) {
        rows[i] = std::move(old_rows[j]);
    }

    std::unordered_map<ListKey, std::size_t> old_index;
    for (std::size_t j = start; j < old_end; ++j) {
        old_index.emplace(state.row_keys[j], j);
    }
    std::vector<std::ptrdiff_t> sources(new_end - start, -1);
    bool any_kept = false;
    for (std::size_t i = start; i < new_end; ++i) {
        auto found = old_index.find(keys[i]);
        if (found != old_index.end() && old_rows[found->second]) {
            rows[i] = std::move(old_rows[found->second]);
            sources[i - start] = static_cast<std::ptrdiff_t>(found->second);
            any_kept = true;
        }
    }
    for (std::size_t j = start; j < old_end; ++j) {
        if (old_rows[j]) {
            drop_row(*old_rows[j]);
        }
    }

    NodeHandle anchor = new_end < rows.size() ? rows[new_end]->nodes.front() : state.marker;
    if (!any_kept) {
        // All new rows in the middle: build them in a fragment and insert it at once.
        NodeHandle fragment = js::create_fragment();
        for (std::size_t i = start; i < new_end; ++i) {
            rows[i] = build_row(state, i);
            for (const NodeHandle& node : rows[i]->nodes) {
                js::append_child(fragment, node);
            }
        }
        js::insert_before(fragment, anchor);
    } else {
        std::vector<bool> stable = stable_positions(sources);
        for (std::size_t i = new_end; i-- > start;) {
            if (!rows[i]) {
                rows[i] = build_row(state, i);
                insert_row(*rows[i], anchor);
            } else if (!stable[i - start]) {
                insert_row(*rows[i], anchor);
            }
            anchor = rows[i]->nodes.front();
        }
    }
    state.rows = std::move(rows);
}

void reconcile(ListState& state) {
    follow_keys(state);
    // The rows now have the new keys; the old ones' storage takes the next evaluation.
    std::swap(state.row_keys, state.keys);
}

}  // namespace

View keyed_list(std::function<void(std::vector<ListKey>& out)> keys,
                std::function<View(std::size_t index)> render) {
    auto state = std::make_shared<ListState>();
    state->render = std::move(render);
    on_cleanup([state] {
        for (auto it = state->rows.rbegin(); it != state->rows.rend(); ++it) {
            (*it)->root.dispose();
        }
    });
    View initial;
    state->first_run = &initial;
    create_effect([state, keys = std::move(keys)] {
        keys(state->keys);
        untrack([&] { reconcile(*state); });
    });
    state->first_run = nullptr;
    initial.add(state->marker);
    return initial;
}

}  // namespace tembra::webui::detail
