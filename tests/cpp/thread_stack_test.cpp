// platform::thread_stack_low: the end of the calling thread's stack, for a
// thread given a stack of its own and for the main thread.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>
#include <vector>

#include "platform.h"

namespace {

struct Seen {
  std::uintptr_t low = 0;
  std::uintptr_t frame = 0;
};

void* report_stack(void* out) {
  auto* seen = static_cast<Seen*>(out);
  seen->low = platform::thread_stack_low();
  seen->frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return nullptr;
}

TEST(ThreadStackLow, IsTheStartOfTheStackAThreadWasGiven) {
  constexpr std::size_t kSize = 256 * 1024;
  std::vector<unsigned char> stack(kSize + 4096);
  // pthread_attr_setstack wants an aligned block; take the first page boundary in it.
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(stack.data()) + 4095) & ~std::uintptr_t{4095};
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstack(&attributes, reinterpret_cast<void*>(start), kSize), 0);
  Seen seen;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, report_stack, &seen), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
  EXPECT_EQ(seen.low, start);
  EXPECT_GT(seen.frame, seen.low);
  EXPECT_LT(seen.frame, start + kSize);
}

TEST(ThreadStackLow, OfTheMainThreadFollowsTheStackLimit) {
  Seen seen;
  report_stack(&seen);  // gtest runs the cases on the main thread
  ASSERT_NE(seen.low, 0u);
  ASSERT_LT(seen.low, seen.frame);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_STACK, &limit), 0);
  if (limit.rlim_cur != RLIM_INFINITY) {
    EXPECT_LE(seen.frame - seen.low, limit.rlim_cur);
  }
}

}  // namespace
