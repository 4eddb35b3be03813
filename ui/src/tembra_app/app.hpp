#pragma once

namespace tembra::ui {

// Mounts the application root into the document's body.
void mount_app();

}  // namespace tembra::ui
