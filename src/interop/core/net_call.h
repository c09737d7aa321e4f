// Calls from Python into .NET, counted as C recursion.
//
// While a call into .NET is in progress, .NET may call Python back (an element
// reader, `__len__`, a stream method), and that Python code may call the
// module again, which calls .NET again. Each such level stacks a Python frame,
// the module's call path, the managed bridge frames and the callback on the
// C stack of the calling thread, and nothing else bounds how deep this goes.
// So every call into .NET is entered as C recursion, bounded by the
// interpreter's recursion limit (Py_EnterRecursiveCall), by a fixed number of
// nested calls per thread, which holds whatever that limit is set to, and by
// the stack the thread really has: a call made inside another is refused
// while less than a reserve of the thread's stack is left (the interpreter
// does not measure the C stack before 3.14, so a limit set high, or a thread
// with a small stack, would let the other bounds run past the end of the
// stack). Past any bound the call is not made and RecursionError "maximum
// recursion depth exceeded while calling into .NET" is raised instead: the
// caller sees it exactly as it sees a .NET exception, a pending error after
// the call, and releases what it holds.
//
// Every delegate table of the module holds NetDelegate members (the interop
// classes' tables) or hands them out (TypeDelegateTable::slot), so each call
// of a bridge member passes here; the few host calls that are plain adapter
// functions go through net_call.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "fork_guard.h"
#include "python_compat.h"

// The bound on nested calls into .NET per thread (see net_call.cpp).
constexpr int kMaxNetCallDepth = 400;

// What must be left of the thread's C recursion budget, on the builds that
// keep one, for a call into .NET to be made (see net_call.cpp).
constexpr int kNetCallCRecursionReserve = 200;

// The calls into .NET in progress on this thread. Four bytes of the static
// TLS block, which the loader keeps spare room for in objects loaded later.
extern __thread int t_net_call_depth __attribute__((tls_model("initial-exec")));

// The lowest address of this thread's stack, read from the system by the
// thread's first nested call into .NET: 0 until then, kThreadStackUnknown
// where the system does not tell. Eight more bytes of the static TLS block.
extern __thread std::uintptr_t t_net_call_stack_low __attribute__((tls_model("initial-exec")));

// A stack low of 1 leaves every frame far above the reserve: where the bounds
// are unknown, the count of nested calls stays the bound.
constexpr std::uintptr_t kThreadStackUnknown = 1;

// One call into .NET in progress on this thread, for the lifetime of the
// object; when entering is refused, RecursionError is pending and nothing is
// counted.
class NetCallDepth {
 public:
  NetCallDepth() : entered_(enter()) {}
  ~NetCallDepth() {
    if (entered_) leave();
  }
  NetCallDepth(const NetCallDepth&) = delete;
  NetCallDepth& operator=(const NetCallDepth&) = delete;

  // False when the call must not be made.
  bool entered() const { return entered_; }

 private:
  // The checks of the common case inline: one flag and one counter, the
  // counter in the static TLS block (initial-exec: a fixed offset from the
  // thread pointer, no __tls_get_addr call on the path of every call). A
  // refusal is raised out of line. The count, the stack left and the C
  // recursion budget are weighed only for a call made from inside another (a
  // Python callback of .NET calling back in), the nesting they are kept for,
  // out of line; a call that is not nested leaves C recursion to
  // Py_EnterRecursiveCall, with no thread state lookup and no system call on
  // its path.
  static bool enter() {
    if (clr_host::in_forked_child() || (t_net_call_depth != 0 && nested_call_lacks_room())) {
      return refuse();
    }
    if (Py_EnterRecursiveCall(" while calling into .NET")) return false;
    ++t_net_call_depth;
    return true;
  }
  static void leave() {
    --t_net_call_depth;
    Py_LeaveRecursiveCall();
  }
  // Whether a nested call would pass the count, or find less than the
  // reserve of the thread's stack or of its C recursion budget left.
  [[gnu::noinline]] static bool nested_call_lacks_room();
  // Raises why the call may not be made; false.
  [[gnu::cold, gnu::noinline]] static bool refuse();

  const bool entered_;
};

// What a call that was not made returns: the failure value of the delegate
// protocols (-1 for signed statuses, counts and positions, 0 for handles and
// flags, null for pointers). Every caller tests the pending error first, as
// it does after a .NET exception, so the value only has to mean "failed" to
// the few that look at it before.
template <typename R>
R refused_call_result() {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_pointer_v<R>) {
    return nullptr;
  } else if constexpr (std::is_arithmetic_v<R> && std::is_signed_v<R>) {
    return static_cast<R>(-1);
  } else {
    return R{};
  }
}

// Calls `fn` as one counted call into .NET.
template <typename R, typename... P, typename... A>
R net_call(R (*fn)(P...), A&&... args) {
  NetCallDepth call;
  if (!call.entered()) return refused_call_result<R>();
  return fn(std::forward<A>(args)...);
}

// A bound bridge member: a function pointer that .NET's delegate creation
// fills in, called through net_call.
template <typename Fn>
class NetDelegate;

template <typename R, typename... P>
class NetDelegate<R (*)(P...)> {
 public:
  using Pointer = R (*)(P...);

  constexpr NetDelegate() = default;
  constexpr NetDelegate(std::nullptr_t) {}
  constexpr explicit NetDelegate(Pointer fn) : fn_(fn) {}

  explicit operator bool() const { return fn_ != nullptr; }

  R operator()(P... args) const { return net_call(fn_, args...); }

  // The slot delegate creation writes the function pointer into.
  void** slot() { return reinterpret_cast<void**>(&fn_); }

 private:
  Pointer fn_ = nullptr;
};
