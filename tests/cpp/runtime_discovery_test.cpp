// Runtime directory names, the binding error text and the library record.
#include <gtest/gtest.h>

#include "clr_host.h"

namespace {

TEST(RuntimeDirName, AcceptsNetcoreMajorDotMinor) {
  clr_host::VersionPair v{};
  ASSERT_TRUE(clr_host::parse_runtime_dir_name(u"netcore8.0", &v));
  EXPECT_EQ(v.major, 8);
  EXPECT_EQ(v.minor, 0);
  ASSERT_TRUE(clr_host::parse_runtime_dir_name(u"netcore08.00", &v));
  EXPECT_EQ(v.major, 8);
  ASSERT_TRUE(clr_host::parse_runtime_dir_name(u"netcore0000000000012.1", &v));
  EXPECT_EQ(v.major, 12);
}

TEST(RuntimeDirName, SkipsOtherNames) {
  clr_host::VersionPair v{};
  for (const char16_t* name : {u"netcore8", u"netcore8.0.1", u"netcore.0", u"NetCore8.0", u"netcore8.x",
                               u"xnetcore8.0", u"netcore8.", u"netcore-1.0", u"netcore+1.0", u"netcore 1.0"}) {
    EXPECT_FALSE(clr_host::parse_runtime_dir_name(name, &v));
  }
}

TEST(RuntimeDirName, VersionBeyond32BitsFailsTheSearch) {
  clr_host::VersionPair v{};
  EXPECT_TRUE(clr_host::parse_runtime_dir_name(u"netcore2147483647.0", &v));
  try {
    clr_host::parse_runtime_dir_name(u"netcore2147483648.0", &v);
    FAIL() << "expected an out-of-range error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "stoi argument out of range");
  }
}

TEST(VersionPair, OrdersByMajorThenMinor) {
  using clr_host::VersionPair;
  EXPECT_TRUE((VersionPair{8, 9} < VersionPair{10, 0}));
  EXPECT_TRUE((VersionPair{8, 0} < VersionPair{8, 1}));
  EXPECT_FALSE((VersionPair{8, 1} < VersionPair{8, 1}));
}

TEST(BindingError, NamesClassAssemblyMemberAndSignedCode) {
  EXPECT_EQ(clr_host::format_host_init_error("Asm", "Ns.Cls", "Member", -5),
            "While initializing the host for the 'Ns.Cls (Assembly=Asm)' type, an error occurred - Method 'Member' "
            "not found (error=-5)");
}

TEST(DynamicLibrary, MoveKeepsTheTargetsOwnsFlag) {
  clr_host::DynamicLibrary source;
  int dummy = 0;
  source.handle = &dummy;  // never released: the target does not own it
  source.loaded_by_this_module = true;
  clr_host::DynamicLibrary target;
  target.owns = false;
  target = std::move(source);
  EXPECT_EQ(target.handle, &dummy);
  EXPECT_TRUE(target.loaded_by_this_module);
  EXPECT_FALSE(target.owns);
  EXPECT_EQ(source.handle, nullptr);
  source.owns = false;
}

TEST(DynamicLibrary, SymbolLookupWithoutHandle) {
  clr_host::DynamicLibrary library;
  try {
    clr_host::get_symbol(library, "x");
    FAIL();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "Library was not opened!");
  }
}

}  // namespace
