// The runtime after fork(): CoreCLR does not survive it. Its threads are not
// in the child, and its executable memory (mapped twice for W^X) is shared
// with the parent, so a child that enters the runtime can corrupt the
// parent's. Once the runtime is started, every child of a fork marks itself
// here; from then on the module enters .NET no more in that process, and the
// child's exit skips the runtime's teardown, which waits for threads the child
// does not have.
#pragma once

namespace clr_host {

// The text of the error a call raises in such a child.
extern const char kForkedRuntimeMessage[];

namespace detail {
extern bool g_forked_child;
}  // namespace detail

// True in a child of a fork made after the runtime was started. A plain
// load: it sits on the path of every call into .NET.
inline bool in_forked_child() { return detail::g_forked_child; }

// Notes how signals are handled before the runtime starts (and installs its
// own handlers), so that a forked child can be given that handling back.
void note_signals_before_runtime();

// Watches forks from now on; the first call installs the watch, later ones
// do nothing.
void watch_forks();

}  // namespace clr_host
