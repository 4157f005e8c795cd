#pragma once
// A surface description shared by renderers: a name and shader properties by name — colours
// ("_Color", "_EmissionColor", a skybox's "_SkyTint" and "_GroundColor"), floats ("_Exposure",
// "_Glossiness", "_Water": above 0 the window draws the surface as rippled water) and textures ("_MainTex"). A new material has "_Color" white and
// "_EmissionColor" black, the standard lit surface. Setting a property it lacks adds it.
//
// Materials are shared values (MaterialPtr): every renderer holding the same pointer shows a
// change. Renderer::material() gives a renderer its own copy first; see Renderer.h.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/look/Texture.h"

namespace sd {

class Material {
  public:
    explicit Material(std::string name = "Default-Material");
    // A colour material: "_Color" = COLOR.
    Material(std::string name, Color color);

    std::string name;

    bool hasProperty(std::string_view property) const;

    void setColor(std::string_view property, Color c);
    // The colour, or clear (0, 0, 0, 0) when the material has no such colour.
    Color getColor(std::string_view property) const;
    // "_Color", the main colour.
    Color color() const { return getColor("_Color"); }
    void setColor(Color c) { setColor("_Color", c); }

    void setFloat(std::string_view property, float v);
    float getFloat(std::string_view property) const;  // 0 when absent

    void setTexture(std::string_view property, TexturePtr t);
    TexturePtr getTexture(std::string_view property) const;  // null when absent
    TexturePtr mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(TexturePtr t) { setTexture("_MainTex", std::move(t)); }

    // Rises with every property write, so a renderer can tell when to refresh its copy.
    std::uint64_t version() const { return version_; }

    std::span<const std::pair<std::string, Color>> colors() const { return colors_; }
    std::span<const std::pair<std::string, float>> floats() const { return floats_; }
    std::span<const std::pair<std::string, TexturePtr>> textures() const { return textures_; }

  private:
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, TexturePtr>> textures_;
    std::uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace sd
