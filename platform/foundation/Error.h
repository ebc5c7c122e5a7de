#pragma once
#include <optional>
#include <string>

namespace platform {

// An error value: a domain text naming its kind, an integer code and an optional
// user-readable description (the platform's error object).
struct Error {
  std::string domain;
  long long code = 0;
  std::optional<std::string> description;

  // The description when there is one, else the platform's generic text naming the
  // domain and the code.
  std::string localizedDescription() const;
};

}  // namespace platform
