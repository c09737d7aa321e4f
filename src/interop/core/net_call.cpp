#include "net_call.h"

#include "fork_guard.h"
#include "forked_runtime_error.h"
#include "platform.h"

// Three bounds hold nested calls into .NET (a Python callback of .NET calling
// the module again) on a thread; each level of re-entry stacks a Python
// frame, the module's call path, the managed bridge frames and the callback
// that runs the Python code on the thread's C stack.
//
// The stack the thread really has. A call made inside another is refused
// while less than kNetCallStackReserve is left between the check's frame and
// the end of the thread's stack, which the system reports (read once per
// thread, by its first nested call; a call that is not nested never reads
// it). The reserve is what the refused level and the levels unwinding above
// it need once the call is refused: raising, formatting the Python error for
// .NET (format_exception), .NET throwing and catching its exception, the
// Python handlers above; and one level more, since the level that passed its
// check last may end up to a level lower. Measured with bench/nesting_stack.py
// (stack pointers of every level, and a pattern painted over the unused
// stack), from a fresh process each time, on every interpreter from 3.6 to
// 3.13, on the debug interpreter and under the sanitizers, through every
// route by which .NET runs Python code that re-enters: a sequence's
// `__len__` and items, a stream's `readinto` (opening a workbook on it),
// `write` (saving into it) and `seek` (through the stream adapter, two
// callbacks a level):
//
//                      a level            the unwind     with a level
//   release builds     1.5 to 4.6 KB      20 to 26 KB    31.5 KB at most
//   debug interpreter  1.6 to 5.0 KB      20 to 26 KB    30.3 KB
//   sanitizers         2.4 to 5.7 KB      24 to 29 KB    33.1 KB
//
// 64 KB keeps about twice the most measured; a 256 KB thread still nests
// 89 to 128 levels through `__len__` and 45 to 53 through `readinto`, by
// interpreter version. Where the system does not tell the bounds, the count
// below is the bound.
//
// A count, kMaxNetCallDepth, whatever the recursion limit: 400 levels, where
// the stack bound ends nothing on the default stacks (8 MB here) of the main
// thread and of a `threading` thread. Re-entrant calls in real use nest a few
// levels deep.
//
// 3.12 and 3.13 count C recursion against a fixed budget of the thread
// (see python_compat.h), which the recursion limit does not raise: a call
// made inside another is refused while less than kNetCallCRecursionReserve
// of it is left. A level of re-entry takes 4 units of it (the call's own
// Py_EnterRecursiveCall, the Python method called from C, the eval loop
// entered for it and the call it makes back into the module), so 3.12's
// 1500 allow 325 levels; 3.13's 10000 leave the count in force. The reserve
// is what the innermost level and the levels that unwind need of the budget
// once the call is refused. Without it the nesting would end wherever the
// budget ran out, in the interpreter's own RecursionError of some Python
// frame, and a call made there could still reach .NET.
__thread int t_net_call_depth __attribute__((tls_model("initial-exec"))) = 0;
__thread std::uintptr_t t_net_call_stack_low __attribute__((tls_model("initial-exec"))) = 0;

namespace {

// What must be left of the thread's stack, below the frame of the check, for
// a call into .NET made inside another to be made.
constexpr std::uintptr_t kNetCallStackReserve = 64 * 1024;

// This thread's stack low, read from the system once.
[[gnu::cold, gnu::noinline]] std::uintptr_t read_thread_stack_low() {
  const std::uintptr_t low = platform::thread_stack_low();
  t_net_call_stack_low = low ? low : kThreadStackUnknown;
  return t_net_call_stack_low;
}

}  // namespace

bool NetCallDepth::nested_call_lacks_room() {
  std::uintptr_t low = t_net_call_stack_low;
  if (low == 0) low = read_thread_stack_low();
  // A frame below the stack's low end (a stack of the program's own) wraps to
  // a large distance, as one above its top is: only the thread's own stack is
  // measured.
  const std::uintptr_t left = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) - low;
  return t_net_call_depth >= kMaxNetCallDepth || left < kNetCallStackReserve ||
         c_recursion_budget_left() < kNetCallCRecursionReserve;
}

bool NetCallDepth::refuse() {
  if (clr_host::in_forked_child()) {
    raise_forked_runtime_error();
  } else {
    PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded while calling into .NET");
  }
  return false;
}
