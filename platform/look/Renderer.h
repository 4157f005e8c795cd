#pragma once
// Draws a generated mesh (MeshShape, size, centre offset, in the object's transform) with a
// list of materials: one per part of the mesh, the first is the main surface.
//
// Shared and own materials, as on the original engine:
//   - sharedMaterials() / sharedMaterial() are the materials as assigned, possibly shared
//     with other renderers; writing to them changes every renderer that holds them.
//   - materials() / material() first replace each shared material with a copy that belongs
//     to this renderer only (named "<name> (Instance)"), once; later calls return the same
//     copy. After that, sharedMaterials() returns the copies too.
// Copying a renderer (a template copy) gives the copy its own clones of the instances the
// original owned; shared materials stay shared.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/look/Material.h"
#include "platform/look/MeshShape.h"

namespace sd {

// The renderer's material slots: the pointer and whether the renderer owns it.
class MaterialSlots {
  public:
    MaterialSlots() = default;
    // Owned instances are cloned; shared ones are kept.
    MaterialSlots(const MaterialSlots& o);
    MaterialSlots& operator=(const MaterialSlots& o);
    MaterialSlots(MaterialSlots&&) = default;
    MaterialSlots& operator=(MaterialSlots&&) = default;

    size_t size() const { return slots_.size(); }
    const MaterialPtr& at(size_t i) const { return slots_[i].material; }
    bool owned(size_t i) const { return slots_[i].owned; }
    void assign(std::vector<MaterialPtr> shared);
    // Puts M, shared, into slot I (growing the list when needed).
    void set(size_t i, MaterialPtr m);
    // Makes slot I the renderer's own copy (once) and returns it.
    const MaterialPtr& own(size_t i);

  private:
    struct Slot {
        MaterialPtr material;
        bool owned = false;
    };
    std::vector<Slot> slots_;
};

class Renderer : public Behaviour {
    SD_COMPONENT(Renderer, Behaviour)
  public:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1, 1, 1};
    Vec3 center{};  // offset of the mesh's centre from the object, in its local frame
    bool castShadows = true;

    static void describe(Describe<Renderer>& d) {
        d.field("shape", &Renderer::shape)
            .field("size", &Renderer::size)
            .field("center", &Renderer::center)
            .field("castShadows", &Renderer::castShadows);
    }

    // ---- Shared materials ---------------------------------------------------------------
    std::vector<MaterialPtr> sharedMaterials() const;
    void setSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr sharedMaterial() const;  // the first, or null when there are none
    // Replaces the first slot (adds one when there are none).
    void setSharedMaterial(MaterialPtr m);
    size_t materialCount() const { return slots_.size(); }
    // Slot I's material as assigned, without copying the list (null beyond it).
    const Material* sharedMaterialAt(size_t i) const {
        return i < slots_.size() ? slots_.at(i).get() : nullptr;
    }

    // ---- Own materials ------------------------------------------------------------------
    // Every slot as the renderer's own copy.
    std::vector<MaterialPtr> materials();
    // The first slot as the renderer's own copy; null when there are no materials.
    MaterialPtr material();
    // Slot INDEX as the renderer's own copy; null (and a warning naming the object) beyond
    // the list.
    MaterialPtr material(size_t index);
    bool ownsMaterial(size_t index) const { return index < slots_.size() && slots_.owned(index); }

    // Drawn: enabled, on an active object, with at least one material.
    bool isVisible() const;

  private:
    MaterialSlots slots_;
};

}  // namespace sd
