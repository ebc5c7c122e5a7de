#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/Object.h"

namespace platform {

// Which object each outlet was connected to, so that the driver can find a view by its
// outlet path: "tableView" (that outlet of any owner), "ListScreen.tableView" (of an
// owner whose class is named ListScreen), "ListScreen.header.titleLabel" (outlets of what
// an outlet holds). Entries hold both ends weakly; entries whose ends are gone are dropped.
//
// Every interface-file load records its outlets here, so recording costs the same however
// many objects are alive: owners are found by address, and entries whose owner is gone are
// swept only when their number has doubled since the last sweep (but for the entry of the
// owner recorded last, dropped as soon as a new owner is recorded after it is gone).
class OutletDirectory {
 public:
  static OutletDirectory& shared();

  // An outlet `name` of `owner` now holds `value` (replacing what it held before).
  void record(const std::shared_ptr<Object>& owner, const std::string& name, const std::shared_ptr<Object>& value);
  // Outlets of one owner connected together, as `record` takes them one by one in order: a
  // load connects all the outlets of an object at once, and asks for its entry once.
  struct Connection {
    const std::string* name;
    std::shared_ptr<Object> value;
  };
  void record(const std::shared_ptr<Object>& owner, std::span<const Connection> connections);
  // The objects the path leads to, in the order their outlets were connected.
  std::vector<std::shared_ptr<Object>> resolve(const std::string& path) const;
  std::size_t size() const;
  void clear();

 private:
  struct Outlet {
    std::string name;
    std::weak_ptr<Object> value;
    std::uint64_t order = 0;  // when it was connected
  };
  struct Owner {
    std::weak_ptr<Object> owner;
    std::string ownerClass;
    std::vector<Outlet> outlets;
  };
  // Drops the entries whose ends are gone.
  void prune() const;
  // The entry of `owner`, made when it has none; under the lock.
  Owner& entryOf(const std::shared_ptr<Object>& owner);
  // Under the lock.
  void connect(Owner& entry, const std::string& name, const std::shared_ptr<Object>& value);

  mutable std::mutex mutex_;
  // By the owner's address; an entry whose owner is gone is stale, even when a new object
  // now lives at the same address.
  mutable std::unordered_map<const Object*, Owner> owners_;
  mutable std::size_t pruneAtSize_ = 0;
  const Object* lastOwner_ = nullptr;  // the address of the owner recorded last
  std::uint64_t nextOrder_ = 0;
};

}  // namespace platform
