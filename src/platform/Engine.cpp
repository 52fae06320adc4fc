/*
 * Runs the scene: it owns the objects, wakes their components, drives each frame and tears objects
 * down. Components are also held as plain pointers in a main list and in per-type lists, so
 * removal goes in stages: mark as dying, run the callbacks, clear the alive flags, compact the
 * lists, and only then free the memory. Awakes wait in a queue while a build is open. Scene loads
 * are only noted when asked for and are carried out at the end of a frame, or in pieces by the
 * caller.
 */
#include "platform/Engine.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace engine {

namespace {
// Engines form a chain through previous_: creating one makes it current, and destroying the
// current one brings back the engine before it.
Engine* g_engine = nullptr;

// Only sets flags, on the whole subtree at once. The objects stay alive and in the lists until
// DestroyNow.
void MarkDying(SceneObject* o) {
  o->life()->dying = true;
  for (auto& c : o->components())
    c->life()->dying = true;
  for (Transform* ch : o->transform()->children())
    MarkDying(ch->gameObject());
}

void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (Transform* ch : o->transform()->children())
    CollectSubtree(ch->gameObject(), out);
}
}  // namespace

Engine::Engine() : previous_(g_engine) {
  g_engine = this;
}

Engine::~Engine() {
  // Tear the scene down while the services still exist, so OnDestroy may use them.
  std::vector<SceneObject*> roots;
  // The roots are gathered first because DestroyNow moves entries out of objects_ and its
  // callbacks may add new ones.
  for (auto& o : objects_)
    if (o && !o->transform()->parent()) roots.push_back(o.get());
  for (SceneObject* r : roots) {
    MarkDying(r);
    DestroyNow(r);
  }
  CompactLists();
  graveyard_.clear();
  if (g_engine == this) g_engine = previous_;
}

Engine& Engine::Current() {
  assert(g_engine && "no engine exists: create an engine::Engine first");
  return *g_engine;
}

bool Engine::HasCurrent() {
  return g_engine != nullptr;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextId_++));
  SceneObject* o = objects_.back().get();
  if (parent) {
    // A new object has no components yet, so no lifecycle call can fire here.
    o->transform()->SetParent(parent, false);
  }
  return o;
}

// Slots can be null between DestroyNow, which moves the objects out, and CompactLists. A dying
// object is still found until its alive flag is cleared.
SceneObject* Engine::FindById(uint64_t id) const {
  for (auto& o : objects_)
    if (o && o->id() == id && o->life()->alive) return o.get();
  return nullptr;
}

// A child of an object already being destroyed carries the dying mark too, so it is not queued a
// second time.
void Engine::Destroy(SceneObject* obj) {
  if (!obj || obj->isDestroying() || !obj->life()->alive) return;
  MarkDying(obj);
  pendingDestroy_.push_back(Ref<SceneObject>(obj));
}

void Engine::DontDestroyOnLoad(SceneObject* obj) {
  if (!obj) return;
  // A scene load looks at keep_ on root objects only; left under a parent, the object would go
  // down with that parent's tree.
  if (obj->transform()->parent()) obj->transform()->SetParent(nullptr, true);
  obj->keep_ = true;
}

bool Engine::IsFindable(const Component* c) const {
  const SceneObject* o = c->gameObject();
  return c->life()->alive && !o->isDestroying() && o->activeInHierarchy();
}

Engine::TypeList& Engine::ListOf(std::type_index type, Matcher matches) const {
  auto it = typeLists_.find(type);
  if (it != typeLists_.end()) return *it->second;
  auto list = std::make_unique<TypeList>();
  list->matches = matches;
  // The bit follows the number of lists already kept: the third list gets 1 << 2 = 4, and from the
  // 65th on the bit stays 0.
  if (typeLists_.size() < 64) list->bit = uint64_t{1} << typeLists_.size();
  for (Component* c : components_)
    if (c->life()->alive && matches(c)) {
      list->items.push_back(c);
      c->kinds_ |= list->bit;
    }
  // Which lists a dynamic type belongs to is worked out again with the new list in.
  membership_.clear();
  return *typeLists_.emplace(type, std::move(list)).first->second;
}

// Which lists match depends only on the dynamic type, so the first component of a type pays for
// the tests and later ones reuse the answer until a new list clears the cache.
const Engine::Membership& Engine::MembershipOf(Component* c) const {
  std::type_index dynamicType(typeid(*c));
  auto it = membership_.find(dynamicType);
  if (it != membership_.end()) return it->second;
  Membership m;
  for (auto& [type, list] : typeLists_)
    if (list->matches(c)) {
      m.lists.push_back(list.get());
      m.kinds |= list->bit;
    }
  return membership_.emplace(dynamicType, std::move(m)).first->second;
}

void Engine::Register(Component* c) {
  components_.push_back(c);
  const Membership& m = MembershipOf(c);
  c->kinds_ = m.kinds;
  // The membership must be used up before Awake runs below: a first ListOf call for some type made
  // from there clears membership_ and with it the entry m refers to.
  for (TypeList* list : m.lists)
    list->items.push_back(c);
  if (buildDepth_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (c->gameObject()->activeInHierarchy()) {
    RunAwake(c);
    if (c->enabled()) RunEnable(c);
  }
}

// The flag is set before the call, so re-entry from within Awake cannot run it twice. RunEnable
// and RunDisable do the same, which keeps OnEnable and OnDisable in pairs.
void Engine::RunAwake(Component* c) {
  if (c->awoken_) return;
  c->awoken_ = true;
  c->Awake();
}

void Engine::RunEnable(Component* c) {
  if (c->enableCalled_ || !c->awoken_) return;
  c->enableCalled_ = true;
  c->OnEnable();
}

void Engine::RunDisable(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void Engine::EndBuild() {
  assert(buildDepth_ > 0 && "EndBuild without BeginBuild");
  if (--buildDepth_ > 0) return;
  std::vector<Component*> queue;
  // The queue is taken out first because an Awake may open a build of its own, which fills and
  // drains pendingAwake_ while this loop is running.
  queue.swap(pendingAwake_);
  for (Component* c : queue)
    Wake(c);
}

void Engine::Wake(Component* c) {
  if (!c->life()->alive || c->awoken_) return;
  if (!c->gameObject()->activeInHierarchy()) return;  // wakes when first shown
  RunAwake(c);
  // Asked again because Awake may have disabled the component or hidden its object.
  if (c->enabled() && c->gameObject()->activeInHierarchy()) RunEnable(c);
}

SceneObject* Engine::Instantiate(const Template& t, Vec3 position, Quat rotation,
                                 Transform* parent) {
  if (!t) return nullptr;
  // The build stays open until the parent and pose are set, so Awake sees the final placement.
  // Inside an outer build, the wakes wait for that build to end instead.
  BeginBuild();
  SceneObject* root = t.build(*this);
  if (root) {
    root->transform()->SetParent(parent, false);
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
  }
  EndBuild();
  return root;
}

SceneObject* Engine::Instantiate(const Template& t, Transform* parent) {
  if (!t) return nullptr;
  BeginBuild();
  SceneObject* root = t.build(*this);
  if (root) root->transform()->SetParent(parent, false);
  EndBuild();
  return root;
}

// Registering an index again replaces its entry in place, so each index appears once.
void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder build) {
  for (auto& s : scenes_)
    if (s.index == buildIndex) {
      s.name = std::move(name);
      s.build = std::move(build);
      return;
    }
  scenes_.push_back({buildIndex, std::move(name), std::move(build)});
}

bool Engine::HasScene(int buildIndex) const {
  return std::any_of(scenes_.begin(), scenes_.end(),
                     [&](const SceneEntry& s) { return s.index == buildIndex; });
}

int Engine::FirstSceneIndex() const {
  int best = -1;
  for (auto& s : scenes_)
    if (best < 0 || s.index < best) best = s.index;
  return best;
}

void Engine::LoadScene(int buildIndex) {
  if (HasScene(buildIndex)) requestedScene_ = buildIndex;
}

void Engine::LoadScene(const std::string& name) {
  for (auto& s : scenes_)
    if (s.name == name) {
      requestedScene_ = s.index;
      return;
    }
}

void Engine::LoadSceneNow(int buildIndex) {
  if (!HasScene(buildIndex)) return;
  // Finishing the old load comes first because its Awakes may call LoadScene, which would
  // otherwise overwrite the index set below.
  WakeBuiltScene(SIZE_MAX);
  requestedScene_ = buildIndex;
  ApplySceneLoad();
}

void Engine::AddHook(FramePhase phase, std::function<void()> fn) {
  hooks_.emplace_back(phase, std::move(fn));
}

void Engine::RunHooks(FramePhase p) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].first == p) hooks_[i].second();
}

void Engine::Frame(float dt) {
  WakeBuiltScene(SIZE_MAX);
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;
  scheduler_.SetClock(time_.time, time_.frameCount);

  RunHooks(FramePhase::kInput);

  // Index-based walks: components added meanwhile land at the end and wait for the next phase.
  size_t n = components_.size();
  // Entries leave components_ only in CompactLists, which a frame reaches after LateUpdate, so n
  // stays in range. A component added during Update of frame 5 gets both Start and its first
  // Update in frame 6.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }

  RunHooks(FramePhase::kUiEvents);

  n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->Update();
  }

  scheduler_.Resume(time_.time, time_.frameCount);

  RunHooks(FramePhase::kTweens);

  n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }

  ApplyDestroys();
  // While loads are held the request stays pending. A scene loaded here is drawn by this frame's
  // hooks before its Start calls have run.
  if (!holdSceneLoads_) ApplySceneLoad();

  RunHooks(FramePhase::kDraw);
}

// Every OnDisable in the subtree comes before the first OnDestroy, and both run while the whole
// subtree is still linked and alive. Memory is only moved to the graveyard here, since the lists
// still point at the components.
void Engine::DestroyNow(SceneObject* obj) {
  std::vector<SceneObject*> subtree;
  CollectSubtree(obj, subtree);
  for (SceneObject* o : subtree)
    for (auto& c : o->components_)
      RunDisable(c.get());
  for (SceneObject* o : subtree)
    for (auto& c : o->components_)
      if (c->awoken_) c->OnDestroy();
  if (Transform* p = obj->transform()->parent()) {
    auto& sib = p->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), obj->transform()), sib.end());
    obj->transform()->parent_ = nullptr;
  }
  for (SceneObject* o : subtree) {
    o->life()->alive = false;
    for (auto& c : o->components_)
      c->life()->alive = false;
  }
  for (auto& up : objects_)
    if (up && !up->life()->alive) graveyard_.push_back(std::move(up));
  listsDirty_ = true;
}

// Must run before the graveyard is cleared, as the test for dead entries reads the components
// themselves. The removal keeps the remaining entries in creation order.
void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  auto dead = [](Component* c) { return !c->life()->alive; };
  components_.erase(std::remove_if(components_.begin(), components_.end(), dead),
                    components_.end());
  for (auto& [type, list] : typeLists_)
    list->items.erase(std::remove_if(list->items.begin(), list->items.end(), dead),
                      list->items.end());
  pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(),
                                     [](Component* c) { return !c->life()->alive; }),
                      pendingAwake_.end());
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void Engine::ApplyDestroys() {
  // An OnDestroy may call Destroy again; that lands in a new batch, and the loop goes on until
  // none is left.
  while (!pendingDestroy_.empty()) {
    std::vector<Ref<SceneObject>> batch;
    batch.swap(pendingDestroy_);
    for (auto& r : batch)
      if (SceneObject* o = r.get()) DestroyNow(o);
  }
  CompactLists();
  graveyard_.clear();
  scheduler_.Sweep();
}

void Engine::ApplySceneLoad() {
  if (BuildRequestedScene()) WakeBuiltScene(SIZE_MAX);
}

bool Engine::BuildRequestedScene() {
  // The old load must finish before anything is freed: CompactLists does not clean waking_, which
  // would keep pointers to deleted components.
  WakeBuiltScene(SIZE_MAX);
  if (requestedScene_ < 0) return false;
  int index = requestedScene_;
  // Cleared before the callbacks and the builder run, so a LoadScene call made by them stays as a
  // request for a later load.
  requestedScene_ = -1;
  const SceneEntry* entry = nullptr;
  for (auto& s : scenes_)
    if (s.index == index) entry = &s;
  if (!entry) return false;

  std::vector<SceneObject*> roots;
  for (auto& o : objects_)
    if (o && o->life()->alive && !o->transform()->parent() && !o->keep_) roots.push_back(o.get());
  for (SceneObject* r : roots) {
    if (!r->life()->alive) continue;
    MarkDying(r);
    DestroyNow(r);
  }
  pendingDestroy_.clear();
  CompactLists();
  graveyard_.clear();
  scheduler_.Sweep();

  activeIndex_ = entry->index;
  activeName_ = entry->name;
  SceneBuilder build = entry->build;  // the builder may register scenes
  BeginBuild();
  build(*this);
  // What EndBuild does, its wakes left to WakeBuiltScene.
  assert(buildDepth_ == 1 && "a scene load inside a build");
  --buildDepth_;
  waking_.clear();
  waking_.swap(pendingAwake_);
  wakeNext_ = 0;
  sceneWaking_ = true;
  return true;
}

// Components that Wake skips use up count as well. With five queued and a count of 2, the calls
// return false, false and true. It also returns true when no load is in progress, and sceneLoads_
// goes up only on the call that finishes one.
bool Engine::WakeBuiltScene(size_t count) {
  if (!sceneWaking_) return true;
  for (; count > 0 && wakeNext_ < waking_.size(); --count)
    Wake(waking_[wakeNext_++]);
  if (wakeNext_ < waking_.size()) return false;
  sceneWaking_ = false;
  waking_.clear();
  wakeNext_ = 0;
  ++sceneLoads_;
  return true;
}

}  // namespace engine
