/*
 * Runs a state machine over shared clips. Each Update moves the clock, poses the transforms, fires
 * the events passed and then looks for a transition, whose target Enter makes current. Enter
 * resolves the track paths once into targets_, which Pose reads by track index, so the two lists
 * must stay aligned. Event callbacks may change the state or the controller in the middle of an
 * update; generation_ changes whenever that happens, and the code compares it after callbacks
 * before touching the old state again.
 */
#include "platform/Animator.hpp"

#include <cmath>

#include "platform/Engine.hpp"
#include "platform/Inspect.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"

namespace engine {

PC_INSPECT(Animator, speed)
PC_INSPECT_COMPUTED(Animator, "state", [](const Animator& a) { return a.currentStateName(); })
PC_INSPECT_COMPUTED(Animator, "normalizedTime",
                    [](const Animator& a) { return a.normalizedTime(); })

namespace {

using ParamType = AnimatorController::ParamType;
using Mode = AnimatorController::Condition::Mode;

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a direct second child. The starting transform itself is not considered.
Transform* FindDescendant(Transform* t, const std::string& name) {
  for (Transform* ch : t->children()) {
    if (ch->gameObject()->name() == name) return ch;
    if (Transform* deeper = FindDescendant(ch, name)) return deeper;
  }
  return nullptr;
}

// A looping clip with a tiny length could otherwise spin through millions of loops in a frame.
constexpr int kMaxLoopsPerFrame = 64;

}  // namespace

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // state_ points into the previous controller, which the assignment above may have freed.
  state_ = nullptr;
  stateName_.clear();
  targets_.clear();
  enterCount_ = 0;
  // Enter bumps this too, but a null controller returns before reaching it, and a running
  // FireEvents must still notice the swap.
  ++generation_;
  if (!controller_) return;
  for (const AnimatorController::Parameter& p : controller_->parameters()) {
    if (Param* mine = FindParam(p.name)) {
      mine->type = p.type;
      mine->value = p.defaultValue;
    } else {
      params_.push_back({p.name, p.type, p.defaultValue});
    }
  }
  // A controller without states yields null here, which Enter turns into an empty state.
  Enter(controller_->FindState(controller_->defaultState()));
}

Animator::Param* Animator::FindParam(const std::string& name) {
  for (Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// An existing parameter keeps its type and only the value changes. All kinds share one int, with
// nonzero meaning true or set.
void Animator::Set(const std::string& name, ParamType type, int value) {
  if (Param* p = FindParam(name)) {
    p->value = value;
    return;
  }
  params_.push_back({name, type, value});
}

void Animator::SetTrigger(const std::string& name) {
  Set(name, ParamType::kTrigger, 1);
}

void Animator::ResetTrigger(const std::string& name) {
  Set(name, ParamType::kTrigger, 0);
}

bool Animator::GetTrigger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0;
}

void Animator::SetBool(const std::string& name, bool value) {
  Set(name, ParamType::kBool, value ? 1 : 0);
}

bool Animator::GetBool(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  Set(name, ParamType::kInt, value);
}

int Animator::GetInteger(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->value : 0;
}

void Animator::AddEventListener(const std::string& function, std::function<void()> callback) {
  listeners_[function] = std::move(callback);
}

void Animator::RemoveEventListener(const std::string& function) {
  listeners_.erase(function);
}

void Animator::Play(const std::string& state) {
  if (!controller_) return;
  // Playing the current state restarts it.
  if (const AnimatorController::State* s = controller_->FindState(state)) Enter(s);
}

float Animator::normalizedTime() const {
  if (!state_) return 0;
  return time_ / state_->clip.Duration();
}

// A plain name is looked up at any depth, but a path with slashes follows direct children step by
// step. "Rig/Body" takes child "Rig", then its child "Body"; a missing step ends the walk with
// null.
Transform* Animator::Resolve(const std::string& path) const {
  Transform* t = transform();
  if (path.empty()) return t;
  if (path.find('/') == std::string::npos) return FindDescendant(t, path);
  size_t start = 0;
  while (t && start <= path.size()) {
    size_t end = path.find('/', start);
    std::string part =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    Transform* next = nullptr;
    for (Transform* ch : t->children())
      if (ch->gameObject()->name() == part) {
        next = ch;
        break;
      }
    t = next;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return t;
}

void Animator::Enter(const AnimatorController::State* state) {
  ++generation_;
  state_ = state;
  time_ = 0;
  // Lets the next Update fire events placed at time 0, which an exclusive lower bound would miss.
  fresh_ = true;
  targets_.clear();
  if (!state_) {
    stateName_.clear();
    return;
  }
  stateName_ = state_->name;
  ++enterCount_;
  // A missing transform still gets an entry, which keeps the indexes in line with the tracks.
  for (const AnimationClip::Track& track : state_->clip.tracks)
    targets_.emplace_back(Resolve(track.path));
  // Posed at once, so the previous state's pose does not linger until the next update.
  Pose(0);
}

void Animator::Pose(float time) {
  const AnimationClip& clip = state_->clip;
  float len = clip.Duration();
  // With a length of 1.2, time 3.0 samples a looping clip at 0.6 and holds any other at 1.2.
  float local = clip.loop ? std::fmod(time, len) : std::min(time, len);
  for (size_t i = 0; i < clip.tracks.size() && i < targets_.size(); ++i) {
    Transform* t = targets_[i].get();
    if (!t) continue;
    const AnimationClip::Track& track = clip.tracks[i];
    // An empty track would otherwise overwrite the transform with its default base value.
    if (!track.sine && track.keys.empty()) continue;
    Vec3 v = AnimationClip::Sample(track, local);
    switch (track.property) {
      case AnimProperty::kPosition:
        t->SetLocalPosition(v);
        break;
      case AnimProperty::kRotation:
        t->SetLocalEulerAngles(v);
        break;
      case AnimProperty::kScale:
        t->SetLocalScale(v);
        break;
    }
  }
}

// Fires events later than from and up to to, so adjoining frames neither repeat nor skip one. For
// a looping clip of length 1 with an event at 0.25, going from 0.9 to 2.3 fires it at 1.25 and
// 2.25.
void Animator::FireEvents(float from, float to, bool includeFrom) {
  const AnimationClip& clip = state_->clip;
  if (clip.events.empty()) return;
  float len = clip.Duration();
  uint64_t gen = generation_;
  int firstLoop = 0, lastLoop = 0;
  if (clip.loop) {
    firstLoop = static_cast<int>(std::floor(from / len));
    lastLoop = std::min(static_cast<int>(std::floor(to / len)), firstLoop + kMaxLoopsPerFrame);
  }
  for (int loop = firstLoop; loop <= lastLoop; ++loop) {
    for (const AnimationClip::ClipEvent& ev : clip.events) {
      float at = ev.time + static_cast<float>(loop) * len;
      bool after = includeFrom ? at >= from : at > from;
      if (!after || at > to) continue;
      auto it = listeners_.find(ev.function);
      if (it == listeners_.end() || !it->second) continue;
      // A copy, so that a callback may replace or remove its own listener.
      std::function<void()> callback = it->second;
      callback();
      // The callback changed state or controller: the rest of this clip's events are stale.
      if (generation_ != gen) return;
    }
  }
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
  // A transition with neither an exit time nor a condition never fires.
  if (!t.hasExitTime && t.conditions.empty()) return false;
  // Without this, an any-state transition on a lasting condition would restart its own target
  // every frame.
  if (t.from.empty() && t.to == stateName_ && !t.canTransitionToSelf) return false;
  // An exit time of 0.9 on a two-second clip opens at 1.8 seconds and stays open, because
  // normalized time keeps growing.
  if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
  for (const AnimatorController::Condition& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    int v = p ? p->value : 0;
    switch (c.mode) {
      case Mode::kTrigger:
        if (v == 0) return false;
        break;
      case Mode::kBoolEquals:
        if ((v != 0) != (c.value != 0)) return false;
        break;
      case Mode::kIntEquals:
        if (v != c.value) return false;
        break;
      case Mode::kIntNotEquals:
        if (v == c.value) return false;
        break;
      case Mode::kIntGreater:
        if (v <= c.value) return false;
        break;
      case Mode::kIntLess:
        if (v >= c.value) return false;
        break;
    }
  }
  return true;
}

// Called only once Holds has passed every condition, so a trigger is not spent on a transition
// that fails for another reason.
void Animator::Consume(const AnimatorController::Transition& t) {
  for (const AnimatorController::Condition& c : t.conditions)
    if (c.mode == Mode::kTrigger)
      if (Param* p = FindParam(c.parameter)) p->value = 0;
}

void Animator::Update() {
  if (!controller_ || !state_) return;
  // Keep the controller alive through callbacks that swap it.
  std::shared_ptr<const AnimatorController> keep = controller_;
  float dt = engine().time().deltaTime * speed * state_->speed;
  float from = time_;
  // A negative speed stops the clock instead of running it backwards.
  time_ += std::max(dt, 0.0f);
  Pose(time_);
  uint64_t gen = generation_;
  bool includeFrom = fresh_;
  // Cleared before the events fire: a callback that enters a new state sets it again, and clearing
  // it afterwards would lose that state's events at time 0.
  fresh_ = false;
  FireEvents(from, time_, includeFrom);
  // A state entered by a callback keeps this frame; no transition is tried on top of it.
  if (generation_ != gen || !controller_ || !state_) return;

  // Any-state transitions first, then those leaving the current state; one per frame.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorController::Transition& t : controller_->transitions()) {
      bool anyState = t.from.empty();
      if (pass == 0 ? !anyState : (anyState || t.from != stateName_)) continue;
      const AnimatorController::State* target = controller_->FindState(t.to);
      // The target is checked before Consume, so a transition to an unknown state uses up no
      // trigger. Among transitions that hold, the first one added wins.
      if (!target || !Holds(t)) continue;
      Consume(t);
      Enter(target);
      return;
    }
  }
}

}  // namespace engine
