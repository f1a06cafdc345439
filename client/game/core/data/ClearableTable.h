#pragma once
// A large table of plain entries that remembers whether anything reached into it for
// writing since it was last emptied, so emptying a table that was never written touches
// none of its memory: a static table stays in pages the system has not handed out yet.
#include <array>
#include <cstddef>

template <class Entry, size_t kCount>
class ClearableTable {
public:
  Entry& operator[](size_t index) {
    written_ = true;
    return entries_[index];
  }
  const Entry& operator[](size_t index) const { return entries_[index]; }
  static constexpr size_t size() { return kCount; }

  // Every entry back to its empty value.
  void Clear() {
    if (written_) entries_.fill({});
    written_ = false;
  }

private:
  std::array<Entry, kCount> entries_{};
  bool written_ = false;
};
