// Plays an animator controller on an object: parameters, the current state and its clip.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AnimatorController.hpp"
#include "platform/Component.hpp"
#include "platform/Ref.hpp"

namespace engine {

class Transform;

/// Each Update (by the frame's deltaTime) it advances the current state's clip, poses the named
/// transforms, fires the clip's events and then tries the transitions (at most one per frame;
/// any-state ones first). A trigger stays set until a transition that tests it fires (which
/// consumes it) or `ResetTrigger`. Without a controller it does nothing.
class Animator : public Component {
 public:
  /// Play-speed multiplier for every state.
  float speed = 1;

  /// Swaps the controller: the parameters it declares go back to their defaults and its default
  /// state starts from its beginning (posed at once). Null stops animating (the pose stays).
  void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const {
    return controller_;
  }

  // Parameters, by the controller's names. Names the controller does not declare are kept too
  // (harmless, and they survive a swap); getting an unknown one gives false or 0.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  /// True while the trigger is set and not yet consumed.
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name) const;

  /// Registers what the clips' event `function` calls (replacing an earlier one). The callback
  /// runs inside this animator's Update; it may change parameters or swap the controller.
  void AddEventListener(const std::string& function, std::function<void()> callback);
  void RemoveEventListener(const std::string& function);

  /// Jumps to a state now, from its beginning. Unknown names are ignored.
  void Play(const std::string& state);

  /// The current state's name; empty without a controller.
  const std::string& currentStateName() const { return stateName_; }
  bool IsInState(const std::string& name) const { return stateName_ == name; }
  /// Seconds in the current state times speed, over the clip's length: 0 on entering, 1 after
  /// one play; keeps growing while a looping clip repeats.
  float normalizedTime() const;
  /// How many states have been entered since the controller was set (the default one counts).
  int stateEnterCount() const { return enterCount_; }

  void Update() override;

 private:
  struct Param {
    std::string name;
    AnimatorController::ParamType type;
    int value;
  };
  Param* FindParam(const std::string& name);
  const Param* FindParam(const std::string& name) const;
  void Set(const std::string& name, AnimatorController::ParamType type, int value);
  void Enter(const AnimatorController::State* state);
  void Pose(float time);
  void FireEvents(float from, float to, bool includeFrom);
  bool Holds(const AnimatorController::Transition& t) const;
  void Consume(const AnimatorController::Transition& t);
  Transform* Resolve(const std::string& path) const;

  std::shared_ptr<const AnimatorController> controller_;
  const AnimatorController::State* state_ = nullptr;
  std::string stateName_;
  float time_ = 0;     // seconds in the current state, speed applied
  bool fresh_ = true;  // no update yet since entering: events at 0 still due
  int enterCount_ = 0;
  uint64_t generation_ = 0;  // bumped on every state entry, so callbacks can tell
  std::vector<Param> params_;
  std::vector<Ref<Transform>> targets_;  // one per track of the current state's clip
  std::unordered_map<std::string, std::function<void()>> listeners_;
};

}  // namespace engine
