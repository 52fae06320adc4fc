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

// The running test's log, or null between tests, in which case Note writes nothing. Two engines
// may write to it in one test.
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

// TearDown clears g_log before the members go, so probes that go down with the engine write
// nothing. The engine is declared after log and is therefore destroyed before it.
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
  // Phases run across objects: both Starts come before the first Update. The updates of b are
  // missing because its logUpdates is off.
  EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    void Update() override {
      // The done flag allows one spawn; a second in the next frame would add its own Awake and
      // OnEnable to the log checked there.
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
  // Puts waking off while the object is built. Without it the probe would wake as soon as it was
  // added, as in the test above, before SetActive(false) could hide it.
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
  // Destroy only marks the object for now: the handle still tests true, but IsLiveAndWell already
  // reports false.
  engine.Destroy(parent);
  EXPECT_TRUE(rp) << "still there until the frame ends";
  EXPECT_FALSE(rp.IsLiveAndWell());
  engine.Frame(0.1f);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_FALSE(probe);
  // The child goes with its parent. Both are disabled, parent first, before either is destroyed.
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
  // Taken while both exist; objects() holds them in creation order, so 0 is keep and 1 is drop.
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
  // The old scene is taken down before the new one wakes. The kept object has no entry, so it is
  // neither disabled nor woken again, and new.Start is left for the next frame.
  EXPECT_EQ(log, (std::vector<std::string>{"drop.OnDisable", "drop.OnDestroy", "new.Awake",
                                           "new.OnEnable"}));
}

// Asks for scene 1 when it wakes, as a new player's home screen asks for the first level.
class GoOn : public Component {
 public:
  void Awake() override { engine().LoadScene(1); }
};

// A home that asks for the level in its Awake, and a level of five objects.
void RegisterHomeAndLevel(Engine& e) {
  e.RegisterScene(0, "Home", [](Engine& en) {
    en.CreateObject("home")->AddComponent<Probe>()->logUpdates = true;
    // This object carries no Probe, so it leaves no trace in the log, yet it counts as an object
    // to wake.
    en.CreateObject("go")->AddComponent<GoOn>();
  });
  e.RegisterScene(1, "Level", [](Engine& en) {
    for (const char* name : {"l1", "l2", "l3", "l4", "l5"})
      en.CreateObject(name)->AddComponent<Probe>()->logUpdates = true;
  });
}

TEST_F(LifecycleTest, SceneLoadInPiecesDoesWhatTheFramesLoadDoes) {
  // The frame's own load: home, its first frame, then the level at that frame's end.
  RegisterHomeAndLevel(engine);
  engine.LoadSceneNow(0);
  engine.Frame(0.1f);
  engine.Frame(0.1f);
  const std::vector<std::string> whole = log;
  ASSERT_EQ(engine.activeSceneName(), "Level");

  // The same in pieces, two objects woken a call, with a frame between the loads.
  log.clear();
  Engine stepped;
  RegisterHomeAndLevel(stepped);
  // While loads are held, Frame does not run them; the caller must call BuildRequestedScene and
  // then WakeBuiltScene until it returns true.
  stepped.HoldSceneLoads(true);
  stepped.LoadScene(0);
  ASSERT_TRUE(stepped.sceneRequested());
  ASSERT_TRUE(stepped.BuildRequestedScene());
  EXPECT_TRUE(log.empty()) << "nothing wakes in the build";
  EXPECT_EQ(stepped.sceneLoads(), 0);
  // Wakes one object and returns false because "go" is still asleep. The load is counted only once
  // the second call has woken that one too, and its waking asks for scene 1.
  EXPECT_FALSE(stepped.WakeBuiltScene(1));
  EXPECT_EQ(log, (std::vector<std::string>{"home.Awake", "home.OnEnable"}));
  EXPECT_TRUE(stepped.WakeBuiltScene(1));
  EXPECT_EQ(stepped.sceneLoads(), 1);
  stepped.Frame(0.1f);
  EXPECT_EQ(stepped.activeSceneName(), "Home") << "a held load waits for its build";
  EXPECT_TRUE(stepped.sceneRequested());
  ASSERT_TRUE(stepped.BuildRequestedScene());
  // Starts at 1 for the last call, which returns true and skips the loop body: 2 + 2 + 1 objects
  // give false, false, true, so 3.
  int calls = 1;
  while (!stepped.WakeBuiltScene(2))
    ++calls;
  EXPECT_EQ(calls, 3) << "five objects, two a call";
  stepped.HoldSceneLoads(false);
  stepped.Frame(0.1f);
  // The logs can match only if home gets its one frame before the level is built and the level
  // gets one after it has woken, as in the first run.
  EXPECT_EQ(log, whole);
  EXPECT_EQ(stepped.sceneLoads(), 2);
  EXPECT_FALSE(stepped.BuildRequestedScene()) << "nothing asked for";
}

TEST_F(LifecycleTest, FrameFinishesASceneLeftHalfWoken) {
  RegisterHomeAndLevel(engine);
  engine.LoadScene(1);
  ASSERT_TRUE(engine.BuildRequestedScene());
  // Two of the five are awake. Frame must wake the other three before the first Start, so that no
  // object starts or updates while another still sleeps.
  EXPECT_FALSE(engine.WakeBuiltScene(2));
  engine.Frame(0.1f);
  EXPECT_EQ(engine.sceneLoads(), 1);
  const std::vector<std::string> expected = {
      "l1.Awake",      "l1.OnEnable",   "l2.Awake",      "l2.OnEnable",   "l3.Awake",
      "l3.OnEnable",   "l4.Awake",      "l4.OnEnable",   "l5.Awake",      "l5.OnEnable",
      "l1.Start",      "l2.Start",      "l3.Start",      "l4.Start",      "l5.Start",
      "l1.Update",     "l2.Update",     "l3.Update",     "l4.Update",     "l5.Update",
      "l1.LateUpdate", "l2.LateUpdate", "l3.LateUpdate", "l4.LateUpdate", "l5.LateUpdate"};
  EXPECT_EQ(log, expected);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsHiddenAndDestroyedObjects) {
  SceneObject* hidden = engine.CreateObject("hidden");
  hidden->AddComponent<Probe>();
  hidden->SetActive(false);
  SceneObject* dying = engine.CreateObject("dying");
  dying->AddComponent<Probe>();
  // No frame runs after this, so the object still exists and the search must skip it for being
  // marked.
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
  // The parent is at x 10 with scale 2, so the kept world place gives (12 - 10) / 2 = 1 here and
  // (4 - 0) / 2 = 2 for y.
  EXPECT_NEAR(b->transform()->localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->localPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->position().x, 12.0f, 1e-5f);
  // Without a parent, local and world values are the same, so the scale must come back to 1
  // whatever it was under the doubled parent.
  b->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(b->transform()->position().y, 4.0f, 1e-5f);
  EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-5f);
}

}  // namespace
