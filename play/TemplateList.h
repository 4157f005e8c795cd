#pragma once
// The TK gameplay scene builds real templates only for what a load plays: the stunt level, the
// car and the drift track it was built for. Every other entry of those template lists is a
// stand-in, an empty template under the entry's own name tagged "StandIn". Should a stand-in be
// played after all (a stored choice changed after the scene was built), the list's maker builds the
// real template then and the entry holds it from then on.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace tk {

using TemplateList = std::vector<sd::Ref<sd::GameObject>>;
// Builds the real template of entry INDEX in the scene and returns it (null: it cannot).
using TemplateMaker = std::function<sd::GameObject*(int index)>;

inline constexpr std::string_view kStandInTag = "StandIn";

// A stand-in template named NAME in SCENE.
sd::GameObject& makeStandIn(sd::Scene& scene, std::string name);
bool isStandIn(const sd::GameObject& tmpl);

// Entry INDEX of LIST (null when the index is outside or the entry empty), first built with
// MAKE if it is a stand-in and a maker is given.
sd::GameObject* playedTemplate(TemplateList& list, size_t index, const TemplateMaker& make);

}  // namespace tk
