// The command line of the game: what it accepts, what it refuses, and the runner's exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "support/TestPaths.hpp"

namespace {

// Puts the program name first, as the system does. The pointers refer to the strings in `args`, so
// they are taken only after the insertion, which may move those strings.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string& error) {
  args.insert(args.begin(), "placecards");
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), error);
}

// std::system returns a wait status, which has to be decoded; -1 stands for a run that did not
// exit normally and matches no expected code.
int ExitCodeOf(const std::string& args) {
  std::string cmd = GameBinary() + " " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, ReadsTheHeadlessOptions) {
  std::string error;
  auto cl = Parse({"--headless", "--frames", "600", "--dt", "0.02", "--seed", "7", "--save-dir",
                   "/tmp/x", "--touch"},
                  error);
  // Stops the test here on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(cl) << error;
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 600);
  EXPECT_FLOAT_EQ(cl->dt, 0.02f);
  EXPECT_EQ(cl->seed, 7u);
  EXPECT_EQ(cl->saveDir, "/tmp/x");
  EXPECT_TRUE(cl->touch);
}

TEST(CommandLine, RefusesBadInputWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},         {{"--frames"}, "--frames"},
      {{"--frames", "-3"}, "--frames"}, {{"--frames", "ten"}, "--frames"},
      {{"--dt", "0"}, "--dt"},          {{"--window", "big"}, "--window"},
      {{"--seed", "x"}, "--seed"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a message left by an earlier refusal cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(HeadlessRunner, ExitsWithTheDocumentedCodes) {
  EXPECT_EQ(ExitCodeOf("--headless --frames 600"), 0);
  EXPECT_EQ(ExitCodeOf("--help"), 0);
  EXPECT_EQ(ExitCodeOf("--version"), 0);
  // A refused command line gives 2, which sets it apart from the 0 of a finished run.
  EXPECT_EQ(ExitCodeOf("--no-such-flag"), 2);
}

}  // namespace
