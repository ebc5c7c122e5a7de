// The shared client at exit: its worker may still be taking replies while the process's
// statics are destroyed, and must touch none of them. Meaningful under AddressSanitizer.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/AppFolders.h"
#include "tests/support/FakeServer.h"

extern char** environ;

namespace ombrix {
namespace {

// Runs the program with its arguments and answers its exit status (-1 when it did not exit).
int runProgram(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(NQClientExitTest, QuittingWithRepliesInFlightTouchesNothingAlreadyDestroyed) {
  testsupport::FakeServer server;
  auto reply = testsupport::FakeReply::json({{"status", 0}});
  reply.delay = std::chrono::milliseconds(25);
  server.reply("reply", reply);
  const std::string home = (platform::AppFolders::tmp() / "quit-probe").string();
  for (int run = 0; run < 5; ++run) {
    EXPECT_EQ(runProgram({OMBRIX_QUIT_PROBE, server.baseUrl(), home, "32"}), 0) << "run " << run;
  }
}

}  // namespace
}  // namespace ombrix
