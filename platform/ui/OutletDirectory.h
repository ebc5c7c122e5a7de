#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace platform {

// Which object each outlet was connected to, so that the driver can find a view by its
// outlet path: "tableView" (that outlet of any owner), "ListScreen.tableView" (of an
// owner whose class is named ListScreen), "ListScreen.header.titleLabel" (outlets of what
// an outlet holds). Entries hold both ends weakly; entries whose ends are gone are dropped.
class OutletDirectory {
 public:
  static OutletDirectory& shared();

  // An outlet `name` of `owner` now holds `value` (replacing what it held before).
  void record(const std::shared_ptr<Object>& owner, const std::string& name, const std::shared_ptr<Object>& value);
  // The objects the path leads to, in the order their outlets were connected.
  std::vector<std::shared_ptr<Object>> resolve(const std::string& path) const;
  std::size_t size() const;
  void clear();

 private:
  struct Entry {
    std::weak_ptr<Object> owner;
    std::string ownerClass;
    std::string name;
    std::weak_ptr<Object> value;
  };
  void prune() const;

  mutable std::mutex mutex_;
  mutable std::vector<Entry> entries_;
};

}  // namespace platform
