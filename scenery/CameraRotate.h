#pragma once
// The orbit camera of the garage and the menus: put it on the camera. It circles
// `targetObject` (normally the displayed car) at a distance. Dragging with the primary pointer
// (left mouse button or a touch) orbits it, the scroll wheel zooms, and so does a drag with the
// middle button while left Alt and left Control are held. After a short idle spell it starts
// to turn about the target by itself, easing in.
//
// It moves in lateUpdate, after every other behaviour's update, so it sees the target where
// they left it. Every step constant is applied once per frame, not scaled by frame time: the
// feel is tuned per frame. Enabling it again re-initialises it from the camera's pose at that
// moment, so another component may move the camera while it is disabled.
#include "platform/core/Engine.h"

class CameraRotate : public sd::Behaviour {
    SD_COMPONENT(CameraRotate, sd::Behaviour)
  public:
    sd::Ref<sd::GameObject> targetObject;  // empty at start: a "Cam Target" is made in front
    sd::Vec3 targetOffset{};
    float averageDistance = 5;
    float maxDistance = 20;
    float minDistance = 0.6f;
    float xSpeed = 200;
    float ySpeed = 200;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    int zoomSpeed = 40;
    float panSpeed = 0.3f;  // kept for the scene layout; panning is not offered
    float zoomDampening = 5;
    float rotateOnOff = 1;  // idle delay before the auto-spin, in 0.02-per-frame units; <= 0: off

    float xDeg = 0, yDeg = 0;
    float currentDistance = 0, desiredDistance = 0;
    sd::Quat currentRotation, desiredRotation, rotation;
    sd::Vec3 position;
    float idleTimer = 0;
    float idleSmooth = 0;

    void Init();
    static float ClampAngle(float angle, float min, float max);

    void onEnable() override;
    void start() override;
    void lateUpdate() override;

    static void describe(sd::Describe<CameraRotate>& d) {
        d.field("targetObject", &CameraRotate::targetObject)
            .field("targetOffset", &CameraRotate::targetOffset)
            .field("averageDistance", &CameraRotate::averageDistance)
            .field("maxDistance", &CameraRotate::maxDistance)
            .field("minDistance", &CameraRotate::minDistance)
            .field("xSpeed", &CameraRotate::xSpeed)
            .field("ySpeed", &CameraRotate::ySpeed)
            .field("yMinLimit", &CameraRotate::yMinLimit)
            .field("yMaxLimit", &CameraRotate::yMaxLimit)
            .field("zoomSpeed", &CameraRotate::zoomSpeed)
            .field("panSpeed", &CameraRotate::panSpeed)
            .field("zoomDampening", &CameraRotate::zoomDampening)
            .field("rotateOnOff", &CameraRotate::rotateOnOff)
            .field("xDeg", &CameraRotate::xDeg)
            .field("yDeg", &CameraRotate::yDeg)
            .field("currentDistance", &CameraRotate::currentDistance)
            .field("desiredDistance", &CameraRotate::desiredDistance)
            .field("position", &CameraRotate::position)
            .field("idleTimer", &CameraRotate::idleTimer)
            .field("idleSmooth", &CameraRotate::idleSmooth)
            .op("Init", &CameraRotate::Init);
    }

  private:
    void rotationStep(float t);
    sd::Vec3 targetPosition() const;
    bool initialised_ = false;
};
