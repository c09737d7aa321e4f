#include "fork_guard.h"

#include <pthread.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace clr_host {

const char kForkedRuntimeMessage[] =
    "the .NET runtime cannot be used after fork(): it was started in the parent process and does not survive "
    "into a forked child; start child processes with the 'spawn' start method of multiprocessing";

namespace detail {
// Written only in the child's fork hook, while the child has one thread.
bool g_forked_child = false;
}  // namespace detail

namespace {

// The child's exit. Registered in the child, after every exit handler of
// the parent, so it runs before them: it flushes the C streams and ends the
// process with its status. What it skips belongs to the parent's runtime:
// the runtime's shutdown (asked for by the host's static destructor), which
// waits for runtime threads that only the parent has, and the runtime's own
// static destructors.
void exit_without_runtime_teardown(int status, void*) {
  std::fflush(nullptr);
  _exit(status);
}

void mark_forked_child() {
  detail::g_forked_child = true;
  on_exit(exit_without_runtime_teardown, nullptr);
}

}  // namespace

void watch_forks() {
  static const bool installed = pthread_atfork(nullptr, nullptr, mark_forked_child) == 0;
  (void)installed;
}

}  // namespace clr_host
