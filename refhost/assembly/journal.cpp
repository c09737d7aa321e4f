#include "journal.h"

#include <deque>
#include <mutex>

namespace refhost::journal {
namespace {

struct Journal {
  std::mutex mutex;
  std::deque<std::string> entries;
  int64_t first = 0;  // index of entries.front() (indices survive clear())
  bool enabled = true;
};

Journal& journal() {
  static Journal& j = *new Journal;  // immortal: used during exit
  return j;
}

}  // namespace

int64_t append(std::string text) {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  if (!j.enabled) return -1;
  j.entries.push_back(std::move(text));
  return j.first + static_cast<int64_t>(j.entries.size()) - 1;
}

void amend(int64_t index, const std::string& suffix) {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  int64_t i = index - j.first;
  if (index < 0 || i < 0 || i >= static_cast<int64_t>(j.entries.size())) return;
  j.entries[i] += suffix;
}

int64_t count() {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  return static_cast<int64_t>(j.entries.size());
}

const char* entry(int64_t index) {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  if (index < 0 || index >= static_cast<int64_t>(j.entries.size())) return nullptr;
  return j.entries[index].c_str();
}

void clear() {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  j.first += static_cast<int64_t>(j.entries.size());
  j.entries.clear();
}

void enable(bool on) {
  Journal& j = journal();
  std::lock_guard<std::mutex> lock(j.mutex);
  j.enabled = on;
}

}  // namespace refhost::journal
