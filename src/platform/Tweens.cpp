/*
 * Animates transforms and plain numbers over time, once per frame. A creating call takes a slot
 * from a pool, fills it and queues its index. Update then advances the queued slots through Glide,
 * the short way, or Step, which reads start values in Begin, applies values through Render and
 * ApplyAt, and fires the actions. Killing or completing marks a slot and raises its generation, so
 * handles stop resolving at once while the walk over indices stays valid; a sweep in Update frees
 * marked slots. Sequences render their children themselves, on their own clock.
 */
#include "platform/Tweens.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/Engine.hpp"
#include "platform/SceneObject.hpp"
#include "platform/Transform.hpp"
#include "platform/TweenSlot.hpp"

namespace engine {

using namespace tween_detail;

namespace {

constexpr size_t kChunkSize = 64;
// The same tolerance as the delayed steps, so that both agree on which frame a time falls.
constexpr double kEpsilon = 1e-6;

// Handles name their service by id, so a handle that outlives its engine reads as ended.
std::vector<std::pair<uint32_t, Tweens*>>& Registry() {
  static std::vector<std::pair<uint32_t, Tweens*>> r;
  return r;
}
uint32_t g_nextId = 1;

// An object without a life record counts as live.
bool Live(const LifeToken& l) {
  return !l || (l->alive && !l->dying);
}

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only bend the curve. Evenly spaced points on a
// line give an even pace: 0, 1, 2, 3 yield 1 + u.
Vec3 CatmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  float u2 = u * u, u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

// delta^n for a rotation delta: the same turn repeated n times.
Quat Repeat(Quat delta, int n) {
  if (n == 0) return Quat::Identity();
  // A quaternion and its negative are the same rotation. Taking the one with w >= 0 keeps the
  // angle within 180 degrees, so the shorter turn is the one repeated.
  Quat d = delta.w < 0 ? Quat{-delta.x, -delta.y, -delta.z, -delta.w} : delta;
  // Rounding can push w slightly past 1, where acos would give NaN.
  float angle = 2 * std::acos(Clamp(d.w, -1.0f, 1.0f)) * kRad2Deg;
  Vec3 axis{d.x, d.y, d.z};
  // A turn this small has no usable axis.
  if (axis.SqrLength() < 1e-12f) return Quat::Identity();
  return Quat::AngleAxis(angle * float(n), axis);
}

// The ease of a running tween: the two the game uses most without a call, the same values as
// `EaseValue` (exact ends included).
inline float Eased(Ease ease, float t, EaseParams params) {
  if (ease == Ease::Linear || ease == Ease::OutQuad) {
    // Both are exactly 0 at 0 and 1 at 1 already.
    t = std::min(std::max(t, 0.0f), 1.0f);
    return ease == Ease::Linear ? t : 1 - (1 - t) * (1 - t);
  }
  return EaseValue(ease, t, params);
}

// Before its end: the play of a tween (duration > 0) at `playTime` and how far it is through it,
// 0..1 the way the play runs.
inline float Progress(const TweenSlot& s, double playTime, int& play) {
  // With duration 0.5 and play time 0.7 this is play 1 at ratio 0.4; a yoyo runs that play
  // backwards and reports 0.6.
  play = int(std::floor(playTime / s.duration));
  const double ratio = (playTime - double(play) * s.duration) / s.duration;
  const bool backwards = s.loopType == LoopType::Yoyo && (play % 2) == 1;
  return float(backwards ? 1 - ratio : ratio);
}

// The kinds that set a value straight from their start and end values (moves, scales, numbers)
// at eased progress `k`; false for the others, which set nothing.
inline bool ApplyPlain(TweenSlot& s, Transform* t, float k) {
  switch (s.kind) {
    // `k` may exceed 1: an incremental loop adds its finished plays, so 2.5 lands two and a half
    // distances from the start.
    case kMove:
      t->SetPosition(s.from + (s.to - s.from) * k);
      return true;
    case kMoveY: {
      // Reading the position afresh on each call keeps whatever other code did to x and z since
      // the last frame.
      Vec3 p = t->position();
      p.y = s.from.y + (s.to.y - s.from.y) * k;
      t->SetPosition(p);
      return true;
    }
    case kLocalMove:
      t->SetLocalPosition(s.from + (s.to - s.from) * k);
      return true;
    case kLocalMoveX: {
      Vec3 p = t->localPosition();
      p.x = s.from.x + (s.to.x - s.from.x) * k;
      t->SetLocalPosition(p);
      return true;
    }
    case kLocalMoveY: {
      Vec3 p = t->localPosition();
      p.y = s.from.y + (s.to.y - s.from.y) * k;
      t->SetLocalPosition(p);
      return true;
    }
    case kScale:
      t->SetLocalScale(s.from + (s.to - s.from) * k);
      return true;
    case kFill:
      // A fill stays within 0..1 even when the ease overshoots or loops add up; a float below gets
      // the raw number.
      s.cold->action(Clamp01(s.fFrom + (s.fTo - s.fFrom) * k));
      return true;
    case kFloat:
      s.cold->action(s.fFrom + (s.fTo - s.fFrom) * k);
      return true;
    default:
      return false;
  }
}

}  // namespace

// Slots and their cold records pair up by position, and the slots point into this same object, so
// a chunk must stay where it was built. `chunks_` holds it by pointer: growing the pool moves no
// slot, and a Slot reference survives an action that creates tweens.
struct Tweens::Chunk {
  Chunk() {
    for (size_t i = 0; i < kChunkSize; ++i) {
      slots[i].cold = &colds[i];
      // Room for the children of the game's short sequences, so that reusing any slot for a
      // sequence allocates nothing.
      colds[i].children.reserve(4);
    }
  }
  Slot slots[kChunkSize];
  TweenCold colds[kChunkSize];
};

// ---------------------------------------------------------------------------------------------
// Service

Tweens& Tweens::Of(Engine& e) {
  if (Tweens* t = e.TryGet<Tweens>()) return *t;
  Tweens& t = e.Provide(std::make_unique<Tweens>(e));
  Engine* engine = &e;
  // The hook looks the service up on each run instead of holding on to it, so it does nothing once
  // the engine no longer has one.
  e.AddHook(FramePhase::kTweens, [engine] {
    if (Tweens* s = engine->TryGet<Tweens>()) s->Update(engine->time().deltaTime);
  });
  return t;
}

// Registering the id is what lets FromId find this service for a handle; the destructor takes the
// entry out again.
Tweens::Tweens(Engine& e) : engine_(&e), id_(g_nextId++) {
  Registry().emplace_back(id_, this);
}

Tweens::~Tweens() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [this](const auto& p) { return p.second == this; }),
          r.end());
}

Tweens* Tweens::FromId(uint32_t id) {
  for (auto& p : Registry())
    if (p.first == id) return p.second;
  return nullptr;
}

// The index must come from this pool, as there is no range check. Index 130 is slot 2 of chunk 2.
TweenSlot& Tweens::At(uint32_t index) const {
  return chunks_[index / kChunkSize]->slots[index % kChunkSize];
}

TweenSlot* Tweens::Resolve(const Tween& t) const {
  // The id check comes first because an index from another service could fall within this pool's
  // range.
  if (t.service_ != id_ || t.index_ >= chunks_.size() * kChunkSize) return nullptr;
  Slot& s = At(t.index_);
  // A reused slot has a new generation, so a handle to its earlier tween does not reach the new
  // one.
  return (s.used && s.generation == t.generation_) ? &s : nullptr;
}

Tween Tweens::HandleOf(uint32_t index) const {
  return Tween(id_, index, At(index).generation);
}

// Takes a free slot, growing the pool by one chunk when none is left. The slot comes back reset
// and marked used but not queued; the caller fills it and passes it to Launch.
uint32_t Tweens::Acquire() {
  if (free_.empty()) {
    uint32_t base = static_cast<uint32_t>(chunks_.size() * kChunkSize);
    chunks_.push_back(std::make_unique<Chunk>());
    free_.reserve(free_.size() + kChunkSize);
    // Pushed from high to low, so that the lowest index is on top and handed out first.
    for (size_t i = kChunkSize; i-- > 0;)
      free_.push_back(base + static_cast<uint32_t>(i));
    // One entry per slot in both lists, so that queueing a tween need not allocate once the pool
    // is large enough.
    running_.reserve(chunks_.size() * kChunkSize);
    added_.reserve(chunks_.size() * kChunkSize);
  }
  uint32_t index = free_.back();
  free_.pop_back();
  Slot& s = At(index);
  s.Reset();
  s.used = true;
  s.createdFrame = static_cast<uint32_t>(engine_->time().frameCount);
  // OwnerAlive compares this count to end untied floats and sequences after a scene load.
  s.sceneLoad = engine_->sceneLoads();
  return index;
}

// Queues a filled slot. Everything Begin and Render read, such as the target value or the rotate
// mode, must be set before this call, since a zero-length tween uses it right here. A sequence is
// exempt: it has no length until children are added.
Tween Tweens::Launch(uint32_t index) {
  Slot& s = At(index);
  if (s.kind != kSequence && s.duration <= 0) {
    // Zero-length tweens set their value within the call that makes them.
    Begin(s);
    Render(s, 0, true);
    // Tells Step not to apply the value a second time, and UndoInstant that there is something to
    // take back.
    s.instant = true;
  }
  (updating_ ? added_ : running_).push_back(index);
  return HandleOf(index);
}

// Frees a slot together with its children, which have left the running list and have no other way
// back to the pool.
void Tweens::Release(uint32_t index) {
  Slot& s = At(index);
  if (!s.used) return;
  for (auto& c : s.cold->children)
    Release(c.index);
  // The generation goes up once when a tween finishes. Killing and completing in Step have done so
  // already; what remains are children that played out inside a sequence, which are marked
  // `playDone` but not `ended`.
  if (!s.dead && !s.ended) ++s.generation;
  s.Reset();
  s.used = false;
  free_.push_back(index);
}

// Marks the slot and its children but frees nothing, because the caller may be an action running
// inside this very slot. Calling it again has no effect.
void Tweens::KillSlot(Slot& s) {
  if (s.dead) return;
  s.dead = true;
  settle_ = true;
  if (!s.ended) ++s.generation;
  for (auto& c : s.cold->children)
    KillSlot(At(c.index));
}

TweenSlot* Tweens::Root(Slot* s) const {
  while (s->parent != kNone)
    s = &At(s->parent);
  return s;
}

// Tells whether a tween may go on. A sequence depends on its children too, at any depth, so one
// lost target stops the whole of it.
bool Tweens::OwnerAlive(const Slot& s) const {
  if (s.ownerLife && (!s.ownerLife->alive || s.ownerLife->dying)) return false;
  // A tween tied to nothing belongs to the scene it was made in: its actions most likely point
  // into that scene's components.
  if (!s.ownerLife && (s.kind == kFloat || s.kind == kSequence) &&
      engine_->sceneLoads() != s.sceneLoad)
    return false;
  if (MovesTransform(s.kind) && (!s.targetLife->alive || s.targetLife->dying)) return false;
  if (s.kind == kSequence)
    for (auto& c : s.cold->children)
      if (!OwnerAlive(At(c.index))) return false;
  return true;
}

// Runs an action if the tween and its whole sequence may still run. The second test is needed
// because the action itself may kill the tween or destroy its owner; on false the caller must stop
// working on the slot.
bool Tweens::Fire(Slot& s, TweenCallback<void()>& action) {
  if (s.dead || !OwnerAlive(*Root(&s))) return false;
  action();
  return !s.dead && OwnerAlive(*Root(&s));
}

// Length of all plays without the delay: 3 loops of 0.5 s give 1.5. Zero loops count as one play,
// and a negative count gives infinity, which no play time reaches.
double Tweens::TotalLength(const Slot& s) const {
  double one = s.kind == kSequence ? s.cold->seqLength : double(s.duration);
  if (s.loops < 0) return std::numeric_limits<double>::infinity();
  return one * std::max(1, s.loops);
}

// ---------------------------------------------------------------------------------------------
// Creation

uint32_t Tweens::MakeTransformTween(int kind, Transform* t, float duration) {
  // An object already being destroyed gets no tween; the callers turn kNone into a null handle.
  if (!t || !t->gameObject() || t->gameObject()->isDestroying()) return kNone;
  uint32_t index = Acquire();
  Slot& s = At(index);
  s.kind = kind;
  s.cold->transform = t;
  s.target = t;
  s.targetLife = LifeOf(t).get();  // kept alive by the cold record's handle
  s.cold->key = t;
  // A negative duration becomes zero, so the end value is applied within the creating call.
  s.duration = std::max(0.0f, duration);
  return index;
}

Tween Tweens::TransformTo(int kind, Transform* t, Vec3 to, float duration) {
  uint32_t i = MakeTransformTween(kind, t, duration);
  if (i == kNone) return {};
  At(i).to = to;
  return Launch(i);
}

Tween Tweens::Move(Transform* t, Vec3 to, float duration) {
  return TransformTo(kMove, t, to, duration);
}

// The zeros for x and z are not used: ApplyPlain writes only y for this kind.
Tween Tweens::MoveY(Transform* t, float y, float duration) {
  return TransformTo(kMoveY, t, Vec3{0, y, 0}, duration);
}

Tween Tweens::LocalMove(Transform* t, Vec3 to, float duration) {
  return TransformTo(kLocalMove, t, to, duration);
}

Tween Tweens::LocalMoveX(Transform* t, float x, float duration) {
  return TransformTo(kLocalMoveX, t, Vec3{x, 0, 0}, duration);
}

Tween Tweens::LocalMoveY(Transform* t, float y, float duration) {
  return TransformTo(kLocalMoveY, t, Vec3{0, y, 0}, duration);
}

Tween Tweens::LocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode) {
  uint32_t i = MakeTransformTween(kRotate, t, duration);
  if (i == kNone) return {};
  At(i).to = euler;
  At(i).cold->rotateMode = mode;
  return Launch(i);
}

Tween Tweens::Scale(Transform* t, Vec3 to, float duration) {
  return TransformTo(kScale, t, to, duration);
}

Tween Tweens::Scale(Transform* t, float to, float duration) {
  return Scale(t, Vec3{to, to, to}, duration);
}

Tween Tweens::PunchScale(Transform* t, Vec3 punch, float duration, int vibrato, float elasticity) {
  uint32_t i = MakeTransformTween(kPunch, t, duration);
  if (i == kNone) return {};
  Slot& s = At(i);
  s.to = punch;
  s.cold->vibrato = float(std::max(0, vibrato));
  s.cold->elasticity = Clamp01(elasticity);
  return Launch(i);
}

Tween Tweens::Path(Transform* t, const Vec3* points, size_t count, float duration, PathType type,
                   PathMode mode, int resolution) {
  uint32_t i = MakeTransformTween(kPath, t, duration);
  if (i == kNone) return {};
  Slot& s = At(i);
  if (points && count) s.cold->points.assign(points, points + count);
  s.cold->pathType = type;
  s.cold->pathMode = mode;
  // BuildPath divides by this number, so it must not be zero.
  s.cold->resolution = std::max(1, resolution);
  return Launch(i);
}

Tween Tweens::Path(Transform* t, const std::vector<Vec3>& points, float duration, PathType type,
                   PathMode mode, int resolution) {
  return Path(t, points.data(), points.size(), duration, type, mode, resolution);
}

Tween Tweens::Fill(const Tracked* image, TweenCallback<float()> get, TweenCallback<void(float)> set,
                   float to, float duration) {
  if (!image || !Live(image->life())) return {};
  uint32_t i = Acquire();
  Slot& s = At(i);
  s.kind = kFill;
  // The cast to void yields the address of the complete object, so Kill finds it through whichever
  // base the caller's pointer has.
  s.cold->key = dynamic_cast<const void*>(image);
  s.cold->life = image->life();
  // A plain pointer for the per-frame checks; the handle in the cold record keeps what it points
  // to alive.
  s.ownerLife = s.cold->life.get();
  s.cold->getter = std::move(get);
  s.cold->action = std::move(set);
  s.fTo = to;
  s.duration = std::max(0.0f, duration);
  return Launch(i);
}

Tween Tweens::Float(float from, float to, float duration, TweenCallback<void(float)> action) {
  uint32_t i = Acquire();
  Slot& s = At(i);
  s.kind = kFloat;
  s.fFrom = from;
  s.fTo = to;
  s.cold->action = std::move(action);
  s.duration = std::max(0.0f, duration);
  return Launch(i);
}

Tween Tweens::Sequence() {
  uint32_t i = Acquire();
  At(i).kind = kSequence;
  At(i).ease = Ease::Linear;
  return Launch(i);
}

// ---------------------------------------------------------------------------------------------
// Stopping

bool Tweens::Matches(const Slot& s, const void* a, const void* b) const {
  // Compares both the target and the owner given later. Null keys match nothing, and a sequence
  // matches as soon as one child does.
  for (const void* k : {s.cold->key, s.cold->ownerKey})
    if (k && (k == a || (b && k == b))) return true;
  for (auto& c : s.cold->children)
    if (Matches(At(c.index), a, b)) return true;
  return false;
}

int Tweens::KillKeys(const void* a, const void* b) {
  if (!a) return 0;
  int n = 0;
  // Tweens made during the current update are still in `added_`, so both lists must be searched.
  for (auto* list : {&running_, &added_})
    for (uint32_t index : *list) {
      Slot& s = At(index);
      // Children are reached through their sequence: one holding two tweens of the target dies
      // whole and counts as 1.
      if (s.dead || s.ended || s.parent != kNone || !Matches(s, a, b)) continue;
      KillSlot(s);
      ++n;
    }
  return n;
}

int Tweens::Kill(const void* target) {
  return KillKeys(target, nullptr);
}

int Tweens::Kill(const Tracked* target) {
  return target ? KillKeys(dynamic_cast<const void*>(target), nullptr) : 0;
}

int Tweens::Kill(const Transform* target) {
  return target ? KillKeys(target, target->gameObject()) : 0;
}

int Tweens::Kill(const SceneObject* target) {
  return target ? KillKeys(target, target->transform()) : 0;
}

// Marks only, so it may be called from an action while Update is walking the list.
void Tweens::KillAll() {
  for (auto* list : {&running_, &added_})
    for (uint32_t index : *list)
      if (At(index).parent == kNone) KillSlot(At(index));
}

size_t Tweens::active() const {
  size_t n = 0;
  for (auto* list : {&running_, &added_})
    for (uint32_t index : *list) {
      const Slot& s = At(index);
      // Finished slots stay in the lists until the sweep, so they have to be left out here.
      if (!s.dead && !s.ended && s.parent == kNone) ++n;
    }
  return n;
}

size_t Tweens::poolSize() const {
  return chunks_.size() * kChunkSize;
}

// ---------------------------------------------------------------------------------------------
// Advancing

// The common case of the tween phase, without a call: a started move, scale or number (looping
// or not) without an update action, its owner and target alive, not at its end in this frame.
// The same values as Step and Render. False (and nothing changed) for anything else, which Step
// takes.
inline bool Tweens::Glide(Slot& s, double dt) {
  if (!s.glides) return false;
  if (s.ownerLife) {
    if (!s.ownerLife->alive || s.ownerLife->dying) return false;
  } else if (s.kind == kFloat && engine_->sceneLoads() != s.sceneLoad) {
    return false;
  }
  Transform* t = nullptr;
  if (MovesTransform(s.kind)) {
    if (!s.targetLife->alive || s.targetLife->dying) return false;
    t = s.target;
  }
  // Kept in a local until the end test has passed. Step adds `dt` itself, so storing it before a
  // false return would count the frame twice.
  const double clock = s.clock + dt;
  // A tween may start up to the tolerance before its delay is over, which would make this slightly
  // negative.
  const double playTime = std::max(0.0, clock - double(s.delay));
  float k;
  // At its end (completing) it is Step's.
  if (s.loops == 1) {
    // One play needs no division into plays: it is in its first.
    if (playTime >= double(s.duration) - kEpsilon) return false;
    s.clock = clock;
    k = Eased(s.ease, float(playTime / double(s.duration)), s.params);
  } else {
    if (s.duration <= 0 || playTime >= TotalLength(s) - kEpsilon) return false;
    s.clock = clock;
    int play;
    const float r = Progress(s, playTime, play);
    // On an incremental loop each finished play adds one full distance: a linear tween of 1 s at
    // play time 2.25 gives k = 2.25.
    k = Eased(s.ease, r, s.params) + float(s.loopType == LoopType::Incremental ? play : 0);
  }
  ApplyPlain(s, t, k);
  return true;
}

void Tweens::Update(float dt) {
  updating_ = true;
  const uint32_t frame = static_cast<uint32_t>(engine_->time().frameCount);
  // Index walk: tweens made meanwhile wait in `added_`, so the list does not change under us.
  for (size_t i = 0; i < running_.size(); ++i) {
    uint32_t index = running_[i];
    Slot& s = At(index);
    // A child that joined a sequence may still be listed; advancing it here as well would run it
    // twice.
    if (s.dead || s.ended || s.parent != kNone) continue;
    // A tween made earlier in this frame starts its clock here, at zero.
    const double step = s.createdFrame == frame ? 0.0 : double(dt);
    if (!Glide(s, step)) Step(s, step);
  }
  updating_ = false;
  // Most frames nothing ends and nothing is made: the list stays as it is.
  if (!settle_ && added_.empty()) return;
  settle_ = false;

  // Closes the gaps in place. The order is kept, and with it the rule that the later of two tweens
  // on one property applies last.
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r) {
    uint32_t index = running_[r];
    Slot& s = At(index);
    if (s.parent != kNone) continue;  // owned by a sequence now
    if (s.dead || s.ended) {
      Release(index);
      continue;
    }
    running_[w++] = index;
  }
  running_.resize(w);
  for (uint32_t index : added_)
    running_.push_back(index);
  added_.clear();
}

// The full way for one top-level tween: owner check, start, value, update action, completion.
// Returns false once the tween is over.
bool Tweens::Step(Slot& s, double dt) {
  if (!OwnerAlive(s)) {
    KillSlot(s);
    return false;
  }
  s.clock += dt;
  if (!s.startFired) {
    // Summed frame times rarely hit a delay exactly. Six steps of 1/60 s may fall a hair short of
    // 0.1, and without the tolerance the start would slip by a frame.
    if (s.clock < double(s.delay) - kEpsilon) return true;
    // A zero-length tween already read its start value in Launch; reading it again would return
    // the end value.
    if (!s.captured) Begin(s);
    s.startFired = true;
    s.Refresh();
    if (!Fire(s, s.cold->onStart)) return false;
  }
  double play = std::max(0.0, s.clock - double(s.delay));
  double total = TotalLength(s);
  bool final = play >= total - kEpsilon;
  // A zero-length tween already shows its end value; applying it again would undo any change
  // made since its creation.
  if (!s.instant) Render(s, final ? total : play, final);
  // Most tweens have no update action; moving a transform cannot end its owner.
  if (s.updates && !Fire(s, s.cold->onUpdate)) return false;
  if (final) {
    // Marked before the action runs, so inside onComplete the handle already tests false and Kill
    // passes this tween over.
    s.ended = true;
    settle_ = true;
    ++s.generation;
    // Render may have called a setter that killed the tween or its owner, so both are tested
    // again.
    if (!s.dead && OwnerAlive(s)) s.cold->onComplete();
    return false;
  }
  return true;
}

// Reads the start value and turns a relative target into an absolute one. It must run once per
// start, since a second run would add the offset again.
void Tweens::Begin(Slot& s) {
  s.captured = true;
  Transform* t = s.Target();
  if (!t && MovesTransform(s.kind)) return;
  switch (s.kind) {
    case kMove:
    case kMoveY:
      s.from = t->position();
      break;
    case kLocalMove:
    case kLocalMoveX:
    case kLocalMoveY:
      s.from = t->localPosition();
      break;
    case kRotate:
      if (s.cold->rotateMode == RotateMode::Shortest) {
        s.cold->qFrom = t->localRotation();
        s.cold->qTo =
            s.relative ? (s.cold->qFrom * Quat::Euler(s.to)).Normalized() : Quat::Euler(s.to);
      } else {
        // Plain angles keep whole turns: from 0 to 720 spins twice, which a quaternion pair cannot
        // express.
        s.from = t->localEulerAngles();
      }
      break;
    case kScale:
    case kPunch:
      s.from = t->localScale();
      break;
    case kPath:
      BuildPath(s);
      // Returns early because BuildPath applies `relative` to the points itself.
      return;
    case kFill:
      s.fFrom = s.cold->getter ? s.cold->getter() : 0.0f;
      break;
    case kSequence:
      // Children may have been given delays or loops after they were added.
      for (auto& c : s.cold->children) {
        const Slot& ch = At(c.index);
        // A child at 1 s with a delay of 0.5 and two plays of 0.5 needs 2.5 s. The maximum keeps a
        // longer length that was already set.
        s.cold->seqLength = std::max(s.cold->seqLength, c.at + double(ch.delay) + TotalLength(ch));
      }
      return;
    default:
      break;
  }
  // Start 3 and offset 2 make the target 5. A punch is left out because its value is an offset
  // anyway, and the shortest rotation was composed above.
  if (s.relative) {
    if (s.kind == kFill || s.kind == kFloat) {
      s.fTo += s.fFrom;
    } else if (s.kind != kPunch &&
               !(s.kind == kRotate && s.cold->rotateMode == RotateMode::Shortest)) {
      s.to += s.from;
    }
  }
}

void Tweens::Render(Slot& s, double playTime, bool final) {
  if (s.kind == kSequence) {
    double len = s.cold->seqLength;
    int plays = s.loops < 0 ? std::numeric_limits<int>::max() : std::max(1, s.loops);
    // The number of the play to show, counted from 0; a sequence without length stays in its first
    // until it is final.
    int play = final ? plays - 1 : (len > 0 ? int(std::floor(playTime / len)) : 0);
    // Finish the plays a long frame skipped over, so their children complete in order.
    while (s.cold->seqPlay < play && !s.dead) {
      RenderChildren(s, len, true);
      // Lets the children play again. `captured` stays set, so later plays reuse the start values
      // read in the first.
      for (auto& c : s.cold->children)
        At(c.index).playStarted = At(c.index).playDone = false;
      ++s.cold->seqPlay;
    }
    if (s.dead) return;
    // With length 1 and play time 2.3, plays 0 and 1 are finished by the loop and the third is
    // shown at 0.3.
    double local = final ? len : playTime - double(play) * len;
    RenderChildren(s, local, final);
    return;
  }
  int play;
  float r;
  if (final || s.duration <= 0) {
    // The end of the last play.
    play = s.loops < 0 ? std::numeric_limits<int>::max() - 1 : std::max(1, s.loops) - 1;
    // A yoyo with an even number of plays ends where it began: 2 loops make the last play number
    // 1, which runs backwards to 0.
    r = s.loopType == LoopType::Yoyo && (play % 2) == 1 ? 0.0f : 1.0f;
  } else {
    r = Progress(s, playTime, play);
  }
  if (s.kind == kPunch || s.kind == kPath) {
    // A punch and a path always play from their start.
    if (s.kind == kPunch) play = 0;
  }
  int increments = s.loopType == LoopType::Incremental ? play : 0;
  ApplyAt(s, Eased(s.ease, r, s.params), increments);
}

// Brings the children to sequence time `local`, in the order they were added. `final` completes
// them all, whatever their own times. It returns as soon as an action has stopped the sequence.
void Tweens::RenderChildren(Slot& seq, double local, bool final) {
  for (size_t i = 0; i < seq.cold->children.size(); ++i) {
    // A copy, because an action below may add children and move the array.
    Slot::Child c = seq.cold->children[i];
    Slot& ch = At(c.index);
    if (seq.dead || ch.dead) return;
    if (ch.playDone) continue;
    double clock = local - c.at;
    if (!final && clock < double(ch.delay) - kEpsilon) continue;
    // Captured when the child becomes due, so it starts from where earlier children left the
    // target.
    if (!ch.captured) Begin(ch);
    if (!ch.playStarted) {
      ch.playStarted = true;
      if (!Fire(ch, ch.cold->onStart)) return;
    }
    double total = TotalLength(ch);
    double play = std::max(0.0, clock - double(ch.delay));
    bool done = final || play >= total - kEpsilon;
    Render(ch, done ? total : play, done);
    if (!Fire(ch, ch.cold->onUpdate)) return;
    if (done) {
      ch.playDone = true;
      if (!Fire(ch, ch.cold->onComplete)) return;
    }
  }
}

void Tweens::ApplyAt(Slot& s, float e, int inc) {
  Transform* t = s.Target();
  if (!t && MovesTransform(s.kind)) return;
  float k = e + float(inc);
  if (ApplyPlain(s, t, k)) return;
  switch (s.kind) {
    case kRotate:
      if (s.cold->rotateMode == RotateMode::Shortest) {
        Quat q = Slerp(s.cold->qFrom, s.cold->qTo, e);
        // The turn from start to end is put on top once per finished play: from 0 to 90 degrees,
        // halfway through the third play, gives 45 + 180 = 225.
        if (inc) q = (Repeat(s.cold->qTo * s.cold->qFrom.Inverse(), inc) * q).Normalized();
        t->SetLocalRotation(q);
      } else {
        t->SetLocalEulerAngles(s.from + (s.to - s.from) * k);
      }
      break;
    case kPunch: {
      float sw = 0;
      // At both ends the swing is exactly zero; the sine of a multiple of pi would leave a small
      // rest on the scale.
      if (e > 0 && e < 1) {
        sw = std::sin(kPi * (s.cold->vibrato + 1) * e);
        if (sw < 0) sw *= s.cold->elasticity;
        // Vibrato 1 with elasticity 0.5 gives 0.75 at e = 0.25 and -0.125 at e = 0.75.
        if (s.cold->vibrato > 0) sw *= 1 - e;
      }
      t->SetLocalScale(s.from + s.to * sw);
      break;
    }
    case kPath: {
      float f = Clamp01(e);
      Vec3 shift{};
      // Each finished play moves the path on by the way from its first to its last point.
      if (inc && !s.cold->points.empty())
        shift = (s.cold->points.back() - s.cold->points.front()) * float(inc);
      Vec3 p = PathPoint(s, f);
      t->SetPosition(p + shift);
      if (s.cold->lookAhead >= 0) {
        Vec3 dir = PathPoint(s, std::min(1.0f, f + s.cold->lookAhead)) - p;
        // At the end of the path nothing lies ahead, so the direction is taken from the stretch
        // just behind. If that is empty too, the rotation stays as it is.
        if (dir.SqrLength() < 1e-12f) dir = p - PathPoint(s, std::max(0.0f, f - s.cold->lookAhead));
        if (dir.SqrLength() >= 1e-12f) {
          if (s.cold->pathMode == PathMode::Full3D) {
            t->SetRotation(Quat::LookRotation(dir));
          } else {
            // Turns about z only: a heading of (0, 1) gives 90 degrees.
            t->SetRotation(Quat::Euler(0, 0, std::atan2(dir.y, dir.x) * kRad2Deg));
          }
        }
      }
      break;
    }
    default:
      break;
  }
}

// Turns the points into a polyline in `samples`, with the distance from the start to each sample
// in `lengths`. PathPoint relies on both having the same size.
void Tweens::BuildPath(Slot& s) {
  Vec3 here = s.target->position();  // Begin made sure it is there
  s.from = here;
  if (s.relative)
    for (Vec3& p : s.cold->points)
      p += here;
  // Remembered so that UndoInstant can tell the added point from the caller's own. The limit is a
  // squared distance, so points within 1e-6 count as the same.
  s.prepended = s.cold->points.empty() || SqrDistance(s.cold->points.front(), here) > 1e-12f;
  if (s.prepended) s.cold->points.insert(s.cold->points.begin(), here);
  const auto& p = s.cold->points;
  const size_t n = p.size();
  s.cold->samples.clear();
  s.cold->lengths.clear();
  // A straight segment needs no samples between its ends.
  int res = s.cold->pathType == PathType::Linear ? 1 : s.cold->resolution;
  for (size_t i = 0; i + 1 < n; ++i) {
    // The ends are extended by mirroring their neighbours, so the curve leaves and arrives
    // along its first and last segments.
    Vec3 p0 = i > 0 ? p[i - 1] : p[i] * 2.0f - p[i + 1];
    Vec3 p3 = i + 2 < n ? p[i + 2] : p[i + 1] * 2.0f - p[i];
    for (int k = 0; k < res; ++k) {
      float u = float(k) / float(res);
      s.cold->samples.push_back(s.cold->pathType == PathType::Linear
                                    ? Lerp(p[i], p[i + 1], u)
                                    : CatmullRom(p0, p[i], p[i + 1], p3, u));
    }
  }
  // Each segment adds its start but not its end, so the last point is still due: 3 points at
  // resolution 10 give 21 samples.
  s.cold->samples.push_back(p.back());
  float total = 0;
  s.cold->lengths.push_back(0);
  for (size_t i = 1; i < s.cold->samples.size(); ++i) {
    total += Distance(s.cold->samples[i - 1], s.cold->samples[i]);
    s.cold->lengths.push_back(total);
  }
}

// Finds the point at fraction `f` of the measured length rather than of the point count, which
// keeps the speed even across long and short segments.
Vec3 Tweens::PathPoint(const Slot& s, float f) const {
  if (s.cold->samples.empty()) return s.target->position();
  float total = s.cold->lengths.back();
  if (s.cold->samples.size() == 1 || total <= 0) return s.cold->samples.back();
  float d = Clamp01(f) * total;
  // With lengths 0, 1, 4 and f = 0.5, d is 2: the first length beyond it is at index 2, and the
  // point lies a third of the way from sample 1 to sample 2.
  auto it = std::upper_bound(s.cold->lengths.begin(), s.cold->lengths.end(), d);
  // At f = 1 no length lies beyond d.
  if (it == s.cold->lengths.end()) return s.cold->samples.back();
  size_t i = size_t(it - s.cold->lengths.begin());  // first sample beyond d, >= 1
  float seg = s.cold->lengths[i] - s.cold->lengths[i - 1];
  float u = seg > 0 ? (d - s.cold->lengths[i - 1]) / seg : 0;
  return Lerp(s.cold->samples[i - 1], s.cold->samples[i], u);
}

// Takes back what Launch applied early for a zero-length tween, so that it can start afresh at its
// proper time. Does nothing for other tweens.
void Tweens::UndoInstant(Slot& s) {
  if (!s.instant) return;
  s.instant = false;
  if (s.kind == kPath) {
    // Put the object back where the path started; the path is rebuilt when the tween starts.
    if (Transform* t = s.Target(); t && !s.cold->points.empty())
      t->SetPosition(s.cold->points.front());
    // The added point goes first, since it was never relative; then the caller's points become
    // offsets again.
    if (s.prepended) s.cold->points.erase(s.cold->points.begin());
    if (s.relative)
      for (Vec3& p : s.cold->points)
        p -= s.from;
  } else {
    // Writes the start value back. For a fill or a float this calls the action once more, with
    // that value.
    ApplyAt(s, 0, 0);
    // Begin will add the start value again, so it has to come off here: a target of 5 from start 3
    // returns to the offset 2.
    if (s.relative) {
      if (s.kind == kFill || s.kind == kFloat) {
        s.fTo -= s.fFrom;
      } else if (s.kind != kPunch &&
                 !(s.kind == kRotate && s.cold->rotateMode == RotateMode::Shortest)) {
        s.to -= s.from;
      }
    }
  }
  // Makes the next start call Begin again and read the target as it is then.
  s.captured = false;
}

}  // namespace engine
