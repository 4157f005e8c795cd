/*
 * Gives an existing object one renderer with a single shared material, leaving its transform as it
 * was.
 */
#include "content/mode/Pieces.h"

namespace content::mode {

sd::Renderer& look(sd::GameObject& g, sd::MeshShape shape, sd::Vec3 size, sd::MaterialPtr m) {
    auto& r = g.addComponent<sd::Renderer>();
    r.shape = shape;
    r.size = size;
    r.setSharedMaterial(std::move(m));
    return r;
}

}  // namespace content::mode
