// A level scene reduced to what the camera needs: the real camera rig and level controller,
// playing a level template built in code, driven through the input service at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "app/LevelCameraRig.hpp"
#include "camera/SwipeControls.hpp"
#include "content/LevelData.hpp"
#include "content/LevelListData.hpp"
#include "content/SharedEvent.hpp"
#include "content/ValueRegistry.hpp"
#include "level/LevelManager.hpp"
#include "platform/Camera.hpp"
#include "platform/CameraBrain.hpp"
#include "platform/Engine.hpp"
#include "platform/Input.hpp"
#include "platform/Transform.hpp"
#include "platform/VirtualCamera.hpp"
#include "support/Clock.hpp"

/// The camera fields of the fixture level.
struct CameraFixtureLevel {
  engine::Vec3 CameraCenter{0, 0, 0};
  float MinFov = 28;
  float MaxFov = 55;
  engine::Vec2 MinClamp{-3, -3};
  engine::Vec2 MaxClamp{3, 3};
  bool candraglevel = true;
  bool canzoomlevel = true;
};

class CameraLevelScene : public ::testing::Test {
 protected:
  static constexpr float kStep = testkit::kStep;
  static constexpr float kDragSensitivity = 0.02f;
  static constexpr float kZoomSpeed = 0.1f;
  static constexpr int kLevelScene = 1;

  /// Boots the level scene and runs its first frame. `touch`: the device has a touch screen.
  void Load(const CameraFixtureLevel& level = {}, bool touch = true) {
    moveEvent = values.AddEvent("MoveEvent");
    zoomEvent = values.AddEvent("ZoomEvent");
    moveEvent->AddListener([this] { ++moves; });
    zoomEvent->AddListener([this] { ++zooms; });
    currentWorld = values.AddInt("CurrentWorld", 0);
    currentLevel = values.AddInt("CurrentLevel", 0);
    tutorialDone = values.AddBool("TutorialDone", true);

    catalogue.DragSensitivity = kDragSensitivity;
    PackData pack;
    pack.LevelsList.push_back(engine::Template{[level](engine::Engine& e) {
      engine::SceneObject* root = e.CreateObject("Level");
      auto* data = root->AddComponent<LevelData>();
      data->CameraCenter = level.CameraCenter;
      data->MinFov = level.MinFov;
      data->MaxFov = level.MaxFov;
      data->MinClamp = level.MinClamp;
      data->MaxClamp = level.MaxClamp;
      data->candraglevel = level.candraglevel;
      data->canzoomlevel = level.canzoomlevel;
      return root;
    }});
    catalogue.AllPacks.push_back(std::move(pack));

    e.RegisterScene(kLevelScene, "Pack1", [this](engine::Engine& en) {
      LevelCameraRig::Options options;
      options.zoomSpeed = kZoomSpeed;
      options.moveEvent = moveEvent;
      options.zoomEvent = zoomEvent;
      rig = LevelCameraRig::Build(en, options);
      auto* lm = en.CreateObject("LevelManager")->AddComponent<LevelManager>();
      lm->allLevelsList = &catalogue;
      lm->CurrentWorldINT = currentWorld;
      lm->CurrentLevelINT = currentLevel;
      lm->IsTutorialCompltedBOOL = tutorialDone;
      lm->controls = rig.controls;
      lm->SwipeControls = rig.controls;
      lm->V_MainCam = rig.V_MainCam();
      lm->V_LensHintCamera = rig.V_LensHintCamera();
      lm->v_fallFocusCam = rig.v_fallFocusCam;
      manager = lm;
    });
    input().SetTouchSupported(touch);
    e.LoadSceneNow(kLevelScene);
    Step();
  }

  void Step(int frames = 1) { testkit::RunFrames(e, frames); }
  /// Frames for `seconds`, to the nearest whole frame.
  void Wait(float seconds) { testkit::RunFor(e, seconds); }

  engine::Input& input() { return engine::Input::Of(e); }
  /// Puts fingers down (or moves them) at these positions, ids 1, 2, ...; then runs a frame.
  void Fingers(const std::vector<engine::Vec2>& at) {
    std::vector<engine::RawTouch> raw;
    for (size_t i = 0; i < at.size(); ++i)
      raw.push_back({static_cast<int>(i) + 1, at[i]});
    input().SetTouches(raw);
    Step();
  }
  /// Moves the mouse (button 0 held or not) and runs a frame.
  void Mouse(engine::Vec2 at, bool down) {
    input().SetMousePosition(at);
    input().SetMouseButton(0, down);
    Step();
  }
  void Wheel(float notches) {
    input().AddScroll({0, notches});
    Step();
  }

  SwipeControls& controls() { return *rig.controls; }
  engine::Vec3 target() { return rig.FollowTarget->position(); }
  float fov() { return rig.DragCam->fieldOfView; }
  engine::CameraBrain& brain() {
    return *rig.mainCamera->gameObject()->GetComponent<engine::CameraBrain>();
  }

  // The values and the catalogue outlive the run's scenes, so they go after the engine.
  ValueRegistry values;
  LevelListData catalogue;
  engine::Engine e;
  SharedEvent* moveEvent = nullptr;
  SharedEvent* zoomEvent = nullptr;
  SharedInt* currentWorld = nullptr;
  SharedInt* currentLevel = nullptr;
  SharedBool* tutorialDone = nullptr;
  LevelCameraRigParts rig;
  engine::Ref<LevelManager> manager;
  int moves = 0;
  int zooms = 0;
};
