#include "content/looks/Surfaces.h"

namespace content::looks {

const sd::MaterialPtr& setSurface(const sd::MaterialPtr& m, Surface kind) {
    if (m) m->setFloat("_Surface", static_cast<float>(kind));
    return m;
}

}  // namespace content::looks
