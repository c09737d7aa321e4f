// The .NET memory stream of the reference host (System.IO.MemoryStream): the
// stream that Varnox.Bindrel.Interop.SiApiStream acts on. Besides an ordinary
// memory stream it can be made non-seekable, read-only or write-only, and can
// be told to hand out at most a few bytes per Read, as network streams do.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "model.h"

namespace refhost {

constexpr const char* kMemoryStreamType = "System.IO.MemoryStream";

// Restrictions of a memory stream (combinable).
enum MemoryStreamFlags : int32_t {
  kStreamNotSeekable = 1,
  kStreamNotReadable = 2,
  kStreamNotWritable = 4,
};

class MemoryStreamState : public ObjectState {
 public:
  MemoryStreamState(std::vector<uint8_t> data, int32_t flags, int32_t max_read);

  std::unique_ptr<ObjectState> clone() const override;
  bool equals(const ObjectState& other) const override { return this == &other; }

  // Guards every field below; members run on any thread.
  mutable std::recursive_mutex mutex;
  std::vector<uint8_t> data;
  int64_t position = 0;
  bool closed = false;
  const bool can_seek, can_read, can_write;
  const int32_t max_read;  // 0: no limit per Read
};

// A new memory stream object holding a copy of the bytes.
ObjectPtr make_memory_stream(const uint8_t* data, int64_t length, int32_t flags, int32_t max_read);
// The state of a memory stream object; null for any other object.
MemoryStreamState* memory_stream_state(const Object& object);

}  // namespace refhost
