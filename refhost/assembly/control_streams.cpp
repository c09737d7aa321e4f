// Test controls of streams: memory streams made and inspected from Python, and
// .NET driving a Python file object through the module's stream callbacks the
// way a .NET library method that takes a Stream does (write it, read it back,
// copy to and from a memory stream, seek, measure, flush, close, ask what it
// can do).
//
// The Python file object is passed as a borrowed object pointer; every export
// that reaches Python must be called with the interpreter lock held (ctypes
// PyDLL). The driving exports journal themselves as members of the .NET
// adapter class below; a Python error met on the way becomes the .NET
// exception thrown on that call, as in every other member of the assembly.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bridge.h"
#include "model.h"
#include "py_callbacks.h"
#include "siapi_stream.h"
#include "variant.h"

#define REFHOST_EXPORT extern "C" __attribute__((visibility("default")))

namespace refhost {
namespace {

// The .NET Stream that stands for a Python file object.
constexpr const char* kAdapter = "Varnox.Bindrel.Interop.PythonStream";

using PyObj = py::Object;
using py::StreamCallbacks;

const StreamCallbacks* stream_callbacks() {
  const py::StaticCallbacks* table = py::static_callbacks();
  return table ? table->streams : nullptr;
}

// The callbacks, or null after throwing on the call.
const StreamCallbacks* callbacks_for(Call& call) {
  const StreamCallbacks* callbacks = stream_callbacks();
  if (!callbacks) call.raise("System.InvalidOperationException", "The stream callbacks are not set.");
  return callbacks;
}

// After every callback: a pending Python error is thrown on the call. True
// when the call may go on.
bool went_well(Call& call) { return !rethrow_python_error(call); }

bool invalid_count(Call& call, int64_t count, int64_t requested) {
  if (count >= 0 && count <= requested) return false;
  call.raise("System.IO.IOException", "The Python stream reported " + std::to_string(count) +
                                          " bytes for a transfer of " + std::to_string(requested) + ".");
  return true;
}

int32_t chunk_of(int32_t chunk) { return chunk > 0 ? chunk : 81920; }

// Writes all bytes in chunks, going on after a partial write as Stream.Write
// must; -1 after throwing.
int64_t write_all(Call& call, const StreamCallbacks& cb, PyObj stream, const uint8_t* data, int64_t length,
                  int32_t chunk) {
  int64_t done = 0;
  do {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(length - done, chunk));
    int32_t written = cb.write(stream, data + done, n);
    if (!went_well(call) || invalid_count(call, written, n)) return -1;
    if (written == 0 && n > 0) {
      call.raise("System.IO.IOException", "The Python stream accepted no bytes.");
      return -1;
    }
    done += written;
  } while (done < length);
  return done;
}

// Reads until the end of the data or until `capacity` bytes; -1 after throwing.
int64_t read_all(Call& call, const StreamCallbacks& cb, PyObj stream, uint8_t* out, int64_t capacity,
                 int32_t chunk) {
  int64_t done = 0;
  while (done < capacity) {
    int32_t n = static_cast<int32_t>(std::min<int64_t>(capacity - done, chunk));
    int32_t got = cb.readinto(stream, out + done, n);
    if (!went_well(call) || invalid_count(call, got, n)) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

MemoryStreamState* memory_stream(Call& call, uint64_t h, ObjectPtr* keep) {
  *keep = call.object(h);
  if (!*keep) return nullptr;
  MemoryStreamState* state = memory_stream_state(**keep);
  if (!state) call.raise("System.InvalidCastException", "The object is not a memory stream.");
  return state;
}

// A member of the adapter with its callback and how .NET reads the result.
enum class Op { kCanRead, kCanWrite, kCanSeek, kPosition, kLength, kSeek, kSetLength, kFlush, kClose, kReadByte, kWriteByte };

struct OpName {
  const char* name;
  Op op;
};

const OpName kOps[] = {
    {"CanRead", Op::kCanRead},     {"CanWrite", Op::kCanWrite},   {"CanSeek", Op::kCanSeek},
    {"Position", Op::kPosition},   {"Length", Op::kLength},       {"Seek", Op::kSeek},
    {"SetLength", Op::kSetLength}, {"Flush", Op::kFlush},         {"Close", Op::kClose},
    {"ReadByte", Op::kReadByte},   {"WriteByte", Op::kWriteByte},
};

int64_t run_op(Call& call, const StreamCallbacks& cb, PyObj stream, Op op, int64_t a, int64_t b) {
  int64_t result = 0;
  switch (op) {
    case Op::kCanRead: result = cb.readable(stream); break;
    case Op::kCanWrite: result = cb.writable(stream); break;
    case Op::kCanSeek: result = cb.seekable(stream); break;
    case Op::kPosition: result = cb.tell(stream); break;
    case Op::kLength: result = cb.length(stream); break;
    case Op::kSeek: result = cb.seek(stream, a, static_cast<int32_t>(b)); break;
    case Op::kSetLength: result = cb.set_length(stream, a); break;
    case Op::kFlush: result = cb.flush(stream); break;
    case Op::kClose: cb.close(stream); break;
    case Op::kReadByte: result = cb.read_byte(stream); break;
    case Op::kWriteByte: result = cb.write_byte(stream, static_cast<int32_t>(a)); break;
  }
  if (!went_well(call)) return -1;
  if (op == Op::kLength && result == -3) {
    call.raise("System.ObjectDisposedException", "Cannot access a closed Stream.");
    return -1;
  }
  if (op == Op::kLength && result == -2) {
    call.raise("System.NotSupportedException", "Stream does not support seeking.");
    return -1;
  }
  return result;
}

thread_local std::string described;

}  // namespace
}  // namespace refhost

using namespace refhost;

// A new handle to a memory stream holding a copy of the bytes; `flags` are
// MemoryStreamFlags, `max_read` (0: none) caps the bytes of one Read.
REFHOST_EXPORT uint64_t refhost_memory_stream_new(const uint8_t* data, int64_t length, int32_t flags,
                                                  int32_t max_read) {
  return HandleTable::instance().add(make_memory_stream(data, length, flags, max_read));
}

// The stream's length, with up to `capacity` of its bytes copied out; -1 when
// the handle is not a live memory stream.
REFHOST_EXPORT int64_t refhost_memory_stream_contents(uint64_t h, uint8_t* out, int64_t capacity) {
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return -1;
  MemoryStreamState* state = memory_stream_state(*obj);
  if (!state) return -1;
  std::lock_guard<std::recursive_mutex> lock(state->mutex);
  int64_t size = static_cast<int64_t>(state->data.size());
  if (out && capacity > 0) std::memcpy(out, state->data.data(), static_cast<size_t>(std::min(size, capacity)));
  return size;
}

// The position, or -1 when the handle is not a live memory stream.
REFHOST_EXPORT int64_t refhost_memory_stream_position(uint64_t h) {
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return -1;
  MemoryStreamState* state = memory_stream_state(*obj);
  if (!state) return -1;
  std::lock_guard<std::recursive_mutex> lock(state->mutex);
  return state->position;
}

// 1 closed (or disposed), 0 open, -1 when the handle is not a live memory stream.
REFHOST_EXPORT int32_t refhost_memory_stream_closed(uint64_t h) {
  ObjectPtr obj;
  if (HandleTable::instance().find(h, &obj) != HandleStatus::kLive) return -1;
  MemoryStreamState* state = memory_stream_state(*obj);
  if (!state) return -1;
  std::lock_guard<std::recursive_mutex> lock(state->mutex);
  return state->closed || obj->disposed ? 1 : 0;
}

// One stream callback as it stands, for tests of its exact result: slot 0
// write (buffer, count a), 1 write_byte (a), 2 readinto (buffer, count a),
// 3 read_byte, 4 seek (a, origin b), 5 set_length (a), 6 flush, 7 close (with
// a non-zero a: after throwing a .NET exception, which then stays pending),
// 8 readable, 9 writable, 10 seekable, 11 tell, 12 length. The result goes to
// *out_result (INT64_MIN for an unknown slot or before the callbacks were
// handed over) and is also returned; a Python error stays pending.
REFHOST_EXPORT int64_t refhost_stream_callback(void* stream, int32_t slot, uint8_t* buffer, int64_t a, int64_t b,
                                               int64_t* out_result) {
  const StreamCallbacks* cb = stream_callbacks();
  int64_t result = INT64_MIN;
  if (cb) {
    int32_t count = static_cast<int32_t>(a);
    switch (slot) {
      case 0: result = cb->write(stream, buffer, count); break;
      case 1: result = cb->write_byte(stream, count); break;
      case 2: result = cb->readinto(stream, buffer, count); break;
      case 3: result = cb->read_byte(stream); break;
      case 4: result = cb->seek(stream, a, static_cast<int32_t>(b)); break;
      case 5: result = cb->set_length(stream, a); break;
      case 6: result = cb->flush(stream); break;
      case 7:
        if (a) {
          // As .NET closes a stream in a finally block while an exception
          // is on its way out.
          Call call(kAdapter, "Dispose", {});
          call.raise("System.InvalidOperationException", "The operation failed before the stream was closed.");
        }
        cb->close(stream);
        result = 0;
        break;
      case 8: result = cb->readable(stream); break;
      case 9: result = cb->writable(stream); break;
      case 10: result = cb->seekable(stream); break;
      case 11: result = cb->tell(stream); break;
      case 12: result = cb->length(stream); break;
      default: break;
    }
  }
  if (out_result) *out_result = result;
  return result;
}

// Stream.Write of `length` bytes into the Python stream, `chunk` bytes (0: the
// .NET default) per callback; the count written, or -1 after throwing.
REFHOST_EXPORT int64_t refhost_pystream_write(void* stream, const uint8_t* data, int64_t length, int32_t chunk) {
  Call call(kAdapter, "Write", {arg_int("count", length), arg_int("chunk", chunk)});
  if (call.scripted()) return -1;
  const StreamCallbacks* cb = callbacks_for(call);
  if (!cb || call.null_argument(data, "buffer")) return -1;
  return write_all(call, *cb, stream, data, length, chunk_of(chunk));
}

// Reads the Python stream to its end (or `capacity` bytes) into `out`; the
// count read, or -1 after throwing.
REFHOST_EXPORT int64_t refhost_pystream_read(void* stream, uint8_t* out, int64_t capacity, int32_t chunk) {
  Call call(kAdapter, "Read", {arg_int("capacity", capacity), arg_int("chunk", chunk)});
  if (call.scripted()) return -1;
  const StreamCallbacks* cb = callbacks_for(call);
  if (!cb || call.null_argument(out, "buffer")) return -1;
  return read_all(call, *cb, stream, out, capacity, chunk_of(chunk));
}

// memory_stream.CopyTo(python_stream): the bytes from the memory stream's
// position to its end; the count copied, or -1 after throwing.
REFHOST_EXPORT int64_t refhost_pystream_copy_from_memory(uint64_t memory_h, void* stream, int32_t chunk) {
  Call call(kAdapter, "CopyFrom", {arg_handle("source", memory_h), arg_int("chunk", chunk)});
  if (call.scripted()) return -1;
  const StreamCallbacks* cb = callbacks_for(call);
  ObjectPtr keep;
  MemoryStreamState* source = cb ? memory_stream(call, memory_h, &keep) : nullptr;
  if (!source) return -1;
  std::vector<uint8_t> bytes;
  {
    std::lock_guard<std::recursive_mutex> lock(source->mutex);
    int64_t size = static_cast<int64_t>(source->data.size());
    if (source->position < size) bytes.assign(source->data.begin() + source->position, source->data.end());
    source->position = std::max(source->position, size);
  }
  return write_all(call, *cb, stream, bytes.data(), static_cast<int64_t>(bytes.size()), chunk_of(chunk));
}

// python_stream.CopyTo(memory_stream): the Python stream to its end, written
// at the memory stream's position; the count copied, or -1 after throwing.
REFHOST_EXPORT int64_t refhost_pystream_copy_to_memory(void* stream, uint64_t memory_h, int32_t chunk) {
  Call call(kAdapter, "CopyTo", {arg_handle("destination", memory_h), arg_int("chunk", chunk)});
  if (call.scripted()) return -1;
  const StreamCallbacks* cb = callbacks_for(call);
  ObjectPtr keep;
  MemoryStreamState* target = cb ? memory_stream(call, memory_h, &keep) : nullptr;
  if (!target) return -1;
  std::vector<uint8_t> buffer(static_cast<size_t>(chunk_of(chunk)));
  int64_t total = 0;
  for (;;) {
    int32_t got = cb->readinto(stream, buffer.data(), static_cast<int32_t>(buffer.size()));
    if (!went_well(call) || invalid_count(call, got, static_cast<int64_t>(buffer.size()))) return -1;
    if (got == 0) return total;
    std::lock_guard<std::recursive_mutex> lock(target->mutex);
    size_t end = static_cast<size_t>(target->position) + static_cast<size_t>(got);
    if (end > target->data.size()) target->data.resize(end);
    std::memcpy(target->data.data() + target->position, buffer.data(), static_cast<size_t>(got));
    target->position = static_cast<int64_t>(end);
    total += got;
  }
}

// One member of the adapter by name: CanRead, CanWrite, CanSeek (0 or 1),
// Position, Length (ObjectDisposedException for a closed stream,
// NotSupportedException for one that cannot seek), Seek (offset a, origin b),
// SetLength (a), Flush, Close, ReadByte (-1 at the end), WriteByte (a). The
// result as .NET sees it, or -1 after throwing.
REFHOST_EXPORT int64_t refhost_pystream_op(void* stream, const char* member, int64_t a, int64_t b) {
  const OpName* found = nullptr;
  for (const OpName& entry : kOps) {
    if (member && std::strcmp(entry.name, member) == 0) found = &entry;
  }
  Call call(kAdapter, found ? found->name : "Unknown", {arg_int("a", a), arg_int("b", b)});
  if (call.scripted()) return -1;
  if (!found) {
    call.raise("System.MissingMethodException", std::string("No member '") + (member ? member : "") + "'.");
    return -1;
  }
  const StreamCallbacks* cb = callbacks_for(call);
  if (!cb) return -1;
  return run_op(call, *cb, stream, found->op, a, b);
}

// What .NET sees of the Python stream, as "CanRead=1 CanWrite=0 CanSeek=1
// Position=3 Length=10" (position and length only when it can seek); null
// after throwing. Valid until the next call on this thread.
REFHOST_EXPORT const char* refhost_pystream_describe(void* stream) {
  Call call(kAdapter, "Describe", {});
  if (call.scripted()) return nullptr;
  const StreamCallbacks* cb = callbacks_for(call);
  if (!cb) return nullptr;
  const OpName shown[] = {{"CanRead", Op::kCanRead}, {"CanWrite", Op::kCanWrite}, {"CanSeek", Op::kCanSeek},
                          {"Position", Op::kPosition}, {"Length", Op::kLength}};
  std::string text;
  bool can_seek = false;
  for (const OpName& entry : shown) {
    if ((entry.op == Op::kPosition || entry.op == Op::kLength) && !can_seek) break;
    int64_t value = run_op(call, *cb, stream, entry.op, 0, 0);
    if (call.raised()) return nullptr;
    if (entry.op == Op::kCanSeek) can_seek = value == 1;
    text += (text.empty() ? "" : " ") + std::string(entry.name) + "=" + std::to_string(value);
  }
  described = text;
  return described.c_str();
}
