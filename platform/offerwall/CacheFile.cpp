/*
 * Reads and writes whole cache files through the foundation helpers. A read returns the document
 * bytes FileReader yields, or nothing. A write asks AtomicFile to create any missing folders. On
 * failure it logs the file name with AtomicFile's failure text and returns false.
 */
#include "platform/offerwall/CacheFile.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReader.h"
#include "platform/foundation/SystemLog.h"

namespace platform {

std::optional<std::string> CacheFile::read(const std::filesystem::path& file) {
  return FileReader::read(file, FileReader::documentBytes).bytes;
}

bool CacheFile::write(const std::filesystem::path& file, const std::string& data) {
  AtomicFile::Options options;
  options.createFolders = true;
  if (const auto failure = AtomicFile::write(file, data, options)) {
    SystemLog::log("OfferWall", "could not save " + file.filename().string() + " (" + *failure + ")");
    return false;
  }
  return true;
}

}  // namespace platform
