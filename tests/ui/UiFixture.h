#pragma once
// A scratch scene with a canvas, and helpers to place elements on it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace uitest {

class UiFixture : public ::testing::Test {
  protected:
    sd::Engine engine;
    sd::Scene& scene = engine.emptyScene("UI");
    sd::UISystem& ui = engine.service<sd::UISystem>();
    sd::GameObject& canvasObj = makeCanvas("Canvas");

    sd::GameObject& makeCanvas(std::string name, int sortingOrder = 0) {
        auto& g = scene.create(std::move(name));
        g.addComponent<sd::RectTransform>();
        g.addComponent<sd::Canvas>().sortingOrder = sortingOrder;
        return g;
    }

    // An element of SIZE centred at POS (canvas units from the canvas centre).
    sd::GameObject& element(std::string name, sd::GameObject& parent, sd::Vec2 pos, sd::Vec2 size) {
        auto& g = scene.create(std::move(name), parent);
        g.addComponent<sd::RectTransform>().place(pos, size);
        return g;
    }

    sd::Image& image(std::string name, sd::GameObject& parent, sd::Vec2 pos, sd::Vec2 size) {
        return element(std::move(name), parent, pos, size).addComponent<sd::Image>();
    }

    // An image with a button on it, counting its clicks.
    sd::Button& button(std::string name, sd::GameObject& parent, sd::Vec2 pos, sd::Vec2 size,
                       int& clicks) {
        auto& img = image(std::move(name), parent, pos, size);
        auto& b = img.gameObject().addComponent<sd::Button>();
        b.onClick.addListener([&clicks] { ++clicks; });
        return b;
    }

    // The centre of an element in screen pixels.
    static sd::Vec2 centre(const sd::Component& c) {
        return c.gameObject().getComponent<sd::RectTransform>()->screenRect().center();
    }
};

}  // namespace uitest
