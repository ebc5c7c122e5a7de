#include "tests/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace layers_test {

namespace {

constexpr std::string_view testsPrefix = "tests/";

// Higher layers stand on lower ones; folders of one layer stand beside each other.
const std::map<std::string, int, std::less<>>& layerRanks() {
  static const std::map<std::string, int, std::less<>> ranks = {
      {"platform/foundation", 0}, {"platform/net", 10},       {"platform/device", 10}, {"platform/html", 10},
      {"platform/ui", 20},        {"tools", 20},              {"platform/offerwall", 30}, {"platform/shell", 30},
      {"core", 30},               {"walls", 40},              {"screens", 50},          {"bench", 60},
  };
  return ranks;
}

// Test folders without a subject folder of their name, and their layers.
const std::map<std::string, int, std::less<>>& testOnlyRanks() {
  static const std::map<std::string, int, std::less<>> ranks = {
      {"tests/support", 12},  // the fake server, on the net
      {"tests/layers", 0},    // reads the tree, includes nothing of it
      {"tests/entry", 65},    // drives the built app
      {"tests/tools", 65},    // the app's own calls against the stand-in server
  };
  return ranks;
}

bool isTestFolder(std::string_view folder) { return folder.substr(0, testsPrefix.size()) == testsPrefix; }

// The production folder a test folder tests ("tests/ui" → "platform/ui"), if it has one.
std::optional<std::string> subjectOf(std::string_view folder) {
  if (!isTestFolder(folder) || testOnlyRanks().count(folder) != 0) return std::nullopt;
  const std::string name(folder.substr(testsPrefix.size()));
  if (layerRanks().count(name) != 0) return name;
  if (layerRanks().count("platform/" + name) != 0) return "platform/" + name;
  return std::nullopt;
}

// A test folder stands just above its subject, under the next layer up.
std::optional<int> rankOf(std::string_view folder) {
  if (const auto found = testOnlyRanks().find(folder); found != testOnlyRanks().end()) return found->second;
  if (const auto subject = subjectOf(folder)) return layerRanks().find(*subject)->second + 5;
  if (const auto found = layerRanks().find(folder); found != layerRanks().end()) return found->second;
  return std::nullopt;
}

// The quoted include of a line, if it has one.
std::optional<std::string> quotedInclude(const std::string& line) {
  const auto hash = line.find_first_not_of(" \t");
  if (hash == std::string::npos || line[hash] != '#') return std::nullopt;
  const auto word = line.find_first_not_of(" \t", hash + 1);
  if (word == std::string::npos || line.compare(word, 7, "include") != 0) return std::nullopt;
  const auto open = line.find('"', word + 7);
  if (open == std::string::npos) return std::nullopt;
  const auto close = line.find('"', open + 1);
  if (close == std::string::npos) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::optional<std::string> IncludeLayers::folderOf(std::string_view path) {
  const auto first = path.find('/');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view folder = path.substr(0, first);
  if (folder == "platform" || folder == "tests") {
    const auto second = path.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    folder = path.substr(0, second);
  }
  // A folder of the tree that has no layer yet (a new test folder) is still one of ours.
  if (!rankOf(folder) && !isTestFolder(folder)) return std::nullopt;
  return std::string(folder);
}

bool IncludeLayers::mayInclude(std::string_view folder, std::string_view includedFolder) {
  if (folder == includedFolder) return true;
  const auto rank = rankOf(folder);
  const auto includedRank = rankOf(includedFolder);
  if (!rank || !includedRank) return false;
  if (isTestFolder(includedFolder)) return isTestFolder(folder) && *includedRank < *rank;
  // A test folder includes of the production code its subject and what its subject may.
  if (const auto subject = subjectOf(folder)) {
    return includedFolder == *subject || *includedRank < layerRanks().find(*subject)->second;
  }
  return *includedRank < *rank;
}

std::vector<IncludeLayers::Violation> IncludeLayers::wrongWayIncludes(const std::filesystem::path& sourceRoot) {
  std::vector<Violation> violations;
  std::vector<std::filesystem::path> files;
  for (const char* top : {"platform", "core", "walls", "screens", "tools", "bench", "tests"}) {
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(sourceRoot / top, error), end; !error && entry != end;
         entry.increment(error)) {
      const auto extension = entry->path().extension();
      if (entry->is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry->path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string relative = file.lexically_relative(sourceRoot).generic_string();
    const auto folder = folderOf(relative);
    if (!folder) continue;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const auto included = quotedInclude(line);
      if (!included || included->find('/') == std::string::npos) continue;
      const auto includedFolder = folderOf(*included);
      if (!includedFolder) continue;
      if (!mayInclude(*folder, *includedFolder)) violations.push_back({relative, number, *included});
    }
  }
  return violations;
}

}  // namespace layers_test
