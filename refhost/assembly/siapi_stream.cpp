// Varnox.Bindrel.Interop.SiApiStream: a .NET stream driven by handle, over the
// reference host's memory stream. Each member answers as
// System.IO.MemoryStream does, including its exceptions for a closed
// (or disposed) stream and for the operations a restricted stream lacks.

#include "siapi_stream.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bridge.h"
#include "registry.h"
#include "type_relations.h"

namespace refhost {

MemoryStreamState::MemoryStreamState(std::vector<uint8_t> bytes, int32_t flags, int32_t read_limit)
    : data(std::move(bytes)),
      can_seek(!(flags & kStreamNotSeekable)),
      can_read(!(flags & kStreamNotReadable)),
      can_write(!(flags & kStreamNotWritable)),
      max_read(read_limit > 0 ? read_limit : 0) {}

std::unique_ptr<ObjectState> MemoryStreamState::clone() const {
  std::lock_guard<std::recursive_mutex> lock(mutex);
  int32_t flags = (can_seek ? 0 : kStreamNotSeekable) | (can_read ? 0 : kStreamNotReadable) |
                  (can_write ? 0 : kStreamNotWritable);
  auto copy = std::make_unique<MemoryStreamState>(data, flags, max_read);
  copy->position = position;
  copy->closed = closed;
  return copy;
}

ObjectPtr make_memory_stream(const uint8_t* bytes, int64_t length, int32_t flags, int32_t max_read) {
  std::vector<uint8_t> data;
  if (bytes && length > 0) data.assign(bytes, bytes + length);
  ObjectPtr stream = make_object(kMemoryStreamType, false);
  stream->state = std::make_unique<MemoryStreamState>(std::move(data), flags, max_read);
  return stream;
}

MemoryStreamState* memory_stream_state(const Object& object) {
  return dynamic_cast<MemoryStreamState*>(object.state.get());
}

namespace {

using StreamClass = siapi::Stream;
constexpr const char* kClass = StreamClass::kClass;

const TypeDeclaration kStreamType{"System.IO.Stream", {"System.IDisposable"}};
const TypeDeclaration kMemoryStreamDeclaration{kMemoryStreamType, {"System.IO.Stream", "System.IDisposable"}};

// The open stream behind a handle, locked; empty after throwing.
class OpenStream {
 public:
  OpenStream(Call& call, uint64_t h) {
    ObjectPtr obj = call.object(h);
    if (!obj) return;
    MemoryStreamState* state = memory_stream_state(*obj);
    if (!state) {
      call.raise("System.InvalidCastException", std::string("Unable to cast object of type '") + obj->type_name +
                                                    "' to type 'System.IO.Stream'.");
      return;
    }
    lock_ = std::unique_lock<std::recursive_mutex>(state->mutex);
    if (state->closed || obj->disposed) {
      lock_.unlock();
      call.raise("System.ObjectDisposedException", "Cannot access a closed Stream.");
      return;
    }
    object_ = std::move(obj);
    state_ = state;
  }
  explicit operator bool() const { return state_ != nullptr; }
  MemoryStreamState* operator->() const { return state_; }

 private:
  ObjectPtr object_;
  MemoryStreamState* state_ = nullptr;
  std::unique_lock<std::recursive_mutex> lock_;
};

bool require(Call& call, bool capable, const char* what) {
  if (capable) return true;
  call.raise("System.NotSupportedException", std::string("Stream does not support ") + what + ".");
  return false;
}

// CanRead, CanSeek, CanWrite: false once the stream is closed.
uint8_t can(const char* member, uint64_t h, const bool MemoryStreamState::*flag) {
  Call call(kClass, member, {arg_handle("h", h)});
  if (call.scripted()) return 0;
  ObjectPtr obj = call.object(h);
  if (!obj) return 0;
  MemoryStreamState* state = memory_stream_state(*obj);
  if (!state) return 0;
  std::lock_guard<std::recursive_mutex> lock(state->mutex);
  return !state->closed && !obj->disposed && state->*flag ? 1 : 0;
}

uint8_t CanRead(uint64_t h) { return can("CanRead", h, &MemoryStreamState::can_read); }
uint8_t CanSeek(uint64_t h) { return can("CanSeek", h, &MemoryStreamState::can_seek); }
uint8_t CanWrite(uint64_t h) { return can("CanWrite", h, &MemoryStreamState::can_write); }

int64_t Length(uint64_t h) {
  Call call(kClass, "Length", {arg_handle("h", h)});
  if (call.scripted()) return 0;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_seek, "seeking")) return 0;
  return static_cast<int64_t>(stream->data.size());
}

int64_t Position(uint64_t h) {
  Call call(kClass, "Position", {arg_handle("h", h)});
  if (call.scripted()) return 0;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_seek, "seeking")) return 0;
  return stream->position;
}

void Close(uint64_t h) {
  Call call(kClass, "Close", {arg_handle("h", h)});
  if (call.scripted()) return;
  ObjectPtr obj = call.object(h);
  if (!obj) return;
  if (MemoryStreamState* state = memory_stream_state(*obj)) {
    std::lock_guard<std::recursive_mutex> lock(state->mutex);
    state->closed = true;
  }
}

// A memory stream has nothing to flush, open or closed.
void Flush(uint64_t h) {
  Call call(kClass, "Flush", {arg_handle("h", h)});
  if (call.scripted()) return;
  call.object(h);
}

// An empty span may come without memory; a non-empty one may not.
bool check_range(Call& call, const void* buffer, int32_t count) {
  if (count < 0) {
    call.raise("System.ArgumentOutOfRangeException", "Non-negative number required. (Parameter 'count')");
    return false;
  }
  return count == 0 || !call.null_argument(buffer, "buffer");
}

int32_t Read(uint64_t h, uint8_t* buffer, int32_t count) {
  Call call(kClass, "Read", {arg_handle("h", h), arg_pointer("buffer", buffer), arg_int("count", count)});
  if (call.scripted()) return 0;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_read, "reading") || !check_range(call, buffer, count)) return 0;
  int64_t size = static_cast<int64_t>(stream->data.size());
  int64_t available = std::max<int64_t>(0, size - stream->position);
  int64_t n = std::min<int64_t>(available, count);
  if (stream->max_read > 0) n = std::min<int64_t>(n, stream->max_read);
  if (n > 0) std::memcpy(buffer, stream->data.data() + stream->position, static_cast<size_t>(n));
  stream->position += n;
  return static_cast<int32_t>(n);
}

int64_t Seek(uint64_t h, int64_t offset, int32_t origin) {
  Call call(kClass, "Seek", {arg_handle("h", h), arg_int("offset", offset), arg_int("origin", origin)});
  if (call.scripted()) return 0;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_seek, "seeking")) return 0;
  int64_t base;
  switch (origin) {
    case 0: base = 0; break;
    case 1: base = stream->position; break;
    case 2: base = static_cast<int64_t>(stream->data.size()); break;
    default:
      call.raise("System.ArgumentException", "Invalid seek origin. (Parameter 'loc')");
      return 0;
  }
  int64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target > INT32_MAX) {
    call.raise("System.ArgumentOutOfRangeException",
               "Stream length must be non-negative and less than 2^31 - 1 - origin. (Parameter 'offset')");
    return 0;
  }
  if (target < 0) {
    call.raise("System.IO.IOException", "An attempt was made to move the position before the beginning of the stream.");
    return 0;
  }
  stream->position = target;
  return target;
}

int64_t SetLength(uint64_t h, uint8_t use_position, int64_t length) {
  Call call(kClass, "SetLength",
            {arg_handle("h", h), arg_int("use_position", use_position), arg_int("length", length)});
  if (call.scripted()) return 0;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_seek, "seeking") || !require(call, stream->can_write, "writing")) {
    return 0;
  }
  if (use_position) length = stream->position;
  if (length < 0 || length > INT32_MAX) {
    call.raise("System.ArgumentOutOfRangeException",
               "Stream length must be non-negative and less than 2^31 - 1 - origin. (Parameter 'value')");
    return 0;
  }
  stream->data.resize(static_cast<size_t>(length));
  stream->position = std::min(stream->position, length);
  return length;
}

void Write(uint64_t h, const uint8_t* data, int32_t count) {
  Call call(kClass, "Write", {arg_handle("h", h), arg_pointer("data", data), arg_int("count", count)});
  if (call.scripted()) return;
  OpenStream stream(call, h);
  if (!stream || !require(call, stream->can_write, "writing") || !check_range(call, data, count)) return;
  int64_t end = stream->position + count;
  if (end > INT32_MAX) {
    call.raise("System.IO.IOException", "Stream was too long.");
    return;
  }
  if (static_cast<size_t>(end) > stream->data.size()) stream->data.resize(static_cast<size_t>(end));
  if (count > 0) std::memcpy(stream->data.data() + stream->position, data, static_cast<size_t>(count));
  stream->position = end;
}

const ClassRegistration kRegistration{
    kClass,
    {
        {"CanRead", entry_point(&CanRead)},
        {"CanSeek", entry_point(&CanSeek)},
        {"CanWrite", entry_point(&CanWrite)},
        {"Length", entry_point(&Length)},
        {"Position", entry_point(&Position)},
        {"Close", entry_point(&Close)},
        {"Flush", entry_point(&Flush)},
        {"Read", entry_point(&Read)},
        {"Seek", entry_point(&Seek)},
        {"SetLength", entry_point(&SetLength)},
        {"Write", entry_point(&Write)},
        VARNOX_REFHOST_BTP_CLASS_MEMBERS(StreamClass),
    }};

}  // namespace
}  // namespace refhost
