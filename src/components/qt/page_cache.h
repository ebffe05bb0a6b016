#pragma once
// The pages drawn lately, kept while they fit in a memory budget; the page
// used longest ago goes first. A page that could not be drawn is kept as
// such, so it is not tried again and again.
#include <QImage>

#include <cstddef>
#include <list>
#include <optional>
#include <unordered_map>

namespace kv {

class PageCache {
 public:
  struct Entry {
    QImage image;  // null: the page could not be drawn
    QSize size;    // the size that was asked for
  };

  explicit PageCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The entry of `page`, now the most recently used one.
  const Entry* Find(int page);
  void Put(int page, Entry entry);
  void Clear();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return entries_.size(); }

 private:
  struct Slot {
    Entry entry;
    std::list<int>::iterator age;
  };
  static std::size_t Cost(const Entry& entry) { return static_cast<std::size_t>(entry.image.sizeInBytes()); }
  void Remove(int page);

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::list<int> order_;  // most recently used first
  std::unordered_map<int, Slot> entries_;
};

}  // namespace kv
