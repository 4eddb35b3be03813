#pragma once

// The DOM operations of the queue (dom_queue.hpp), listed once: each one's name and how many words
// its operands take (a string takes two). The enum, the table of sizes and the names that the page
// script knows the operations by are all made from this list.

#include <array>
#include <cstddef>
#include <cstdint>

// clang-format off
#define TEMBRA_DOM_OPS(X)                                                                        \
    X(DefineText, 3)        /* cache slot, bytes of the batch (offset, size) */                  \
    X(CreateElement, 3)     /* node, tag */                                                      \
    X(CreateSvgElement, 3)  /* node, tag */                                                      \
    X(CreateText, 3)        /* node, text */                                                     \
    X(CreateFragment, 1)    /* node */                                                           \
    X(Adopt, 2)             /* node, script value handle */                                      \
    X(Release, 1)           /* node */                                                           \
    X(SetAttribute, 5)      /* node, name, value */                                              \
    X(RemoveAttribute, 3)   /* node, name */                                                     \
    X(SetProperty, 5)       /* node, name, text */                                               \
    X(SetBoolProperty, 4)   /* node, name, 0 or 1 */                                             \
    X(SetValueProperty, 4)  /* node, name, script value handle */                                \
    X(SetText, 3)           /* node, text */                                                     \
    X(ToggleClass, 4)       /* node, name, 0 or 1 */                                             \
    X(SetStyle, 5)          /* node, property, value */                                          \
    X(Append, 2)            /* parent, node */                                                   \
    X(InsertBefore, 2)      /* node, before (into before's parent) */                            \
    X(Remove, 1)            /* node */                                                           \
    X(Listen, 7)            /* node, event name, handler slot and generation, capture (0 or 1),  \
                               record (a node entry) */                                          \
    X(Unlisten, 1)          /* record: takes its listener off the node */                        \
    X(MakeTemplate, 2)      /* template, its root element */                                     \
    X(TemplateNode, 2)      /* template, a node of it that every copy locates */                 \
    X(Clone, 2)             /* template, node for the copy's root */                             \
    X(Locate, 4)            /* node, copy, its template, which of the template's located nodes */
// clang-format on

namespace tembra::webui::detail::dom {

enum class Op : std::int32_t {
#define TEMBRA_DOM_OP_ENUM(name, words) name,
    TEMBRA_DOM_OPS(TEMBRA_DOM_OP_ENUM)
#undef TEMBRA_DOM_OP_ENUM
};

// The words of each operation's operands, by code.
inline constexpr std::array kOperandWords{
#define TEMBRA_DOM_OP_WORDS(name, words) std::int32_t{words},
    TEMBRA_DOM_OPS(TEMBRA_DOM_OP_WORDS)
#undef TEMBRA_DOM_OP_WORDS
};

// The operations' names by code, separated by spaces: the page script takes its handlers by name.
inline constexpr char kOpNames[] =
#define TEMBRA_DOM_OP_NAME(name, words) #name " "
    TEMBRA_DOM_OPS(TEMBRA_DOM_OP_NAME)
#undef TEMBRA_DOM_OP_NAME
    ;

constexpr std::size_t operand_words(Op op) {
    return static_cast<std::size_t>(kOperandWords[static_cast<std::size_t>(op)]);
}

}  // namespace tembra::webui::detail::dom
