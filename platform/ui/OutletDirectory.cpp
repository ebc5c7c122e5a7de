#include "platform/ui/OutletDirectory.h"

#include <algorithm>
#include <sstream>

namespace platform {

OutletDirectory& OutletDirectory::shared() {
  static OutletDirectory directory;
  return directory;
}

void OutletDirectory::prune() const {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.owner.expired() || e.value.expired(); }),
                 entries_.end());
}

void OutletDirectory::record(const std::shared_ptr<Object>& owner, const std::string& name,
                             const std::shared_ptr<Object>& value) {
  if (!owner || name.empty()) return;
  std::lock_guard lock(mutex_);
  prune();
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [&](const Entry& e) { return e.owner.lock() == owner && e.name == name; }),
                 entries_.end());
  if (value) entries_.push_back(Entry{owner, owner->className(), name, value});
}

std::vector<std::shared_ptr<Object>> OutletDirectory::resolve(const std::string& path) const {
  std::vector<std::string> parts;
  std::stringstream stream(path);
  for (std::string part; std::getline(stream, part, '.');) {
    if (part.empty()) return {};
    parts.push_back(part);
  }
  if (parts.empty()) return {};

  std::lock_guard lock(mutex_);
  prune();
  std::vector<std::shared_ptr<Object>> current;
  std::size_t next = 0;
  // A first part naming an owner's class narrows the owners; otherwise any owner serves.
  const bool startsWithClass = parts.size() > 1 && std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
                                 return e.ownerClass == parts[0];
                               });
  if (startsWithClass) {
    for (const auto& e : entries_) {
      auto owner = e.owner.lock();
      if (owner && owner->className() == parts[0] && std::find(current.begin(), current.end(), owner) == current.end()) {
        current.push_back(owner);
      }
    }
    next = 1;
  }
  for (; next < parts.size(); ++next) {
    std::vector<std::shared_ptr<Object>> found;
    for (const auto& e : entries_) {
      if (e.name != parts[next]) continue;
      auto owner = e.owner.lock();
      auto value = e.value.lock();
      if (!value || !owner) continue;
      const bool ownerMatches = (next == 0) || std::find(current.begin(), current.end(), owner) != current.end();
      if (ownerMatches && std::find(found.begin(), found.end(), value) == found.end()) found.push_back(value);
    }
    current = std::move(found);
    if (current.empty()) break;
  }
  return current;
}

std::size_t OutletDirectory::size() const {
  std::lock_guard lock(mutex_);
  prune();
  return entries_.size();
}

void OutletDirectory::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace platform
