// The member of a value .NET hands back (enum_from_int): the class's own
// member, and the class's ValueError for a value that is none, also for an
// enumeration without members (whose call the interpreters from 3.13 on
// take for the making of a new class).
#include <gtest/gtest.h>

#include "enum_shape.h"
#include "python_values.h"

namespace {

using test_support::eval;
using test_support::Ref;
using test_support::take_error;

// A shape over the class held in *slot: enum_from_int reads only the name,
// the member count, the slot and the (here absent) value map.
shapes::EnumShape shape_of(const char* name, int count, PyObject** slot) {
  shapes::EnumShape shape{};
  shape.name = name;
  shape.module = "tests";
  shape.count = count;
  shape.slot = slot;
  static PyObject* no_map = nullptr;
  shape.value_map = &no_map;
  return shape;
}

TEST(EnumFromInt, GivesTheMemberOrTheClassError) {
  Ref color(eval("Color"));
  PyObject* slot = color.get();
  const shapes::EnumShape shape = shape_of("Color", 1, &slot);
  Ref red(shapes::enum_from_int(shape, 1));
  Ref member(eval("Color.RED"));
  EXPECT_EQ(red.get(), member.get()) << take_error();
  EXPECT_EQ(shapes::enum_from_int(shape, 9), nullptr);
  EXPECT_EQ(take_error(), "ValueError: 9 is not a valid Color");
}

TEST(EnumFromInt, AnEnumerationWithoutMembersRefusesEveryValue) {
  // module= as the module's own classes have it: without it 3.6 looks for
  // __name__ in the caller's globals, which the test namespace has not.
  Ref empty(eval("enum.IntEnum('Empty', (), module='tests')"));
  ASSERT_TRUE(empty.get()) << take_error();
  PyObject* slot = empty.get();
  const shapes::EnumShape shape = shape_of("Empty", 0, &slot);
  EXPECT_EQ(shapes::enum_from_int(shape, 0), nullptr);
  EXPECT_EQ(take_error(), "ValueError: 0 is not a valid Empty");
}

}  // namespace
