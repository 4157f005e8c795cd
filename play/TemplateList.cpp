#include "play/TemplateList.h"

#include "platform/base/Log.h"

namespace tk {

sd::GameObject& makeStandIn(sd::Scene& scene, std::string name) {
    sd::GameObject& tmpl = scene.createTemplate(std::move(name));
    tmpl.tag = std::string(kStandInTag);
    return tmpl;
}

bool isStandIn(const sd::GameObject& tmpl) { return tmpl.compareTag(kStandInTag); }

sd::GameObject* playedTemplate(TemplateList& list, size_t index, const TemplateMaker& make) {
    if (index >= list.size()) return nullptr;
    sd::GameObject* tmpl = list[index].get();
    if (!tmpl || !isStandIn(*tmpl) || !make) return tmpl;
    sd::logInfo(sd::cat("building \"", tmpl->name, "\", which this load did not build"));
    if (sd::GameObject* built = make(static_cast<int>(index))) {
        list[index] = sd::Ref<sd::GameObject>(built);
        return built;
    }
    return tmpl;
}

}  // namespace tk
