// The engine core: lifecycle order, weak handles, destroys and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.hpp"

using engine::Component;
using engine::Engine;
using engine::Ref;
using engine::SceneObject;

namespace {

std::vector<std::string>* g_log = nullptr;

// Writes "<name>.<call>" for every lifecycle call it receives.
class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (logUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (logUpdates) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool logUpdates = false;

 private:
  void Note(const char* what) {
    if (g_log) g_log->push_back(gameObject()->name() + "." + what);
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

TEST_F(LifecycleTest, SceneObjectsWakeAtLoadAndStartOnTheFirstFrame) {
  engine.RegisterScene(0, "A", [](Engine& e) {
    e.CreateObject("a")->AddComponent<Probe>()->logUpdates = true;
    e.CreateObject("b")->AddComponent<Probe>();
  });
  engine.LoadSceneNow(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  log.clear();
  engine.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    void Update() override {
      if (!done) engine().CreateObject("late")->AddComponent<Probe>()->logUpdates = true;
      done = true;
    }
    bool done = false;
  };
  engine.CreateObject("s")->AddComponent<Spawner>();
  engine.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}))
      << "created in Update: woken at once, nothing more until it has started";
  log.clear();
  engine.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HiddenObjectWakesWhenFirstShown) {
  engine.BeginBuild();
  SceneObject* o = engine.CreateObject("h");
  o->AddComponent<Probe>();
  o->SetActive(false);
  engine.EndBuild();
  EXPECT_TRUE(log.empty());
  engine.Frame(0.1f);
  EXPECT_TRUE(log.empty());
  o->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
  log.clear();
  engine.Frame(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"h.Start"}));
  log.clear();
  o->SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"h.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  SceneObject* parent = engine.CreateObject("p");
  parent->AddComponent<Probe>();
  SceneObject* child = engine.CreateObject("c", parent->transform());
  child->AddComponent<Probe>();
  Ref<SceneObject> rp(parent), rc(child);
  Ref<Probe> probe(child->GetComponent<Probe>());
  engine.Frame(0.1f);
  log.clear();
  engine.Destroy(parent);
  EXPECT_TRUE(rp) << "still there until the frame ends";
  EXPECT_FALSE(rp.IsLiveAndWell());
  engine.Frame(0.1f);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(probe);
  EXPECT_EQ(log,
            (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadKeepsExactlyTheKeptObjects) {
  engine.RegisterScene(0, "Home", [](Engine& e) {
    SceneObject* keep = e.CreateObject("keep");
    keep->AddComponent<Probe>();
    e.DontDestroyOnLoad(keep);
    e.CreateObject("drop")->AddComponent<Probe>();
  });
  engine.RegisterScene(1, "Level", [](Engine& e) { e.CreateObject("new")->AddComponent<Probe>(); });
  engine.LoadSceneNow(0);
  Ref<SceneObject> keep(engine.objects()[0].get()), drop(engine.objects()[1].get());
  engine.Frame(0.1f);
  log.clear();
  engine.LoadScene(1);
  EXPECT_EQ(engine.activeSceneIndex(), 0) << "a load waits for the end of the frame";
  engine.Frame(0.1f);
  EXPECT_EQ(engine.activeSceneIndex(), 1);
  EXPECT_EQ(engine.activeSceneName(), "Level");
  EXPECT_TRUE(keep);
  EXPECT_FALSE(drop);
  EXPECT_EQ(log, (std::vector<std::string>{"drop.OnDisable", "drop.OnDestroy", "new.Awake",
                                           "new.OnEnable"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsHiddenAndDestroyedObjects) {
  SceneObject* hidden = engine.CreateObject("hidden");
  hidden->AddComponent<Probe>();
  hidden->SetActive(false);
  SceneObject* dying = engine.CreateObject("dying");
  dying->AddComponent<Probe>();
  engine.Destroy(dying);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
  SceneObject* shown = engine.CreateObject("shown");
  Probe* p = shown->AddComponent<Probe>();
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), p);
}

TEST_F(LifecycleTest, ReparentKeepsTheWorldPosition) {
  SceneObject* a = engine.CreateObject("a");
  a->transform()->SetPosition({10, 0, 0});
  a->transform()->SetLocalScale({2, 2, 2});
  SceneObject* b = engine.CreateObject("b");
  b->transform()->SetPosition({12, 4, 0});
  b->transform()->SetParent(a->transform(), true);
  EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->localPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5f);
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->position().y, 4.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-5f);
}

}  // namespace
