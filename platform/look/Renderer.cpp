/*
 * Keeps a renderer's materials in slots, where a flag tells a material shared with others from a
 * copy this renderer owns. Reading through the shared accessors leaves the slots alone, while
 * materials() and material() go through own(), which clones on first use. Assigning a material
 * marks its slot shared again.
 */
#include "platform/look/Renderer.h"

#include "platform/base/Log.h"

namespace sd {

SD_REGISTER(Renderer)

MaterialSlots::MaterialSlots(const MaterialSlots& o) : slots_(o.slots_) {
    // The initialiser copied pointers only; without this pass two renderers would edit the same
    // owned instance.
    for (Slot& s : slots_)
        if (s.owned && s.material) s.material = std::make_shared<Material>(*s.material);
}

MaterialSlots& MaterialSlots::operator=(const MaterialSlots& o) {
    // The clone is built in a temporary by the copy constructor, then moved in, so the old slots
    // survive if cloning throws.
    if (this != &o) *this = MaterialSlots(o);
    return *this;
}

void MaterialSlots::assign(std::vector<MaterialPtr> shared) {
    slots_.clear();
    slots_.reserve(shared.size());
    for (auto& m : shared) slots_.push_back({std::move(m), false});
}

void MaterialSlots::set(size_t i, MaterialPtr m) {
    // Setting slot 2 of an empty list also creates slots 0 and 1, with null materials.
    if (i >= slots_.size()) slots_.resize(i + 1);
    slots_[i] = {std::move(m), false};
}

const MaterialPtr& MaterialSlots::own(size_t i) {
    // The caller must keep i below size(). The returned reference points into the slot, so
    // resizing the list invalidates it.
    Slot& s = slots_[i];
    if (!s.owned) {
        // An empty slot gets a fresh default material, so the caller always has one to edit.
        auto copy =
            s.material ? std::make_shared<Material>(*s.material) : std::make_shared<Material>();
        copy->name += " (Instance)";
        s.material = std::move(copy);
        s.owned = true;
    }
    return s.material;
}

std::vector<MaterialPtr> Renderer::sharedMaterials() const {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(slots_.at(i));
    return out;
}

void Renderer::setSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_.assign(std::move(materials));
}

MaterialPtr Renderer::sharedMaterial() const { return slots_.size() ? slots_.at(0) : nullptr; }

void Renderer::setSharedMaterial(MaterialPtr m) { slots_.set(0, std::move(m)); }

std::vector<MaterialPtr> Renderer::materials() {
    std::vector<MaterialPtr> out;
    out.reserve(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) out.push_back(slots_.own(i));
    return out;
}

MaterialPtr Renderer::material() { return slots_.size() ? slots_.own(0) : nullptr; }

MaterialPtr Renderer::material(size_t index) {
    // Checked here because own() indexes without a check.
    if (index >= slots_.size()) {
        logWarning(cat("Renderer on ", gameObject().path(), " has ", slots_.size(),
                       " materials; material ", index, " does not exist"));
        return nullptr;
    }
    return slots_.own(index);
}

bool Renderer::isVisible() const {
    return enabled() && gameObject().activeInHierarchy() && slots_.size() > 0;
}

}  // namespace sd
