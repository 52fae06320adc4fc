// What a long session or a hostile input could pile up stays bounded: key names, unread log
// lines of automation, the game's own log.
#include <gtest/gtest.h>

#include <string>

#include "app/Automation.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Log.hpp"

namespace {

TEST(BoundedMemory, AFloodOfMadeUpKeyNamesIsForgottenAndRealKeysStillWork) {
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  engine::Input& input = engine::Input::Of(e);
  // Each name is 100 KiB, so a few thousand retained ones would take hundreds of megabytes.
  const std::string huge(100 * 1024, 'k');
  for (int i = 0; i < 2000; ++i) {
    input.SetKey(huge + std::to_string(i), true);
    input.SetKey("key" + std::to_string(i), true);
    // Between two frames 20 new names arrive, two per pass, and the limit must hold within that
    // stretch too, not just after a frame.
    if (i % 10 == 0) e.Frame(1.0f / 60);
    EXPECT_LE(input.keysInPlay(), engine::Input::kMaxKeysInPlay);
  }
  EXPECT_FALSE(input.GetKey(huge + "0"));
  // Only the short names are released. The huge ones never are, so the zero below also proves that
  // none of them is still held.
  for (int i = 0; i < 2000; ++i)
    input.SetKey("key" + std::to_string(i), false);
  e.Frame(1.0f / 60);
  e.Frame(1.0f / 60);
  EXPECT_EQ(input.keysInPlay(), 0u);
  input.SetKey("C", true);
  e.Frame(1.0f / 60);
  EXPECT_TRUE(input.GetKeyDown("C"));
  input.SetKey("C", false);
  e.Frame(1.0f / 60);
  EXPECT_TRUE(input.GetKeyUp("C"));
}

TEST(BoundedMemory, AutomationKeepsUnreadLogLinesUpToItsLimitAndSaysHowManyItDropped) {
  engine::Engine e;
  engine::Log::Of(e).SetEcho(false);
  Automation automation(e, 1.0f / 60);
  const int extra = 2500;
  // Logs 2500 lines more than the limit, numbered from 0.
  for (size_t i = 0; i < Automation::kMaxPendingLogs + extra; ++i)
    engine::Log::Of(e).Info("line " + std::to_string(i));
  nlohmann::json first = automation.Handle("{\"cmd\":\"logs\"}");
  ASSERT_TRUE(first["ok"].get<bool>());
  ASSERT_EQ(first["lines"].size(), Automation::kMaxPendingLogs);
  // The oldest lines survive and the newest 2500 are dropped, the reverse of the game's own log in
  // the next test.
  EXPECT_EQ(first["lines"][0]["text"], "line 0");
  EXPECT_EQ(first["dropped"], extra);
  // Reading hands the lines over and restarts the drop count, so the second answer holds just this
  // line and 0.
  engine::Log::Of(e).Info("after");
  nlohmann::json second = automation.Handle("{\"cmd\":\"logs\"}");
  ASSERT_EQ(second["lines"].size(), 1u);
  EXPECT_EQ(second["lines"][0]["text"], "after");
  EXPECT_EQ(second["dropped"], 0);
}

TEST(BoundedMemory, TheGameLogKeepsItsLatestLinesOnly) {
  engine::Engine e;
  engine::Log& log = engine::Log::Of(e);
  log.SetEcho(false);
  const size_t total = 5 * engine::Log::kKeptLines;
  for (size_t i = 0; i < total; ++i)
    log.Info("line " + std::to_string(i));
  // The log may grow to twice kKeptLines, so its size is checked as a range.
  EXPECT_LE(log.lines().size(), 2 * engine::Log::kKeptLines);
  EXPECT_GE(log.lines().size(), engine::Log::kKeptLines);
  EXPECT_EQ(log.lines().back().text, "line " + std::to_string(total - 1));
  // Every line is either kept or counted as dropped.
  EXPECT_EQ(static_cast<size_t>(log.dropped()) + log.lines().size(), total);
}

}  // namespace
