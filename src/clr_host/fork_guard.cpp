#include "fork_guard.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The signal dispositions before the runtime started, and which signals the
// runtime's code handles at the moment of a fork. The runtime's handlers pass
// a signal on to its own threads through pipes the child shares with the
// parent: a SIGTERM that ends a child (as a process pool ends its workers)
// would reach the parent's runtime and end the parent.
struct sigaction g_before_runtime[NSIG];
bool g_noted_before_runtime = false;
bool g_runtime_handles[NSIG];

void* handler_of(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(action.sa_sigaction)
                                        : reinterpret_cast<void*>(action.sa_handler);
}

bool in_runtime_code(void* address) {
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fname) return false;
  const char* name = std::strrchr(info.dli_fname, '/');
  name = name ? name + 1 : info.dli_fname;
  return std::strstr(name, "coreclr") || std::strstr(name, "System.Native");
}

// In the parent, just before the fork: the loader may be asked here, which
// the child cannot safely do.
void note_runtime_handlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    g_runtime_handles[sig] = false;
    struct sigaction now;
    if (!g_noted_before_runtime || sigaction(sig, nullptr, &now) != 0) continue;
    void* handler = handler_of(now);
    if (handler == reinterpret_cast<void*>(SIG_DFL) || handler == reinterpret_cast<void*>(SIG_IGN)) continue;
    g_runtime_handles[sig] = in_runtime_code(handler);
  }
}

void mark_forked_child() {
  detail::g_forked_child = true;
  // The child's signals are handled as they were before the runtime came.
  for (int sig = 1; sig < NSIG; ++sig)
    if (g_runtime_handles[sig]) sigaction(sig, &g_before_runtime[sig], nullptr);
  on_exit(exit_without_runtime_teardown, nullptr);
}

}  // namespace

void note_signals_before_runtime() {
  if (g_noted_before_runtime) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    g_before_runtime[sig] = {};
    g_before_runtime[sig].sa_handler = SIG_DFL;
    sigaction(sig, nullptr, &g_before_runtime[sig]);
  }
  g_noted_before_runtime = true;
}

void watch_forks() {
  static const bool installed = pthread_atfork(note_runtime_handlers, nullptr, mark_forked_child) == 0;
  (void)installed;
}

}  // namespace clr_host
