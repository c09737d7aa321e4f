#include "net_call.h"

#include "fork_guard.h"
#include "forked_runtime_error.h"

// The bound on nested calls into .NET per thread (kMaxNetCallDepth), from
// the C stack one level of re-entry costs: a Python frame, the module's call
// path, the managed bridge frames and the callback that runs the Python code.
// Measured on the real runtime (a Python `__len__` or element reader calling
// a member that reads a Python sequence, which calls it again), a level costs
// about 1.6 KB on the release build and on the debug interpreter and 2.3 KB
// under the sanitizers; through a ctypes-driven stream callback about 5 KB.
// The smallest stack such calls may run on is 2 MB: the main thread and the
// default `threading` thread on Windows, and a default thread on Linux when
// the stack limit is unlimited (otherwise threads get that limit, usually
// 8 MB). Allowing 4 KB a level and keeping 256 KB for the innermost level's
// own work (raising, formatting the error for .NET, .NET throwing and
// catching it; under 70 KB measured) gives 448 levels: 400 keeps a margin.
// Re-entrant calls in real use nest a few levels deep.
//
// 3.12 and 3.13 count C recursion against a fixed budget of the thread
// instead (see python_compat.h), which the recursion limit does not raise:
// a call made inside another is refused while less than
// kNetCallCRecursionReserve of it is left.
// A level of re-entry takes 4 units of it (the call's own
// Py_EnterRecursiveCall, the Python method called from C, the eval loop
// entered for it and the call it makes back into the module), so 3.12's
// 1500 allow 325 levels; 3.13's 10000 leave the bound above in force. The
// reserve is what the innermost level and the levels that unwind need of
// the budget once the call is refused: raising, formatting the Python error
// for .NET and the except handlers of the Python code above it. Without it
// the nesting would end wherever the budget ran out, in the interpreter's
// own RecursionError of some Python frame, and a call made there could
// still reach .NET.
__thread int t_net_call_depth __attribute__((tls_model("initial-exec"))) = 0;

bool NetCallDepth::refuse() {
  if (clr_host::in_forked_child()) {
    raise_forked_runtime_error();
  } else {
    PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded while calling into .NET");
  }
  return false;
}
