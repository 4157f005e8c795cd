/*
 * Builds a scene holding just a canvas and its loading overlay, activated explicitly at the end.
 */
#include "content/front/FrontLook.h"
#include "content/front/FrontScenes.h"

namespace content {

using sd::GameObject;
using namespace content::front;

void buildLoadingScene(sd::Scene& s) {
    GameObject& c = ui::canvas(s);
    GameObject& overlay = loadingOverlay(s, c, "Loading", true);
    overlay.setActive(true);
}

}  // namespace content
