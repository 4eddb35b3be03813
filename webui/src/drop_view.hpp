#pragma once

#include <vector>

#include "tembra/webui/node_handle.hpp"
#include "tembra/webui/reactive.hpp"

namespace tembra::webui::detail {

// Takes a view's nodes out of the document, then disposes their owner: listeners on those nodes
// then go with them instead of being taken off one by one.
void drop_view(Root& owner, const std::vector<NodeHandle>& nodes);

}  // namespace tembra::webui::detail
