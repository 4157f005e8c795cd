/*
 * Builds the shared widgets of the front-end screens out of game objects, images, texts and
 * controls. Most builders put a box under the given parent, add the parts as its children, and
 * then point the control or script at those parts through sd::Ref, so the parts have to exist
 * first. The click-sound player differs: it is a top-level object, made only while
 * TK_SoundManager::instance is unset.
 */
#include "content/front/FrontLook.h"

#include "frontend/LoadScene.h"
#include "platform/audio/AudioSource.h"
#include "settings/TK_SoundManager.h"
#include "settings/togglebutton.h"
#include "state/CashUpdate.h"

namespace content::front {

using sd::Color;
using sd::GameObject;
using sd::Vec2;

// The edge is a full-size image with the fill laid over it, 8 units smaller both ways, so a border
// of 4 shows on each side: a 600 by 400 card gets a 592 by 392 fill. The edge object is returned,
// so the caller's children become siblings of the fill.
GameObject& card(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color fill) {
    GameObject& edge = ui::box(s, parent, name, pos, size);
    ui::themed(edge.addComponent<sd::Image>(), kCardEdge);
    ui::themed(ui::image(s, edge, "Fill", {0, 0}, {size.x - 8, size.y - 8}, fill), fill);
    return edge;
}

sd::Button& button(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                   const std::string& caption, sd::Component* target, const std::string& op, Color color) {
    sd::Button& b = ui::button(s, parent, name, pos, size, caption, target, op);
    if (auto* img = b.gameObject().getComponent<sd::Image>()) img->color = color;
    if (auto* text = b.gameObject().findChild("Text")) {
        auto* t = text->getComponent<sd::Text>();
        // Long captions get a smaller size so they stay inside the button.
        const float byWidth = size.x / (0.68f * static_cast<float>(std::max<size_t>(caption.size(), 1)));
        // The smaller of two limits wins, rounded down. On a 300 by 100 button the height allows
        // 42; 10 characters allow 44 by width, so 42 is used, while 20 characters allow only 22.
        // The length is in bytes, so accented letters count more than once, and an empty caption
        // counts as 1 to avoid dividing by zero.
        t->fontSize = static_cast<int>(std::min(size.y * 0.42f, byWidth));
    }
    return b;
}

void walletBar(sd::Scene& s, GameObject& parent) {
    GameObject& bar = ui::box(s, parent, "Wallet", {-640, 470}, {560, 90});
    auto& barLook = bar.addComponent<sd::Image>();
    barLook.color = Color(0, 0, 0, 0.35f);
    barLook.sprite = ui::kBarSprite;
    struct Slot {
        const char* name;
        float x;
        Color icon;
        bool coins;
    };
    // The slots are 260 wide and centred 140 either side of the middle, which leaves 20 units
    // between them and 10 at each end of the 560 bar.
    for (Slot slot : {Slot{"Coins", -140, kCoin, true}, Slot{"Gems", 140, kGem, false}}) {
        GameObject& g = ui::box(s, bar, slot.name, {slot.x, 0}, {260, 80});
        ui::icon(s, g, "Icon", {-95, 0}, 56, slot.coins ? ui::Icon::Coin : ui::Icon::Gem, slot.icon);
        sd::Text& amount = ui::label(s, g, "Amount", {35, 0}, {190, 70}, "0", 46);
        amount.alignment = sd::TextAnchor::MiddleLeft;
        // Each label serves one currency: only the matching text reference is set, and the two
        // flags are always opposite, so they must be changed together with it.
        auto& label = g.addComponent<CashUpdate>();
        (slot.coins ? label.CashText : label.GemsText) = sd::Ref<sd::Text>(&amount);
        label.cash = slot.coins;
        label.gems = !slot.coins;
    }
}

sd::Slider& slider(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                   sd::Component* target, const std::string& op) {
    GameObject& g = ui::box(s, parent, name, pos, size);
    auto& track = g.addComponent<sd::Image>();
    track.color = Color(0.15f, 0.2f, 0.32f, 1);
    track.sprite = ui::kBarSprite;
    GameObject& fill = s.create("Fill", g);
    fill.layer = 5;
    auto& fillRect = fill.addComponent<sd::RectTransform>();
    fillRect.stretch();
    auto& fillImg = fill.addComponent<sd::Image>();
    fillImg.color = kButton;
    fillImg.sprite = ui::kBarSprite;
    // Neither the fill nor the handle takes pointer hits, so a press anywhere on the bar lands on
    // the track image, whose object carries the Slider.
    fillImg.raycastTarget = false;
    GameObject& handle = s.create("Handle", g);
    handle.layer = 5;
    auto& handleRect = handle.addComponent<sd::RectTransform>();
    handleRect.sizeDelta = {size.y * 0.9f, size.y * 0.8f};
    auto& handleImg = handle.addComponent<sd::Image>();
    handleImg.color = Color(0.95f, 0.97f, 1, 1);
    handleImg.sprite = ui::kRoundSprite;
    handleImg.raycastTarget = false;
    auto& sl = g.addComponent<sd::Slider>();
    sl.targetGraphic = sd::Ref<sd::Graphic>(&track);
    sl.fillRect = sd::Ref<sd::RectTransform>(&fillRect);
    sl.handleRect = sd::Ref<sd::RectTransform>(&handleRect);
    // The full value is set silently and before the listener is added, so building the screen does
    // not call OP. With a null target the slider still works but reports to nobody.
    sl.setValueWithoutNotify(1);
    if (target) sl.onValueChanged.add(*target, op);
    return sl;
}

sd::Toggle& tickBox(sd::Scene& s, GameObject& parent, const std::string& name, Vec2 pos, const std::string& caption) {
    // Two faces: the empty box (the toggle's own image) and, as its first child, the ticked
    // box, swapped by the toggle's look while it is on.
    const Color box(0.92f, 0.95f, 1, 1);
    GameObject& g = ui::box(s, parent, name, pos, {90, 90});
    auto& frame = g.addComponent<sd::Image>();
    frame.color = box;
    // Made before the label so that it is the first child. The mark sits inside it, so switching
    // this one object shows or hides both.
    GameObject& ticked = ui::box(s, g, "Ticked", {0, 0}, {90, 90});
    ticked.addComponent<sd::Image>().color = box;
    auto& mark = ui::image(s, ticked, "Checkmark", {0, 0}, {58, 58}, kGood);
    mark.raycastTarget = false;
    ticked.setActive(false);
    auto& t = g.addComponent<sd::Toggle>();
    t.targetGraphic = sd::Ref<sd::Graphic>(&frame);
    t.graphic = sd::Ref<sd::Graphic>(&mark);
    t.setIsOnWithoutNotify(false);
    g.addComponent<togglebutton>().button1 = sd::Ref<GameObject>(g);
    // The label is placed by its centre: 75 + 420 puts the left edge of its 840 width at 75, which
    // is 30 units clear of the box's own edge at 45.
    sd::Text& label = ui::label(s, g, "Label", {75 + 420, 0}, {840, 90}, caption, 40);
    label.alignment = sd::TextAnchor::MiddleLeft;
    return t;
}

GameObject& loadingOverlay(sd::Scene& s, GameObject& parent, const std::string& name, bool withLoader) {
    GameObject& overlay = ui::panel(s, parent, name, kBackdrop, false);
    ui::label(s, overlay, "Title", {0, 120}, {1000, 140}, "Loading...", 84);
    GameObject& frame = ui::box(s, overlay, "Bar", {0, -40}, {1000, 56});
    ui::themed(frame.addComponent<sd::Image>(), Color(0.15f, 0.2f, 0.32f, 1));
    frame.getComponent<sd::Image>()->sprite = ui::kBarSprite;
    auto& bar = ui::image(s, frame, "Fill", {0, 0}, {984, 40}, kAccent);
    bar.sprite = ui::kBarSprite;
    // A filled image keeps its 984 by 40 size and shows only a share of it, so progress is a fill
    // amount from 0 to 1 and not a change of width.
    bar.imageType = sd::ImageType::Filled;
    bar.fillMethod = sd::FillMethod::Horizontal;
    // Without a loader the next scene is built at once, in the frame after this one shows:
    // the bar stands full.
    bar.setFillAmount(withLoader ? 0.0f : 1.0f);
    // The percentage and the LoadScene exist only on the loader's path; callers without one must
    // not look for them.
    if (!withLoader) return overlay;
    GameObject& percent = ui::box(s, overlay, "Percent", {0, -130}, {400, 90});
    ui::label(s, percent, "Text", {0, 0}, {400, 90}, "0%", 56);
    auto& loader = overlay.addComponent<LoadScene>();
    loader.loadingslider = sd::Ref<sd::Image>(&bar);
    loader.Loadingtext = sd::Ref<GameObject>(&percent);
    return overlay;
}

void addSoundManager(sd::Scene& s) {
    // Screens call this each time they open, so a living player has to be kept or there would be a
    // second one.
    if (TK_SoundManager::instance) return;
    GameObject& g = s.create("SoundManager");
    auto& source = g.addComponent<sd::AudioSource>();
    // Without this the source would start by itself when the scene begins.
    source.playOnAwake = false;
    auto& manager = g.addComponent<TK_SoundManager>();
    manager.buttonMainSound = sd::AudioClip("click", 0.12f);
    manager.soundSource = sd::Ref<sd::AudioSource>(&source);
}

}  // namespace content::front
