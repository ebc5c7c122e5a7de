/*
 * Turns an exception into a text record and appends it to a crash log. crashRecord builds the text
 * only from its arguments, so it can be called on its own. uncaughtExceptionHandler gathers the
 * app's system-log lines, builds the record and writes its bytes with C stdio.
 */
#include "screens/UncaughtExceptionHandler.h"

#include <cstdio>

#include "core/FileUtile.h"
#include "core/SystemUtilities.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/ValueDescription.h"

namespace ombrix {

namespace {

// A list of texts as "%@" writes it out.
std::string listDescription(const std::vector<std::string>& items) { return platform::valueDescription(platform::Json(items)); }

}  // namespace

std::string crashRecord(const Exception& exception, const std::vector<std::string>& systemLog) {
  // A missing reason prints as "(null)", and the call stack is formatted the same way as the log
  // lines.
  const std::string exceptionText = "异常名称：" + exception.name + "\n异常原因：" +
                                    exception.reason.value_or("(null)") + "\n异常堆栈信息：" +
                                    listDescription(exception.callStackSymbols);
  return "SystemLog:" + listDescription(systemLog) + " \n CrashLog:" + exceptionText + " \n\n\n";
}

void uncaughtExceptionHandler(const Exception& exception) {
  const auto systemLog = SystemUtilities::getAppLog(std::string(platform::SystemLog::appSender), false);
  const std::string record = crashRecord(exception, systemLog);
  const std::string path = FileUtile::filePathAtAppDocuments(std::string("crashLog.txt"));
  // "ab" appends and creates the file when absent; the binary mode writes the bytes untranslated.
  std::FILE* file = std::fopen(path.c_str(), "ab");
  // A file that fails to open drops the record without any report.
  if (file == nullptr) return;
  std::fwrite(record.data(), 1, record.size(), file);
  std::fclose(file);
}

}  // namespace ombrix
