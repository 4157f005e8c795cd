// The calls wired in every scene of the build (button clicks, pointer events, value changes,
// level events) each name an operation their target has: a misspelt operation would leave a
// button that does nothing but log an error when a player presses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "platform/core/Engine.h"

using namespace sd;

namespace {

// Collects "where: problem" for every wired call below the field at P of type T.
void checkCalls(const FieldType& t, void* p, const std::string& where,
                std::vector<std::string>& faults) {
    if (t.isList()) {
        for (size_t i = 0; i < t.size(p); ++i)
            checkCalls(*t.elementType(), t.element(p, i), where, faults);
        return;
    }
    const FieldInfo* target = nullptr;
    const FieldInfo* op = nullptr;
    for (const FieldInfo& f : t.fields()) {
        if (f.name == "target") target = &f;
        if (f.name == "op") op = &f;
    }
    if (target && op) {
        const Value ref = target->type->get(target->access(p));
        const Value name = op->type->get(op->access(p));
        const auto* handle = std::get_if<RefBase>(&ref);
        const auto* opName = std::get_if<std::string>(&name);
        if (!handle || !opName) return;  // a record that only looks like a call
        auto* component = dynamic_cast<Component*>(handle->object());
        if (!component)
            faults.push_back(where + ": \"" + *opName + "\" is wired to nothing");
        else if (!component->type().findOp(*opName))
            faults.push_back(where + ": " + component->type().name + " on \"" +
                             component->gameObject().path() + "\" has no operation \"" +
                             *opName + "\"");
        return;
    }
    for (const FieldInfo& f : t.fields())
        checkCalls(*f.type, f.access(p), where + "." + f.name, faults);
}

void checkObject(GameObject& g, std::vector<std::string>& faults) {
    for (auto& c : g.components())
        for (const TypeInfo* t = &c->type(); t; t = t->base)
            for (const FieldInfo& f : t->fields)
                checkCalls(*f.type, f.access(c.get()),
                           g.path() + ":" + c->type().name + "." + f.name, faults);
    for (auto& child : g.children()) checkObject(*child, faults);
}

}  // namespace

TEST(SceneWiring, EveryWiredCallNamesAnOperationOfItsTarget) {
    Engine engine;
    content::registerScenes(engine);
    ASSERT_GT(engine.sceneCount(), 0);
    for (int i = 0; i < engine.sceneCount(); ++i) {
        const std::string scene = engine.sceneName(i);
        SCOPED_TRACE(scene);
        content::prepareDirectStart(engine, scene);
        engine.loadScene(scene);
        std::vector<std::string> faults;
        for (GameObject* root : engine.loadedRoots()) checkObject(*root, faults);
        for (const std::string& fault : faults) ADD_FAILURE() << fault;
    }
}
