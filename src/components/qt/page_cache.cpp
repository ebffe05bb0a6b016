/*
 * Least-recently-used cache: `order_` lists pages newest first and each map slot holds its page's
 * list iterator, so Find can move a page to the front with splice, which leaves iterators valid.
 * `bytes_` is the sum of Cost over all entries; a null image costs 0, so failed pages never count
 * against the budget.
 */
#include "components/qt/page_cache.h"

namespace kv {

const PageCache::Entry* PageCache::Find(int page) {
  auto it = entries_.find(page);
  if (it == entries_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second.age);
  return &it->second.entry;
}

// Removing first lets a page be replaced without its old cost being counted twice.
void PageCache::Put(int page, Entry entry) {
  Remove(page);
  bytes_ += Cost(entry);
  order_.push_front(page);
  entries_.emplace(page, Slot{std::move(entry), order_.begin()});
  // The page just drawn stays even when it alone is over the budget.
  while (bytes_ > budget_ && order_.size() > 1) Remove(order_.back());
}

void PageCache::Remove(int page) {
  auto it = entries_.find(page);
  if (it == entries_.end()) return;
  bytes_ -= Cost(it->second.entry);
  order_.erase(it->second.age);
  entries_.erase(it);
}

void PageCache::Clear() {
  entries_.clear();
  order_.clear();
  bytes_ = 0;
}

}  // namespace kv
