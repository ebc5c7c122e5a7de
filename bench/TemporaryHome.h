#pragma once
// A fresh app home for a benchmark program, so that its runs neither read nor leave
// anything in the user's own; removed when the object goes.
#include <filesystem>

namespace ombrix::bench {

class TemporaryHome {
 public:
  // Makes the folder and makes it the app home.
  TemporaryHome();
  ~TemporaryHome();
  TemporaryHome(const TemporaryHome&) = delete;
  TemporaryHome& operator=(const TemporaryHome&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace ombrix::bench
