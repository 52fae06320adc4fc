/*
 * Configures, queries and ends a pooled slot of the tween service through a small handle. The
 * calls look the service up by id and resolve the handle afresh, so no slot pointer is kept
 * between them, and a handle that no longer resolves yields a no-op, false or zero. Setters write
 * to the slot or its cold record and return the handle for chaining. Some changes are accepted
 * only until the tween has started, and those that affect a value already applied at creation undo
 * it first.
 */
#include "platform/Tween.hpp"

#include <algorithm>

#include "platform/Transform.hpp"
#include "platform/TweenSlot.hpp"
#include "platform/Tweens.hpp"

namespace engine {

using tween_detail::kNone;
using tween_detail::kPath;
using tween_detail::kSequence;

Tweens* Tween::Service() const {
  return service_ ? Tweens::FromId(service_) : nullptr;
}

bool Tween::IsActive() const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  // A tween whose owner is being destroyed has ended, even before the next tween phase.
  return s && !s->dead && sv->OwnerAlive(*sv->Root(s));
}

void Tween::Kill() const {
  Tweens* sv = Service();
  if (!sv) return;
  if (TweenSlot* s = sv->Resolve(*this)) sv->KillSlot(*sv->Root(s));
}

Tween Tween::SetEase(Ease ease) const {
  // Restores the ease's default shape, so parameters from an earlier call do not carry over.
  return SetEase(ease, DefaultEaseParams(ease).amplitude, DefaultEaseParams(ease).period);
}

Tween Tween::SetEase(Ease ease, float amplitude, float period) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s || s->kind == kSequence) return *this;
  s->ease = ease;
  s->params = {amplitude, period};
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s || s->startFired) return *this;
  s->delay = std::max(0.0f, seconds);
  // A tween of duration 0 already had its end value applied at creation, which must not show while
  // a wait lies ahead.
  if (s->delay > 0) sv->UndoInstant(*s);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s) return *this;
  // Values below -1 also mean forever: -5 becomes -1.
  s->loops = loops == 0 ? 1 : std::max(-1, loops);
  // An endless child would leave its sequence without a finite length, so it plays once.
  if (s->parent != kNone && s->loops < 0) s->loops = 1;
  s->Refresh();
  s->loopType = s->kind == kSequence ? LoopType::Restart : type;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s || s->startFired || s->relative == relative) return *this;
  bool wasInstant = s->instant;
  sv->UndoInstant(*s);
  s->relative = relative;
  if (wasInstant) {
    // Applies the instant value again with the end read the new way: starting at 3 with an end
    // value of 2, relative gives 5 and absolute gives 2.
    sv->Begin(*s);
    sv->Render(*s, 0, true);
    s->instant = true;
  }
  return *this;
}

Tween Tween::SetTarget(const Tracked* owner) const {
  // The cast to void yields the address of the complete object, so the key is the same whichever
  // base class the pointer came through.
  return SetTarget(owner ? dynamic_cast<const void*>(owner) : nullptr,
                   owner ? owner->life() : LifeToken());
}

Tween Tween::SetTarget(const Transform* owner) const {
  return SetTarget(owner, owner ? LifeOf(owner) : LifeToken());
}

Tween Tween::SetTarget(const void* key, LifeToken life) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s) return *this;
  s->cold->ownerKey = key;
  s->cold->life = std::move(life);
  // A plain pointer into the life that the cold record holds, so it has to be taken after the
  // move.
  s->ownerLife = s->cold->life.get();
  return *this;
}

Tween Tween::SetLookAt(float lookAhead) const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (s && s->kind == kPath) s->cold->lookAhead = std::max(0.0f, lookAhead);
  return *this;
}

Tween Tween::OnStart(TweenCallback<void()> action) const {
  Tweens* sv = Service();
  if (TweenSlot* s = sv ? sv->Resolve(*this) : nullptr) s->cold->onStart = std::move(action);
  return *this;
}

Tween Tween::OnUpdate(TweenCallback<void()> action) const {
  Tweens* sv = Service();
  if (TweenSlot* s = sv ? sv->Resolve(*this) : nullptr) {
    s->cold->onUpdate = std::move(action);
    // The flag lets the slot tell about the action without opening the cold record. Refresh must
    // follow, because a tween with an update action may not glide; an empty action clears the flag
    // again.
    s->updates = bool(s->cold->onUpdate);
    s->Refresh();
  }
  return *this;
}

Tween Tween::OnComplete(TweenCallback<void()> action) const {
  Tweens* sv = Service();
  if (TweenSlot* s = sv ? sv->Resolve(*this) : nullptr) s->cold->onComplete = std::move(action);
  return *this;
}

// Besides the freshness checks, the root test refuses a sequence that already contains this one,
// since that would make a loop of parents.
Tween Tween::Insert(float atSeconds, Tween t) const {
  Tweens* sv = Service();
  TweenSlot* seq = sv ? sv->Resolve(*this) : nullptr;
  TweenSlot* c = sv ? sv->Resolve(t) : nullptr;
  // Only fresh tweens of the same service join a sequence that has not started yet.
  if (!seq || !c || seq->kind != kSequence || seq->startFired || c == seq || c->parent != kNone ||
      c->startFired || sv->Root(seq) == c)
    return *this;
  sv->UndoInstant(*c);
  c->parent = index_;
  sv->settle_ = true;
  // Must come before TotalLength is asked for below, as endless plays have no finite total.
  if (c->loops < 0) c->loops = 1;
  double at = std::max(0.0, double(atSeconds));
  seq->cold->children.push_back({t.index_, at});
  // Leaves out the child's own delay, so a tween added by Join waits only for its own.
  seq->cold->lastAt = at;
  // Grows only when the child ends last. With length 2, a child at 1 with delay 0.5 and total 1
  // extends it to 2.5; with total 0.25 it ends at 1.75 and the length stays 2.
  seq->cold->seqLength =
      std::max(seq->cold->seqLength, at + double(c->delay) + sv->TotalLength(*c));
  return *this;
}

Tween Tween::Append(Tween t) const {
  return Append(t, 0);
}

Tween Tween::Append(Tween t, float delay) const {
  Tweens* sv = Service();
  TweenSlot* seq = sv ? sv->Resolve(*this) : nullptr;
  if (!seq || seq->kind != kSequence) return *this;
  // A negative gap counts as 0, so the tween cannot overlap what is already there.
  return Insert(float(seq->cold->seqLength) + std::max(0.0f, delay), t);
}

// Leaves lastAt alone, so a Join after the gap still lines up with the last added child.
Tween Tween::AppendInterval(float seconds) const {
  Tweens* sv = Service();
  TweenSlot* seq = sv ? sv->Resolve(*this) : nullptr;
  if (seq && seq->kind == kSequence && !seq->startFired)
    seq->cold->seqLength += std::max(0.0f, seconds);
  return *this;
}

Tween Tween::Join(Tween t) const {
  Tweens* sv = Service();
  TweenSlot* seq = sv ? sv->Resolve(*this) : nullptr;
  if (!seq || seq->kind != kSequence) return *this;
  // In a sequence without children lastAt is 0, so the tween goes to the start.
  return Insert(float(seq->cold->lastAt), t);
}

float Tween::Duration() const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  if (!s) return 0;
  return s->kind == kSequence ? float(s->cold->seqLength) : s->duration;
}

float Tween::Elapsed() const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  // The clock includes the delay: at 0.5 with a delay of 2 the difference is negative and 0 is
  // returned.
  return s ? float(std::max(0.0, s->clock - double(s->delay))) : 0.0f;
}

bool Tween::IsPlaying() const {
  Tweens* sv = Service();
  TweenSlot* s = sv ? sv->Resolve(*this) : nullptr;
  return s && s->startFired;
}

}  // namespace engine
