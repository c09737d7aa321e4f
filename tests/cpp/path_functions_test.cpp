// The shell path functions and text conversions of the platform layer.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform.h"

namespace {

struct AppendCase {
  const char* name;  // the case's name in the test's name
  std::u16string path, component, expected;
};

std::string narrow(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
  return out;
}

// How a failing case shows itself: its texts, not the bytes of the record.
void PrintTo(const AppendCase& c, std::ostream* os) {
  *os << '"' << narrow(c.path) << "\" + \"" << narrow(c.component) << "\" -> \"" << narrow(c.expected) << '"';
}

class PathAppend : public ::testing::TestWithParam<AppendCase> {};

TEST_P(PathAppend, JoinsWithOneSeparatorAndCanonicalizes) {
  std::u16string path = GetParam().path;
  ASSERT_TRUE(platform::path_append(&path, GetParam().component));
  EXPECT_EQ(path, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PathAppend,
                         ::testing::Values(AppendCase{"Plain", u"/a/b", u"c", u"/a/b/c"},
                                           AppendCase{"PathEndsInSeparator", u"/a/b/", u"c", u"/a/b/c"},
                                           AppendCase{"ComponentStartsWithSeparator", u"/a/b", u"/c", u"/a/b/c"},
                                           AppendCase{"EmptyPath", u"", u"c", u"c"},
                                           AppendCase{"Wildcard", u"/a/b", u"*", u"/a/b/*"},
                                           AppendCase{"DotAndDotDot", u"/a/./b", u"../c", u"/a/c"},
                                           AppendCase{"EmptyComponent", u"/a/b/", u"", u"/a/b/"},
                                           AppendCase{"UnderRoot", u"/", u"x", u"/x"},
                                           AppendCase{"AboveRoot", u"/..", u"x", u"/x"}),
                         [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

TEST(PathAppend, ResultBeyondThePathLimitNamesNothing) {
  std::u16string path = u"/" + std::u16string(platform::max_path_units() - 3, u'a');
  const std::u16string before = path;
  EXPECT_TRUE(platform::path_append(&path, u""));
  EXPECT_FALSE(platform::path_append(&path, u"b"));
  EXPECT_EQ(path, before);
}

TEST(PathDirname, KeepsTheTrailingSeparator) {
  EXPECT_EQ(platform::path_dirname(u"/usr/bin/python3"), u"/usr/bin/");
  EXPECT_EQ(platform::path_dirname(u"python3"), u"python3");
  EXPECT_EQ(platform::path_dirname(u"/x"), u"/");
}

TEST(Utf8, RoundTripAndSurrogates) {
  const std::u16string text = u"a\u00e9\u20ac\U0001F600";
  std::string narrow;
  ASSERT_TRUE(platform::to_utf8(text, &narrow));
  EXPECT_EQ(narrow, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(platform::from_utf8(narrow), text);
  EXPECT_FALSE(platform::to_utf8(std::u16string(1, u'\xd800'), &narrow));
  EXPECT_FALSE(platform::to_utf8(u"x" + std::u16string(1, u'\xdc00'), &narrow));
  // A surrogate written in three-byte form decodes to that unit, which then
  // cannot be converted back: the "bad conversion" case of the host.
  EXPECT_EQ(platform::from_utf8("\xed\xa0\x80"), std::u16string(1, u'\xd800'));
}

TEST(EnvVar, EmptyCountsAsUnset) {
  std::u16string value;
  setenv("VARNOX_UNIT_EMPTY", "", 1);
  setenv("VARNOX_UNIT_SET", "v", 1);
  EXPECT_FALSE(platform::get_env_var(u"VARNOX_UNIT_EMPTY", &value));
  EXPECT_FALSE(platform::get_env_var(u"VARNOX_UNIT_MISSING", &value));
  ASSERT_TRUE(platform::get_env_var(u"VARNOX_UNIT_SET", &value));
  EXPECT_EQ(value, u"v");
}

}  // namespace
