// The data of an animator: parameters, states with their clips, and the transitions between them.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/AnimationClip.hpp"

namespace engine {

/// Authored in code once and shared (as `std::shared_ptr<const AnimatorController>`) by every
/// animator that uses it; it is never changed while animators play it.
///
///   auto c = std::make_shared<AnimatorController>("Pack_1");
///   c->AddTrigger("Fall");
///   c->AddBool("Win");
///   c->AddInt("AnimeID", 0);
///   c->AddState("Idle", idleClip);            // the first state is the default one
///   c->AddState("Fall", fallClip);
///   c->AddTransition("Idle", "Fall").WhenTrigger("Fall");
///   c->AddAnyStateTransition("Win").WhenBool("Win", true);
///   c->AddTransition("Fall", "Idle").AfterExitTime(1.0f);
///
/// References returned by the Add functions stay valid for the controller's lifetime.
class AnimatorController {
 public:
  enum class ParamType { kTrigger, kBool, kInt };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::kTrigger;
    int defaultValue = 0;  // bools: 0 or 1
  };

  /// One test on a parameter; a transition fires when all of its conditions hold.
  struct Condition {
    enum class Mode {
      kTrigger,  // the trigger is set (the transition consumes it)
      kBoolEquals,
      kIntEquals,
      kIntNotEquals,
      kIntGreater,
      kIntLess,
    };
    std::string parameter;
    Mode mode = Mode::kTrigger;
    int value = 0;  // bools: 0 or 1
  };

  struct Transition {
    /// Source state; empty for a transition from any state.
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    /// With `hasExitTime`, the transition waits until the source state's normalized time
    /// (plays of its clip since entering it) reaches `exitTime`. A transition with neither
    /// an exit time nor a condition never fires.
    bool hasExitTime = false;
    float exitTime = 1;
    /// For any-state transitions: may fire while the animator is already in `to`.
    bool canTransitionToSelf = false;

    Transition& WhenTrigger(const std::string& trigger);
    Transition& WhenBool(const std::string& name, bool value);
    Transition& WhenInt(const std::string& name, Condition::Mode mode, int value);
    Transition& WhenIntEquals(const std::string& name, int value) {
      return WhenInt(name, Condition::Mode::kIntEquals, value);
    }
    Transition& WhenIntGreater(const std::string& name, int value) {
      return WhenInt(name, Condition::Mode::kIntGreater, value);
    }
    Transition& WhenIntLess(const std::string& name, int value) {
      return WhenInt(name, Condition::Mode::kIntLess, value);
    }
    /// Normalized time of the source state after which it may fire (1 = one whole play).
    Transition& AfterExitTime(float normalizedTime);
    Transition& ToSelf(bool allowed = true);
  };

  struct State {
    std::string name;
    AnimationClip clip;
    /// Play-speed multiplier of the clip.
    float speed = 1;
  };

  explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  /// Declares parameters with their starting values. Redeclaring a name replaces it.
  void AddTrigger(const std::string& name);
  void AddBool(const std::string& name, bool defaultValue = false);
  void AddInt(const std::string& name, int defaultValue = 0);

  /// Adds a state (the first added is the default until `SetDefaultState`).
  State& AddState(const std::string& name, AnimationClip clip = {}, float speed = 1);
  void SetDefaultState(const std::string& name) { default_ = name; }
  /// Transitions are tried in the order added, any-state ones before those of the current state.
  Transition& AddTransition(const std::string& from, const std::string& to);
  Transition& AddAnyStateTransition(const std::string& to);

  const std::string& defaultState() const;
  /// The state of that name, or null.
  const State* FindState(const std::string& name) const;
  const std::deque<State>& states() const { return states_; }
  const std::deque<Transition>& transitions() const { return transitions_; }
  const std::vector<Parameter>& parameters() const { return parameters_; }

 private:
  void AddParameter(const std::string& name, ParamType type, int value);
  std::string name_;
  std::string default_;
  std::vector<Parameter> parameters_;
  std::deque<State> states_;
  std::deque<Transition> transitions_;
};

}  // namespace engine
