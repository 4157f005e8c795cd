#pragma once
// Object paths, targets and field paths of scenario scripts.
//
//   PATH   = ROOT ("/" SEGMENT)*      ROOT is a root object's name, @Type or @Type.FIELD
//   SEGMENT = child name | #N         #N is the N-th child (0-based); inactive children count
//   TARGET = @Type | @Type.FIELD | PATH:Type
//   FIELD  = name ("." name | "[" N "]")*   e.g. levels[0].coinReward
//
// @Type is the object of the one component of that type in the loaded scenes, active or not
// (templates are not in the scenes); none or several is an error. @Type.FIELD is the object that
// handle field refers to.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Reflect.h"

namespace sd {
class Engine;
class GameObject;
class Component;
class Behaviour;
}  // namespace sd

namespace app {

struct FieldStep {
    std::string name;             // a field name, or empty for an index step
    std::optional<size_t> index;  // [N]
};

struct FieldPath {
    std::string text;
    std::vector<FieldStep> steps;
};

struct PathSegment {
    std::string name;
    std::optional<size_t> index;  // #N
};

struct ObjectPath {
    std::string text;
    std::string rootName;            // a root object's name, or empty when rootType is set
    std::string rootType;            // @Type
    std::optional<FieldPath> field;  // @Type.FIELD
    std::vector<PathSegment> segments;
};

struct Target {
    std::string text;
    ObjectPath path;
    std::string typeName;  // the component type after ':'; empty for @Type / @Type.FIELD
};

// Syntax only; each returns the reason when the text is not well formed.
std::optional<std::string> parseFieldPath(std::string_view text, FieldPath& out);
std::optional<std::string> parseObjectPath(std::string_view text, ObjectPath& out);
std::optional<std::string> parseTarget(std::string_view text, Target& out);

// The component type a target names without looking at the scene (null for @Type.FIELD).
const sd::TypeInfo* staticTargetType(const Target& t);
// Checks that FIELD exists on TYPE (names into records, indices into lists).
std::optional<std::string> checkFieldPath(const sd::TypeInfo& type, const FieldPath& field);
// Checks that FIELD exists on TYPE and can hold a handle, as @Type.FIELD needs.
std::optional<std::string> checkHandleFieldPath(const sd::TypeInfo& type, const FieldPath& field);

// The one component of TYPE in the loaded scenes, or ERROR (none, or several).
sd::Component* uniqueComponent(sd::Engine& engine, const sd::TypeInfo& type, std::string& error);

// Resolution against the loaded scenes: null with ERROR saying where the path broke.
sd::GameObject* resolveObject(sd::Engine& engine, const ObjectPath& path, std::string& error);
sd::Component* resolveTarget(sd::Engine& engine, const Target& target, std::string& error);

// A field reached through a FIELD path. Behaviours also answer the field `enabled`.
class FieldRef {
  public:
    FieldRef(void* address, const sd::FieldType* type) : address_(address), type_(type) {}
    explicit FieldRef(sd::Behaviour& b) : behaviour_(&b) {}

    sd::Value get() const;
    bool set(const sd::Value& v) const;
    std::string typeName() const;
    bool isEnum() const;
    // V in the field's own form (an enum value's name becomes its number), without changing
    // the field; nullopt when the field would not take V.
    std::optional<sd::Value> normalise(const sd::Value& v) const;
    // Lists give their length, records their field names, for messages.
    std::string summary() const;

  private:
    void* address_ = nullptr;
    const sd::FieldType* type_ = nullptr;
    sd::Behaviour* behaviour_ = nullptr;
};

std::optional<FieldRef> resolveField(sd::Component& c, const FieldPath& field, std::string& error);

}  // namespace app
