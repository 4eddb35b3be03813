#include "row_template.hpp"

#include <algorithm>
#include <utility>

namespace tembra::webui::detail::dom {

namespace {

// Rows in a row that do not fit the template before a list stops trying.
constexpr int kMaxMisses = 8;

using Step = RowTemplate::Step;

// One recorded operation: where it is, and which step of the row's structure it is (or -1 for one
// that is applied as it is: listeners, properties, text, releases, anything on outside nodes).
struct Entry {
    std::size_t at;
    std::size_t size;
    int step = -1;
};

using NamedNode = std::pair<std::int32_t, std::string_view>;

// Whether a later row's step can come from the template's copy (drop: the copy already holds its
// outcome; keep: apply it to the copy), or the row does not fit.
enum class Fit { Drop, Keep, Miss };

// A row's recorded operations read back. One instance serves every row (rows are parsed one at a
// time), so that its vectors keep their storage from row to row.
struct Parsed {
    std::vector<std::int32_t> created;  // node ids in creation order; the first is the root
    std::vector<Step> steps;
    std::vector<Entry> entries;
    bool fits = true;  // only elements, text, appends and attributes make up the structure

    // Scratch of the parse, the match against the template and the rewrite.
    std::vector<NamedNode> defined;
    std::vector<std::int32_t> property_targets;
    std::vector<int> appended;
    std::vector<bool> parent;
    std::vector<NamedNode> written;
    std::vector<std::int32_t> recorded;
    std::vector<Fit> step_fits;  // of the row's steps against the template's

    void clear() {
        created.clear();
        steps.clear();
        entries.clear();
        fits = true;
        defined.clear();
        property_targets.clear();
        written.clear();
    }
};

Parsed& parsed_row() {
    static Parsed instance;
    return instance;
}

// The content of string operands as the recorded operations see it.
class TextReader {
public:
    TextReader(const Recording& recording, std::vector<NamedNode>& defined)
        : m_recording(recording), m_defined(defined) {}

    void define(std::int32_t slot, std::int32_t at, std::int32_t size) {
        m_defined.emplace_back(slot, bytes(at, size));
    }
    std::string_view read(std::int32_t a, std::int32_t b) const {
        if (b >= 0) {
            return bytes(a, b);
        }
        for (auto it = m_defined.rbegin(); it != m_defined.rend(); ++it) {
            if (it->first == a) {
                return it->second;
            }
        }
        return m_recording.slot_at_start(a);
    }

private:
    static std::string_view bytes(std::int32_t at, std::int32_t size) {
        return std::string_view(batch_bytes())
            .substr(static_cast<std::size_t>(at), static_cast<std::size_t>(size));
    }

    const Recording& m_recording;
    std::vector<NamedNode>& m_defined;
};

bool is_create(Op op) {
    return op == Op::CreateElement || op == Op::CreateSvgElement || op == Op::CreateText;
}

std::int32_t local_index(const std::vector<std::int32_t>& created, std::int32_t id) {
    auto found = std::find(created.rbegin(), created.rend(), id);
    return found == created.rend() ? -1 : static_cast<std::int32_t>(created.rend() - found - 1);
}

void parse(const Recording& recording, Parsed& row) {
    const std::vector<std::int32_t>& words = batch_words();
    row.clear();
    TextReader texts(recording, row.defined);
    for (std::size_t at = recording.start(); at < words.size();) {
        const std::int32_t* op = &words[at];
        Entry entry{at, op_size(op)};
        auto code = static_cast<Op>(op[0]);
        Step step{code, -1, -1, {}, {}, 0};
        switch (code) {
            case Op::DefineText:
                texts.define(op[1], op[2], op[3]);
                break;
            case Op::CreateElement:
            case Op::CreateSvgElement:
            case Op::CreateText:
                step.node = static_cast<std::int32_t>(row.created.size());
                row.created.push_back(op[1]);
                step.name = texts.read(op[2], op[3]);
                break;
            case Op::SetAttribute:
            case Op::SetStyle:
                step.node = local_index(row.created, op[1]);
                step.name = texts.read(op[2], op[3]);
                step.value = texts.read(op[4], op[5]);
                break;
            case Op::RemoveAttribute:
                step.node = local_index(row.created, op[1]);
                step.name = texts.read(op[2], op[3]);
                break;
            case Op::ToggleClass:
                step.node = local_index(row.created, op[1]);
                step.name = texts.read(op[2], op[3]);
                step.flag = op[4];
                break;
            case Op::Append:
                step.node = local_index(row.created, op[1]);
                step.child = local_index(row.created, op[2]);
                // A node of the row put elsewhere, or one from elsewhere put into the row.
                row.fits = row.fits && step.node >= 0 && step.child >= 0;
                break;
            case Op::SetProperty:
            case Op::SetBoolProperty:
            case Op::SetValueProperty:
                row.property_targets.push_back(local_index(row.created, op[1]));
                break;
            case Op::SetText:
            case Op::Listen:
            case Op::Unlisten:
            case Op::Release:
                break;
            default:
                // Fragments, adopted nodes, moves, removals, nested templates.
                row.fits = false;
                break;
        }
        if (step.node >= 0) {
            entry.step = static_cast<int>(row.steps.size());
            row.steps.push_back(std::move(step));
        }
        row.entries.push_back(entry);
        at += entry.size;
    }
    if (!row.fits || row.created.empty()) {
        row.fits = false;
        return;
    }
    // Every node but the root is appended once, within the row, so all are under the root. Each
    // attribute, style property and class is written once per node (so a template's value is the
    // final one), and no property is set on a node with children (textContent would replace them).
    std::vector<int>& appended = row.appended;
    std::vector<bool>& parent = row.parent;
    std::vector<NamedNode>& written = row.written;
    appended.assign(row.created.size(), 0);
    parent.assign(row.created.size(), false);
    for (const Step& step : row.steps) {
        if (step.op == Op::Append) {
            ++appended[static_cast<std::size_t>(step.child)];
            parent[static_cast<std::size_t>(step.node)] = true;
        } else if (!is_create(step.op)) {
            NamedNode key{step.node * 4 + (step.op == Op::SetStyle      ? 1
                                           : step.op == Op::ToggleClass ? 2
                                                                        : 0),
                          step.name};
            row.fits = row.fits && std::find(written.begin(), written.end(), key) == written.end();
            written.push_back(key);
        }
    }
    row.fits =
        row.fits && appended[0] == 0 &&
        std::all_of(appended.begin() + 1, appended.end(), [](int n) { return n == 1; }) &&
        std::none_of(row.property_targets.begin(), row.property_targets.end(),
                     [&](std::int32_t n) { return n >= 0 && parent[static_cast<std::size_t>(n)]; });
}

Fit fit(const Step& model, const Step& step, const std::vector<Step>& steps) {
    if (model.op != step.op || model.node != step.node || model.child != step.child) {
        return Fit::Miss;
    }
    switch (step.op) {
        case Op::CreateText:
            return model.name == step.name ? Fit::Drop : Fit::Keep;
        case Op::CreateElement:
        case Op::CreateSvgElement:
        case Op::RemoveAttribute:
            return model.name == step.name ? Fit::Drop : Fit::Miss;
        case Op::ToggleClass:
            return model.name == step.name && model.flag == step.flag ? Fit::Drop : Fit::Miss;
        case Op::SetAttribute:
        case Op::SetStyle: {
            if (model.name != step.name) {
                return Fit::Miss;
            }
            if (model.value == step.value) {
                return Fit::Drop;
            }
            // A new class or style attribute would undo the template's class toggles or style
            // properties on that node, which are dropped.
            auto on_node = [&](Op op) {
                return std::any_of(steps.begin(), steps.end(), [&](const Step& other) {
                    return other.op == op && other.node == step.node;
                });
            };
            bool undoes = step.op == Op::SetAttribute &&
                          ((step.name == "class" && on_node(Op::ToggleClass)) ||
                           (step.name == "style" && on_node(Op::SetStyle)));
            return undoes ? Fit::Miss : Fit::Keep;
        }
        default:
            return Fit::Drop;  // appends
    }
}

// A step whose attribute the template no longer holds: written by every row.
Fit stripped_fit(const Step& model, const Step& step) {
    return model.op == step.op && model.node == step.node && model.name == step.name ? Fit::Keep
                                                                                     : Fit::Miss;
}

// Takes off the template each attribute that a row writes with another value (on a node that
// allows it), with the attributes written after it on that node, so that the rows write them back
// in their order; their fits become Keep. Gives the steps newly taken off.
std::vector<std::size_t> strip_differing(const std::vector<Step>& shape,
                                         const std::vector<bool>& strippable,
                                         std::vector<bool>& stripped, std::vector<Fit>& fits) {
    std::vector<std::size_t> newly;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const Step& model = shape[i];
        if (fits[i] != Fit::Keep || model.op != Op::SetAttribute || stripped[i] ||
            !strippable[static_cast<std::size_t>(model.node)]) {
            continue;
        }
        for (std::size_t j = i; j < shape.size(); ++j) {
            if (shape[j].op == Op::SetAttribute && shape[j].node == model.node && !stripped[j]) {
                stripped[j] = true;
                fits[j] = Fit::Keep;
                newly.push_back(j);
            }
        }
    }
    return newly;
}

std::int32_t next_template_id() {
    static std::int32_t last = 0;
    return ++last;
}

// Replaces the recorded operations by `make(entry, out)`'s output for each, in order.
template <typename Make>
void rewrite(const Recording& recording, Parsed& row, Make make) {
    std::vector<std::int32_t>& words = batch_words();
    std::vector<std::int32_t>& recorded = row.recorded;
    recorded.assign(words.begin() + static_cast<std::ptrdiff_t>(recording.start()), words.end());
    words.resize(recording.start());
    auto op_at = [&](const Entry& entry) { return &recorded[entry.at - recording.start()]; };
    for (const Entry& entry : row.entries) {
        make(entry, op_at(entry), words);
    }
}

void append_nodes(std::vector<std::int32_t>& words, Op op, std::int32_t id,
                  const std::vector<std::int32_t>& created) {
    words.push_back(static_cast<std::int32_t>(op));
    words.push_back(id);
    words.push_back(static_cast<std::int32_t>(created.size()));
    words.insert(words.end(), created.begin(), created.end());
}

}  // namespace

RowTemplate::~RowTemplate() {
    if (m_id != 0) {
        emit(Op::ReleaseTemplate, m_id);
    }
}

void RowTemplate::row_built(const Recording& recording, const std::vector<NodeHandle>& nodes) {
    if (m_misses >= kMaxMisses || !recording.intact() || nodes.size() != 1) {
        return;
    }
    Parsed& row = parsed_row();
    parse(recording, row);
    if (!row.fits || row.created.front() != nodes.front().id()) {
        ++m_misses;
        return;
    }

    if (m_id == 0) {
        // The first row is built as written; its copy is taken before its releases empty the
        // table entries that the copy's paths are found from.
        m_id = next_template_id();
        m_nodes = row.created.size();
        m_strippable.assign(m_nodes, true);
        for (const Step& step : row.steps) {
            Step owned = step;
            owned.name = m_strings.emplace_back(step.name);
            owned.value = m_strings.emplace_back(step.value);
            m_shape.push_back(owned);
            if (step.op == Op::ToggleClass || step.op == Op::SetStyle ||
                step.op == Op::RemoveAttribute) {
                m_strippable[static_cast<std::size_t>(step.node)] = false;
            }
        }
        m_stripped.assign(m_shape.size(), false);
        std::vector<std::int32_t> releases;
        rewrite(recording, row,
                [&](const Entry& entry, const std::int32_t* op, std::vector<std::int32_t>& out) {
                    auto& target = static_cast<Op>(op[0]) == Op::Release ? releases : out;
                    target.insert(target.end(), op, op + entry.size);
                });
        std::vector<std::int32_t>& words = batch_words();
        append_nodes(words, Op::MakeTemplate, m_id, row.created);
        words.insert(words.end(), releases.begin(), releases.end());
        return;
    }

    if (row.created.size() != m_nodes || row.steps.size() != m_shape.size()) {
        ++m_misses;
        return;
    }
    std::vector<Fit>& fits = row.step_fits;
    fits.clear();
    for (std::size_t i = 0; i < row.steps.size(); ++i) {
        fits.push_back(m_stripped[i] ? stripped_fit(m_shape[i], row.steps[i])
                                     : fit(m_shape[i], row.steps[i], row.steps));
        if (fits.back() == Fit::Miss) {
            ++m_misses;
            return;
        }
    }
    m_misses = 0;
    // An attribute that differs from the template's is taken off it: a copy whose attribute
    // already holds another value costs more to set (a date input lays out its fields again).
    std::vector<std::size_t> stripped = strip_differing(m_shape, m_strippable, m_stripped, fits);
    rewrite(recording, row,
            [&](const Entry& entry, const std::int32_t* op, std::vector<std::int32_t>& out) {
                if (entry.step < 0) {
                    out.insert(out.end(), op, op + entry.size);
                } else if (entry.step == 0) {
                    for (std::size_t i : stripped) {
                        Text name = inline_text(m_shape[i].name);
                        out.insert(out.end(), {static_cast<std::int32_t>(Op::StripAttribute), m_id,
                                               m_shape[i].node, name.a, name.b});
                    }
                    append_nodes(out, Op::Clone, m_id, row.created);
                } else if (fits[static_cast<std::size_t>(entry.step)] == Fit::Keep) {
                    // A text node of its own content becomes the copy's text node, reset.
                    bool text = static_cast<Op>(op[0]) == Op::CreateText;
                    out.push_back(text ? static_cast<std::int32_t>(Op::SetText) : op[0]);
                    out.insert(out.end(), op + 1, op + entry.size);
                }
            });
}

}  // namespace tembra::webui::detail::dom
