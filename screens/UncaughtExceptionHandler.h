#pragma once
#include <string>
#include <vector>

#include "screens/Exception.h"

namespace ombrix {

// The crash log: appends one record for `exception` to "crashLog.txt" in the documents
// folder, with the app's own system-log lines before it. Runs on the thread that raised
// the exception, so it touches nothing of the app's shared state: only the file paths,
// the system log and plain file operations. A file that cannot be opened is skipped.
void uncaughtExceptionHandler(const Exception& exception);

// The record for `exception` with `systemLog` as the log entries written before it:
// "SystemLog:<log> \n CrashLog:<exception text> \n\n\n".
std::string crashRecord(const Exception& exception, const std::vector<std::string>& systemLog);

}  // namespace ombrix
