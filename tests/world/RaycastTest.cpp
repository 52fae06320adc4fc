// Ray casts: which collider a ray reaches through layers, masks and switched-off colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/BoxCollider.hpp"
#include "platform/BoxCollider2D.hpp"
#include "platform/CircleCollider2D.hpp"
#include "platform/Engine.hpp"
#include "platform/Layers.hpp"
#include "platform/Physics.hpp"
#include "platform/SphereCollider.hpp"

using namespace engine;

namespace {

// Builds small scenes with known geometry and checks what rays hit, how far away and with which
// surface normal. The 3D cases run from a table, each against a new RaycastScene, after an
// optional change to the seat and with a mask built from layer names. Other tests cover mask
// building, the ordered list of hits and the 2D casts. Distances are in world units whatever the
// length of the ray's direction.
constexpr int kGround = 8;
constexpr int kSeat = 9;

// A ground slab with its top at y = 0, a seat box on it (top at y = 1.5), a seat sphere to the
// side, and a long box turned a quarter about Y and stretched along its own x.
struct RaycastScene {
  RaycastScene() {
    Layers::Of(e).Define(kGround, "Ground");
    Layers::Of(e).Define(kSeat, "Seat");
    ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20}, kGround);
    seat = Box("seat", {0, 1, 0}, {1, 1, 1}, kSeat);
    SceneObject* ball = e.CreateObject("ball");
    ball->layer = kSeat;
    ball->transform()->SetPosition({3, 1, 0});
    // The near side lies at x = 3 + 1 = 4, so a ray coming from x = 10 travels 6.
    ball->transform()->SetLocalScale({2, 1, 1});  // radius 0.5 grows to 1
    ball->AddComponent<SphereCollider>();
    SceneObject* beam = Box("beam", {-5, 1, 0}, {1, 1, 1}, kSeat);
    beam->transform()->SetLocalScale({4, 1, 1});
    // After the turn the beam covers z from -2 to 2 and x from -5.5 to -4.5. A ray from z = 10 at
    // x = -5 therefore travels 8, while one at x = -6.5 misses, though it would hit the unturned
    // beam, which spans x from -7 to -3.
    beam->transform()->SetLocalEulerAngles({0, 90, 0});  // 4 long along world z
  }

  // The position is the box's centre and the size is taken before any scaling, so a caller can
  // still stretch or turn the returned object. A slab centred at y = -0.5 with height 1 has its
  // top at 0.
  SceneObject* Box(const std::string& name, Vec3 at, Vec3 size, int layer) {
    SceneObject* o = e.CreateObject(name);
    o->layer = layer;
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // The engine creates the objects that ground and seat point to, so use those pointers only while
  // this scene exists.
  Engine e;
  SceneObject* ground = nullptr;
  SceneObject* seat = nullptr;
};

// One row of the table. For a row that expects no hit, distance and normal are not checked.
struct CastCase {
  const char* what;
  Vec3 origin, direction;
  std::vector<std::string> layers;  // empty: every layer
  float maxDistance;
  const char* setup;  // "seat off", "seat hidden", "seat destroyed" or ""
  const char* hit;    // expected object, "" for none
  float distance;
  Vec3 normal;
};

TEST(Raycast, RaysHitTheNearestColliderOnTheMaskedLayers) {
  const float inf = Physics::kInfinity;
  // From y = 10 the seat's top at 1.5 is 8.5 away and the ground at 0 is 10 away. That is why a
  // limit of 5 reaches neither, and why losing the seat moves the expected distance to 10.
  const CastCase cases[] = {
      {"straight down onto the seat", {0, 10, 0}, {0, -1, 0}, {}, inf, "", "seat", 8.5f, {0, 1, 0}},
      {"the ground mask sees through the seat",
       {0, 10, 0},
       {0, -1, 0},
       {"Ground"},
       inf,
       "",
       "ground",
       10,
       {0, 1, 0}},
      {"both named layers",
       {0, 10, 0},
       {0, -1, 0},
       {"Ground", "Seat"},
       inf,
       "",
       "seat",
       8.5f,
       {0, 1, 0}},
      {"an unknown layer name masks everything out",
       {0, 10, 0},
       {0, -1, 0},
       {"Water"},
       inf,
       "",
       "",
       0,
       {}},
      {"too short", {0, 10, 0}, {0, -1, 0}, {}, 5, "", "", 0, {}},
      {"a switched-off seat collider",
       {0, 10, 0},
       {0, -1, 0},
       {},
       inf,
       "seat off",
       "ground",
       10,
       {0, 1, 0}},
      {"a hidden seat", {0, 10, 0}, {0, -1, 0}, {}, inf, "seat hidden", "ground", 10, {0, 1, 0}},
      {"a seat destroyed this frame",
       {0, 10, 0},
       {0, -1, 0},
       {},
       inf,
       "seat destroyed",
       "ground",
       10,
       {0, 1, 0}},
      {"the scaled sphere from the side",
       {10, 1, 0},
       {-1, 0, 0},
       {"Seat"},
       inf,
       "",
       "ball",
       6,
       {1, 0, 0}},
      {"the turned, stretched beam along z",
       {-5, 1, 10},
       {0, 0, -1},
       {"Seat"},
       inf,
       "",
       "beam",
       8,
       {0, 0, 1}},
      {"beside the turned beam, where it would be without the turn",
       {-6.5f, 1, 10},
       {0, 0, -1},
       {"Seat"},
       inf,
       "",
       "",
       0,
       {}},
      {"an unnormalised direction measures world distance",
       {0, 10, 0},
       {0, -5, 0},
       {},
       inf,
       "",
       "seat",
       8.5f,
       {0, 1, 0}},
      {"starting inside the seat only finds the ground",
       {0, 1, 0},
       {0, -1, 0},
       {},
       inf,
       "",
       "ground",
       1,
       {0, 1, 0}},
      {"a zero direction finds nothing", {0, 10, 0}, {0, 0, 0}, {}, inf, "", "", 0, {}},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastScene fresh;  // each case starts from the same scene
    Engine& en = fresh.e;
    std::string setup = c.setup;
    if (setup == "seat off") fresh.seat->GetComponent<BoxCollider>()->SetEnabled(false);
    if (setup == "seat hidden") fresh.seat->SetActive(false);
    // No frame runs between this and the cast, so a destroyed object has to drop out of ray casts
    // at once.
    if (setup == "seat destroyed") en.Destroy(fresh.seat);
    int mask = Physics::kAllLayers;
    if (!c.layers.empty()) {
      // Starts from no layers and adds one bit per known name. An unknown name adds nothing, so a
      // row with only such a name casts with mask 0 and hits nothing.
      mask = 0;
      for (const std::string& n : c.layers)
        mask |= Layers::Of(en).GetMask({n});
    }
    RaycastHit hit;
    bool any = Physics::Of(en).Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, mask);
    if (std::string(c.hit).empty()) {
      EXPECT_FALSE(any);
      EXPECT_FALSE(hit);
      // There is no collider to look at after a miss, so the checks below must be skipped.
      continue;
    }
    // A failure here leaves the whole test, so the remaining rows do not run. Going on would read
    // the collider of a ray that hit nothing.
    ASSERT_TRUE(any);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Normalising is needed for the row with direction {0, -5, 0}: 8.5 units along the unit vector
    // gives y = 1.5, the seat's top.
    Vec3 expectPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Distance(hit.point, expectPoint), 0, 1e-4f);
    EXPECT_NEAR(Distance(hit.normal, c.normal), 0, 1e-4f);
  }
}

TEST(Raycast, LayerMasksAreBuiltFromNamesOfTheCurrentEngine) {
  RaycastScene s;
  Engine& e = s.e;
  // Mask takes no engine and looks the names up in the current one, so the scene must exist first.
  // Bits 8 and 9 give 256 + 512 = 768.
  EXPECT_EQ(Layers::Mask({"Ground", "Seat"}), (1 << kGround) | (1 << kSeat));
  EXPECT_EQ(Layers::Of(e).NameToLayer("Seat"), kSeat);
  EXPECT_EQ(Layers::Of(e).NameToLayer("Nowhere"), -1);
  EXPECT_EQ(Layers::Of(e).LayerToName(0), "Default");
  // A mask is an int with one bit per layer, so 31 is the highest layer that fits.
  EXPECT_FALSE(Layers::Of(e).Define(32, "TooHigh"));
  // Layer 31 uses the sign bit, which makes its mask negative. Test masks with bitwise operations,
  // not with a comparison against zero.
  EXPECT_EQ(Layers::MaskOf(31), static_cast<int>(0x80000000u));
}

TEST(Raycast, RaycastAllListsEveryHitNearestFirstAndReusesItsStorage) {
  RaycastScene s;
  Engine& e = s.e;
  SceneObject* seat = s.seat;
  SceneObject* ground = s.ground;
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::Of(e).RaycastAll(Ray({0, 10, 0}, {0, -1, 0}), hits), 2);
  EXPECT_EQ(hits[0].collider->gameObject(), seat);
  EXPECT_EQ(hits[1].collider->gameObject(), ground);
  // Reserving may move the storage, so the pointer is taken afterwards.
  hits.reserve(8);
  const RaycastHit* storage = hits.data();
  // The limit of 9 keeps the seat at 8.5 and drops the ground at 10. The list is refilled in
  // place, so its storage must not move.
  EXPECT_EQ(Physics::Of(e).RaycastAll(Ray({0, 10, 0}, {0, -1, 0}), hits, 9.0f), 1);
  EXPECT_EQ(hits.data(), storage);
  EXPECT_EQ(Physics::Of(e).RaycastAll(Ray({0, 10, 0}, {0, 1, 0}), hits), 0);
}

TEST(Raycast2D, FindsTheNearestShapeInTheXYPlaneOnTheMask) {
  Engine e;
  Layers::Of(e).Define(3, "Card");
  SceneObject* card = e.CreateObject("card");
  card->layer = 3;
  card->transform()->SetPosition({5, 0, 7});  // z plays no part
  card->AddComponent<BoxCollider2D>()->size = {2, 4};
  SceneObject* coin = e.CreateObject("coin");
  coin->transform()->SetPosition({10, 0, 0});
  coin->AddComponent<CircleCollider2D>()->radius = 1;
  Physics& ph = Physics::Of(e);

  // The card is 2 wide and centred at x = 5, so its left edge is 4 away, with the normal facing
  // back along the ray.
  RaycastHit2D h = ph.Raycast2D({0, 0}, {1, 0});
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), card);
  EXPECT_NEAR(h.distance, 4, 1e-4f);
  EXPECT_NEAR(h.normal.x, -1, 1e-4f);

  // The coin was never given a layer and is found on layer 0. Its near side is at 10 - 1 = 9.
  h = ph.Raycast2D({0, 0}, {1, 0}, Physics::kInfinity, Layers::MaskOf(0));
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), coin);
  EXPECT_NEAR(h.distance, 9, 1e-4f);

  card->GetComponent<BoxCollider2D>()->SetEnabled(false);
  // The mask leaves out the coin, which would otherwise be hit behind the switched-off card.
  h = ph.Raycast2D({0, 0}, {3, 0}, Physics::kInfinity, Layers::Mask({"Card"}));
  EXPECT_FALSE(h);

  // A turned card: a quarter turn about Z makes the 2 x 4 card 4 wide along x.
  card->GetComponent<BoxCollider2D>()->SetEnabled(true);
  card->transform()->SetLocalEulerAngles({0, 0, 90});
  h = ph.Raycast2D({0, 0}, {1, 0}, Physics::kInfinity, Layers::Mask({"Card"}));
  ASSERT_TRUE(h);
  // Half of the new width is 2, so the near edge moves from x = 4 to 5 - 2 = 3.
  EXPECT_NEAR(h.distance, 3, 1e-4f);

  // A ray that starts inside a shape hits it at once.
  h = ph.Raycast2D({10, 0.5f}, {0, 1});
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), coin);
  // This differs from the 3D cast, where a ray starting inside the seat passes on to the ground.
  EXPECT_EQ(h.distance, 0);

  // Without a direction only what lies under the origin counts.
  h = ph.Raycast2D({10.5f, 0}, {0, 0});
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider->gameObject(), coin);
  // The turned card begins at x = 3, so no shape covers the origin.
  EXPECT_FALSE(ph.Raycast2D({0, 0}, {0, 0}));
}

}  // namespace
