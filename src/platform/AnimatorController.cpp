/*
 * Collects the parameters, states and transitions that an animator reads. The Add methods store an
 * entry and, for states and transitions, return a reference to it, so the When and After calls
 * chained on a transition edit the stored one. Conditions add up, and all must hold together.
 */
#include "platform/AnimatorController.hpp"

namespace engine {

using Transition = AnimatorController::Transition;
using Condition = AnimatorController::Condition;

Transition& Transition::WhenTrigger(const std::string& trigger) {
  // The 0 is only a filler, as a trigger is tested for being set and not compared with a value.
  conditions.push_back({trigger, Condition::Mode::kTrigger, 0});
  return *this;
}

Transition& Transition::WhenBool(const std::string& name, bool value) {
  conditions.push_back({name, Condition::Mode::kBoolEquals, value ? 1 : 0});
  return *this;
}

Transition& Transition::WhenInt(const std::string& name, Condition::Mode mode, int value) {
  conditions.push_back({name, mode, value});
  return *this;
}

Transition& Transition::AfterExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

Transition& Transition::ToSelf(bool allowed) {
  canTransitionToSelf = allowed;
  return *this;
}

void AnimatorController::AddParameter(const std::string& name, ParamType type, int value) {
  // Declaring a name again replaces its type and default, so names stay unique.
  for (Parameter& p : parameters_)
    if (p.name == name) {
      p = {name, type, value};
      return;
    }
  parameters_.push_back({name, type, value});
}

void AnimatorController::AddTrigger(const std::string& name) {
  AddParameter(name, ParamType::kTrigger, 0);
}

void AnimatorController::AddBool(const std::string& name, bool defaultValue) {
  AddParameter(name, ParamType::kBool, defaultValue ? 1 : 0);
}

void AnimatorController::AddInt(const std::string& name, int defaultValue) {
  AddParameter(name, ParamType::kInt, defaultValue);
}

AnimatorController::State& AnimatorController::AddState(const std::string& name, AnimationClip clip,
                                                        float speed) {
  states_.push_back({name, std::move(clip), speed});
  // The first state added becomes the default.
  if (default_.empty()) default_ = name;
  return states_.back();
}

Transition& AnimatorController::AddTransition(const std::string& from, const std::string& to) {
  Transition t;
  t.from = from;
  t.to = to;
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

Transition& AnimatorController::AddAnyStateTransition(const std::string& to) {
  // An empty source name is what marks a transition as leaving from any state.
  return AddTransition("", to);
}

const std::string& AnimatorController::defaultState() const {
  return default_;
}

// The pointer leads into this controller's own list, so it must not outlive the controller. If two
// states share a name, the earlier one is found.
const AnimatorController::State* AnimatorController::FindState(const std::string& name) const {
  for (const State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace engine
