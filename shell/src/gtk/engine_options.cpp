#include <glib.h>

#include "tembra/shell/gtk_engine.hpp"

namespace tembra::shell {

void apply_gtk_engine_options() {
    // WebKit's optimizing WebAssembly tier inlines up to about 10 KB of callees into every hot
    // function. When a long period is first shown, the page's row code turns hot all at once and
    // those compiles take seconds of processor time on the compiler threads, which starve the
    // page's own thread where cores are few: without the inlining, 2,000 rows are painted about a
    // fifth sooner and later edits run no slower. Web processes take the options from the
    // environment they start with; a value the user chose stays.
    g_setenv("JSC_useOMGInlining", "false", FALSE);
}

}  // namespace tembra::shell
