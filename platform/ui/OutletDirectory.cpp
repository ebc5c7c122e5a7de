/*
 * Keeps one map, for the whole process, from each owner's address to its outlets, with both ends
 * held weakly, so that names recorded by loads can later be followed as dotted paths. Recording
 * goes through entryOf, which finds or makes the owner's entry, drops the entry of the previous
 * owner once that owner is gone, and sweeps all entries when their count reaches pruneAtSize_.
 * connect then replaces the outlet and stamps it with a rising order number. resolve and size
 * sweep first and then read only live ends. The public calls lock the mutex before they touch the
 * map, and the private helpers assume the lock is held.
 */
#include "platform/ui/OutletDirectory.h"

#include <algorithm>
#include <sstream>

namespace platform {

namespace {

// Sweeps happen when the owners have doubled since the last one, and not below this.
constexpr std::size_t smallestSweep = 64;

}  // namespace

OutletDirectory& OutletDirectory::shared() {
  // A function-local static is built on the first call, and the language makes that first
  // construction thread-safe.
  static OutletDirectory directory;
  return directory;
}

void OutletDirectory::prune() const {
  for (auto it = owners_.begin(); it != owners_.end();) {
    auto& outlets = it->second.outlets;
    outlets.erase(std::remove_if(outlets.begin(), outlets.end(), [](const Outlet& o) { return o.value.expired(); }),
                  outlets.end());
    // An owner whose object is still alive but which has no outlets left is dropped too; entryOf
    // makes a fresh entry for it if it is recorded again.
    if (it->second.owner.expired() || outlets.empty()) {
      it = owners_.erase(it);
    } else {
      ++it;
    }
  }
  // The next sweep comes at twice the number of survivors, and never below 64: 100 survivors give
  // 200, 10 survivors give 64.
  pruneAtSize_ = std::max(smallestSweep, owners_.size() * 2);
}

OutletDirectory::Owner& OutletDirectory::entryOf(const std::shared_ptr<Object>& owner) {
  // The lookup of the previous owner runs only when the owner changes, so a run of records for one
  // owner skips it.
  if (owner.get() != lastOwner_) {
    // The owner recorded before is dropped at once when it is gone, as a row height's cell
    // is before the next row's is loaded: its entry would hold the memory of the cell and
    // its views until the next sweep.
    if (auto last = owners_.find(lastOwner_); last != owners_.end() && last->second.owner.expired()) owners_.erase(last);
    lastOwner_ = owner.get();
  }
  // The sweep runs before the entry is looked up, so it cannot erase the entry that is about to be
  // returned.
  if (owners_.size() >= pruneAtSize_) prune();
  Owner& entry = owners_[owner.get()];
  // operator[] default-constructs an Owner whose empty weak_ptr reports expired. Both a brand-new
  // entry and a stale one at a reused address are therefore reset here, and the dead owner's
  // outlets are discarded.
  if (entry.owner.expired()) {
    entry = Owner{owner, owner->className(), {}};
    entry.outlets.reserve(4);  // a cell's few outlets, in one allocation
  }
  return entry;
}

void OutletDirectory::connect(Owner& entry, const std::string& name, const std::shared_ptr<Object>& value) {
  auto& outlets = entry.outlets;
  // All outlets of that name are removed first, so each name appears at most once per owner.
  outlets.erase(std::remove_if(outlets.begin(), outlets.end(), [&](const Outlet& o) { return o.name == name; }),
                outlets.end());
  // A null value only disconnects the outlet. The order counter is shared by all owners, so a
  // replaced outlet sorts after everything that was connected before it.
  if (value) outlets.push_back(Outlet{name, value, nextOrder_++});
}

void OutletDirectory::record(const std::shared_ptr<Object>& owner, const std::string& name,
                             const std::shared_ptr<Object>& value) {
  if (!owner || name.empty()) return;
  std::lock_guard lock(mutex_);
  connect(entryOf(owner), name, value);
}

void OutletDirectory::record(const std::shared_ptr<Object>& owner, std::span<const Connection> connections) {
  if (!owner || connections.empty()) return;
  std::lock_guard lock(mutex_);
  Owner& entry = entryOf(owner);
  for (const auto& connection : connections) {
    // As with the single record, an empty name is skipped and a null value disconnects.
    if (!connection.name->empty()) connect(entry, *connection.name, connection.value);
  }
}

std::vector<std::shared_ptr<Object>> OutletDirectory::resolve(const std::string& path) const {
  std::vector<std::string> parts;
  std::stringstream stream(path);
  for (std::string part; std::getline(stream, part, '.');) {
    // An empty part, as in ".a" or "a..b", makes the whole path resolve to nothing.
    if (part.empty()) return {};
    parts.push_back(part);
  }
  if (parts.empty()) return {};

  // The entry holds strong references, so no end can die partway through the walk. Its string
  // pointers stay valid because the map is not changed while the lock is held.
  struct Entry {
    std::shared_ptr<Object> owner;
    const std::string* ownerClass;
    const std::string* name;
    std::shared_ptr<Object> value;
    std::uint64_t order;
  };
  std::lock_guard lock(mutex_);
  prune();
  std::vector<Entry> entries;
  for (const auto& [address, owner] : owners_) {
    auto strongOwner = owner.owner.lock();
    if (!strongOwner) continue;
    for (const auto& outlet : owner.outlets) {
      if (auto value = outlet.value.lock()) entries.push_back(Entry{strongOwner, &owner.ownerClass, &outlet.name, value, outlet.order});
    }
  }
  // The map's iteration order is arbitrary, so the entries are sorted to give results in
  // connection order across owners.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });

  std::vector<std::shared_ptr<Object>> current;
  std::size_t next = 0;
  // A first part naming an owner's class narrows the owners; otherwise any owner serves.
  const bool startsWithClass = parts.size() > 1 && std::any_of(entries.begin(), entries.end(), [&](const Entry& e) {
                                 return *e.ownerClass == parts[0];
                               });
  if (startsWithClass) {
    for (const auto& e : entries) {
      if (e.owner->className() == parts[0] && std::find(current.begin(), current.end(), e.owner) == current.end()) {
        current.push_back(e.owner);
      }
    }
    next = 1;
  }
  // Each step keeps the values of the outlets named by that part whose owner is in current; at
  // step 0 any owner serves. For "ListScreen.header.titleLabel" the steps go from ListScreen
  // owners, to their header values, to those headers' titleLabel values.
  for (; next < parts.size(); ++next) {
    std::vector<std::shared_ptr<Object>> found;
    for (const auto& e : entries) {
      if (*e.name != parts[next]) continue;
      const bool ownerMatches = (next == 0) || std::find(current.begin(), current.end(), e.owner) != current.end();
      // A value reached through several owners is kept once, at its first place in connection
      // order.
      if (ownerMatches && std::find(found.begin(), found.end(), e.value) == found.end()) found.push_back(e.value);
    }
    current = std::move(found);
    if (current.empty()) break;
  }
  return current;
}

std::size_t OutletDirectory::size() const {
  std::lock_guard lock(mutex_);
  prune();
  std::size_t count = 0;
  for (const auto& [address, owner] : owners_) count += owner.outlets.size();
  return count;
}

void OutletDirectory::clear() {
  std::lock_guard lock(mutex_);
  owners_.clear();
  lastOwner_ = nullptr;
  // With 0 the next entryOf sweeps at once and sets the threshold back to 64.
  pruneAtSize_ = 0;
}

}  // namespace platform
