// Groups 0 to 3 of the static callback table: value readers, value builders,
// buffers and the wrap-by-type-key slot.
#include "date_decimal_guid.h"
#include "result_conversion.h"
#include "static_callbacks.h"
#include "value_callbacks.h"

namespace {

const ValueReaderCallbacks kValueReaders = {
    read_str_view, read_truth, read_integer,  read_double,   read_decimal, read_decimal_tuple,
    read_datetime, read_date,  read_time,     read_timespan, read_guid,
};

const ValueBuilderCallbacks kValueBuilders = {
    wrap_handle_by_type_key,
    build_bool,
    build_int32,
    build_uint32,
    build_int64,
    build_uint64,
    build_double,
    build_py_decimal,
    build_py_datetime,
    build_py_datetime_offset,
    build_py_timedelta,
    build_py_timezone,
    build_py_guid_callback,
    build_py_char_callback,
};

const BufferCallbacks kBuffers = {buffer_record_size, buffer_record_init, buffer_acquire, buffer_release};

const WrapCallbacks kWraps = {wrap_handle_by_type_key_status};

}  // namespace

const ValueReaderCallbacks* get_value_reader_callbacks() { return &kValueReaders; }
const ValueBuilderCallbacks* get_value_builder_callbacks() { return &kValueBuilders; }
const BufferCallbacks* get_buffer_callbacks() { return &kBuffers; }
const WrapCallbacks* get_wrap_callbacks() { return &kWraps; }
