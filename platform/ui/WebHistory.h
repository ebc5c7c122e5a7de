#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The back/forward list of a web view: the pages it has shown, and where it stands.
// A page enters only once it has loaded; a new page drops everything after the current one.
// Entries made by moving within a page (to one of its fragments) belong to that page's
// document, as a browser's do: moving between them needs no load.
class WebHistory {
 public:
  struct Item {
    std::string url;  // the address the page came from (after redirects)
    std::optional<std::string> title;
    bool operator==(const Item&) const = default;
  };

  // Adds a newly loaded page after the current one, dropping the forward pages.
  void push(Item item);
  // Adds a move within the current entry's page after it, dropping the forward pages: the new
  // entry belongs to the same document.
  void pushWithinPage(Item item);
  // Replaces the current page's entry (a reload, or a back or forward load, landing). The
  // document loaded is the entry's: the entries it shares a document with share the new one.
  void replaceCurrent(Item item);
  // Makes the entry at `index` current; false when there is none there.
  bool moveTo(std::size_t index);

  bool canGoBack() const { return current_.has_value() && *current_ > 0; }
  bool canGoForward() const { return current_.has_value() && *current_ + 1 < items_.size(); }
  // The entries one step back and forward, when there are such.
  const Item* backItem() const;
  const Item* forwardItem() const;
  const Item* currentItem() const;
  std::optional<std::size_t> currentIndex() const { return current_; }
  const std::vector<Item>& items() const { return items_; }
  // Whether the entries at `a` and `b` are of one document; false when either is missing.
  bool sameDocument(std::size_t a, std::size_t b) const;

  // Pages kept at most; the oldest go first.
  static constexpr std::size_t capacity = 100;

 private:
  void add(Item item, std::uint64_t document);

  std::vector<Item> items_;
  std::vector<std::uint64_t> documents_;  // beside each entry, the document it belongs to
  std::optional<std::size_t> current_;
  std::uint64_t nextDocument_ = 1;
};

}  // namespace platform
