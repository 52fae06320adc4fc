// Shared values and events: every set notifies, wiring ends with its owner, names are unique.
#include <gtest/gtest.h>

#include <vector>

#include "content/ValueRegistry.hpp"
#include "platform/Engine.hpp"

TEST(SharedValues, EverySetNotifiesAlsoWhenTheValueIsUnchanged) {
  ValueRegistry values;
  SharedInt* coins = values.AddInt("Coins", 150);
  SharedBool* done = values.AddBool("TutorialDone");
  std::vector<int> seen;
  std::vector<bool> flags;
  coins->AddListener([&](int v) { seen.push_back(v); });
  done->AddListener([&](bool v) { flags.push_back(v); });
  coins->SetValue(150);
  coins->SetValue(160);
  done->SetValue(false);
  EXPECT_EQ(seen, (std::vector<int>{150, 160}));
  EXPECT_EQ(flags, std::vector<bool>{false});
  EXPECT_EQ(coins->Value(), 160);
}

TEST(SharedValues, ASceneWiringEndsWithItsObject) {
  ValueRegistry values;
  SharedEvent* placement = values.AddEvent("PlacementEvent");
  engine::Engine e;
  engine::SceneObject* tutorial = e.CreateObject("Tutorial");
  int steps = 0;
  placement->AddListener([&] { ++steps; }, tutorial);
  placement->Raise();
  e.Destroy(tutorial);
  e.Frame(1.0f / 60);
  placement->Raise();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(placement->listenerCount(), 0u);
}

TEST(SharedValues, ListenersAddedOrRemovedWhileNotifyingTakeEffectNextTime) {
  ValueRegistry values;
  SharedInt* stars = values.AddInt("Stars");
  int first = 0, late = 0;
  int lateId = 0;
  int firstId = 0;
  firstId = stars->AddListener([&](int) {
    ++first;
    if (lateId == 0) lateId = stars->AddListener([&](int) { ++late; });
    stars->RemoveListener(firstId);
  });
  stars->SetValue(1);
  EXPECT_EQ(late, 0);
  stars->SetValue(2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 1);
}

TEST(SharedValues, TwoValuesNeverShareAName) {
  ValueRegistry values;
  ASSERT_NE(values.AddInt("Coins"), nullptr);
  EXPECT_EQ(values.AddInt("Coins"), nullptr);
  EXPECT_EQ(values.AddBool("Coins"), nullptr);
  EXPECT_EQ(values.AddEvent("Coins"), nullptr);
  EXPECT_EQ(values.AddInt(""), nullptr);
  EXPECT_EQ(values.FindBool("Coins"), nullptr);
  EXPECT_EQ(values.FindInt("Coins")->name(), "Coins");
  EXPECT_EQ(values.ints().size(), 1u);
}
