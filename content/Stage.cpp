/*
 * Places objects in a scene, dresses some as a light or a camera, and builds the sky's material.
 * Placement goes through the quaternion form of at, so a change there reaches lights and cameras
 * too. The returned references let a scene carry on setting up what it was given.
 */
#include "content/Stage.h"

#include "platform/look/Camera.h"

namespace content {

sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   sd::Quat rot) {
    sd::GameObject& g = s.create(name, parent);
    // Position and rotation are local, so under a parent they are measured from that parent.
    g.transform().setLocalPosition(pos);
    g.transform().setLocalRotation(rot);
    return g;
}

sd::GameObject& at(sd::Scene& s, sd::GameObject* parent, const std::string& name, sd::Vec3 pos,
                   float yaw) {
    return at(s, parent, name, pos, sd::Quat::euler(0, yaw, 0));
}

sd::Light& directionalLight(sd::Scene& s, const std::string& name, sd::Vec3 pos, sd::Quat rot,
                            float intensity, sd::Color color) {
    auto& light = at(s, nullptr, name, pos, rot).addComponent<sd::Light>();
    light.lightType = sd::LightType::Directional;
    light.intensity = intensity;
    light.color = color;
    return light;
}

sd::MaterialPtr skyMaterial(const std::string& name, sd::Color tint, sd::Color ground,
                            std::optional<float> exposure) {
    auto sky = std::make_shared<sd::Material>(name);
    sky->setColor("_SkyTint", tint);
    sky->setColor("_GroundColor", ground);
    // Without an exposure the property is not written at all, which is different from writing 0.
    if (exposure) sky->setFloat("_Exposure", *exposure);
    return sky;
}

sd::GameObject& mainCamera(sd::Scene& s, sd::Vec3 pos, float fieldOfView, sd::Quat rot) {
    sd::GameObject& cam = at(s, nullptr, "Main Camera", pos, rot);
    cam.tag = "MainCamera";
    cam.addComponent<sd::Camera>().fieldOfView = fieldOfView;
    return cam;
}

}  // namespace content
