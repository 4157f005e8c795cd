/*
 * Computes element rectangles by walking up to the outermost Canvas and applying each parent's
 * layout on the way back down. Every query repeats the walk and nothing is cached, so changes to
 * anchors, scale or screen size show at once. Each level yields a rectangle in its own units plus
 * a map from those units to pixels.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <optional>

#include "platform/ui/Canvas.h"

namespace sd {

namespace {

// Own units of an element (relative to its pivot) to screen pixels: a scale and an offset,
// since layout ignores rotation.
struct ToScreen {
    Vec2 offset;
    Vec2 scale{1, 1};
    Vec2 apply(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

struct Placed {
    Rect local;  // in the element's own units
    ToScreen map;
};

// A Canvas below another Canvas does not count as a root and is laid out like any other element.
bool isRootCanvas(const GameObject& g) {
    if (!g.getComponent<Canvas>()) return false;
    for (const GameObject* p = g.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

// Recurses to the root first; a chain that ends without a Canvas gives nullopt, which passes down
// through every level.
std::optional<Placed> placeOf(const GameObject& g) {
    if (isRootCanvas(g)) {
        const Canvas& c = *g.getComponent<Canvas>();
        float s = c.scaleFactor();
        Vec2 size = c.size();
        return Placed{Rect(0, 0, size.x, size.y), ToScreen{{0, 0}, {s, s}}};
    }
    const GameObject* parent = g.parent();
    if (!parent) return std::nullopt;
    auto up = placeOf(*parent);
    if (!up) return std::nullopt;
    const RectTransform* rt = g.getComponent<RectTransform>();
    if (!rt) return up;  // a plain object passes its parent's rectangle on
    const Rect& p = up->local;
    Vec2 aMin{p.x + p.width * rt->anchorMin.x, p.y + p.height * rt->anchorMin.y};
    Vec2 aMax{p.x + p.width * rt->anchorMax.x, p.y + p.height * rt->anchorMax.y};
    Vec2 span = aMax - aMin;
    // With a parent 1920 wide from 0, anchors 0 to 1, pivot 0.5 and sizeDelta.x -20, the span is
    // 1920, the size 1900 and the pivot sits at 960, leaving 10 units free on each side.
    Vec2 size = span + rt->sizeDelta;
    Vec2 pivotPos{aMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                  aMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
    Vec3 ls = g.transform().localScale();
    Placed out;
    out.local = Rect(-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y);
    // The pivot is in the parent's units, so it goes through the parent's map; it becomes this
    // element's origin, which is why local scale acts about the pivot.
    out.map.offset = up->map.apply(pivotPos);
    out.map.scale = {up->map.scale.x * ls.x, up->map.scale.y * ls.y};
    return out;
}

}  // namespace

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::place(Vec2 pos, Vec2 size) {
    anchorMin = anchorMax = pivot = {0.5f, 0.5f};
    anchoredPosition = pos;
    sizeDelta = size;
}

Rect RectTransform::screenRect() const {
    auto placed = placeOf(gameObject());
    if (!placed) return {};
    Vec2 a = placed->map.apply(placed->local.min());
    Vec2 b = placed->map.apply(placed->local.max());
    // A negative local scale swaps the corners, so they are sorted to keep width and height from
    // going negative.
    return Rect::fromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                            {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Rect RectTransform::rect() const {
    auto placed = placeOf(gameObject());
    return placed ? placed->local : Rect{};
}

Canvas* RectTransform::canvas() const { return gameObject().getComponentInParent<Canvas>(); }

SD_REGISTER(RectTransform)

}  // namespace sd
