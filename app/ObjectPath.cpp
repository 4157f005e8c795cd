/*
 * Turns the text that scripts use to name objects, components and fields into live engine objects.
 * The work is done in two stages: the parse functions check only the spelling and fill plain
 * structs, and the resolve functions later look those up in the loaded scenes. Between them, the
 * check functions test a field path against type information alone, without needing an instance.
 * Failures come back as message text, either as the returned optional or through an error argument
 * beside a null result. A resolved field becomes a FieldRef, through which its value is read and
 * written in place.
 */
#include "app/ObjectPath.h"

#include <cctype>

#include "app/ScriptValue.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

namespace app {

namespace {

// The cast is needed because isalnum is undefined for negative values, which a plain char can
// hold.
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Accepts digits only, so signs and spaces are refused. The limit of nine digits keeps the result
// at or below 999999999, which can't overflow a 32-bit size_t. "42" goes 4, then 4 * 10 + 2 = 42.
std::optional<size_t> parseIndex(std::string_view s) {
    if (s.empty() || s.size() > 9) return std::nullopt;
    size_t n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<size_t>(c - '0');
    }
    return n;
}

std::string inQuotes(std::string_view s) { return sd::cat("\"", s, "\""); }

// Follows one step through types only, never touching a value, so the static checks and
// resolveField can share it. It can't tell whether an index is within the list; resolveField tests
// that itself.
const sd::FieldType* stepInto(const sd::FieldType* type, const FieldStep& step,
                              std::string& error) {
    if (step.index) {
        if (!type->isList()) {
            error =
                sd::cat("[", *step.index, "] used on ", withArticle(type->name()), ", not a list");
            return nullptr;
        }
        return type->elementType();
    }
    for (const sd::FieldInfo& f : type->fields())
        if (f.name == step.name) return f.type;
    // A type with no fields is taken not to be a record, which gives a clearer message than a
    // missing field would.
    error = type->fields().empty()
                ? sd::cat(".", step.name, " used on ", withArticle(type->name()), ", not a record")
                : sd::cat("the record has no field ", inQuotes(step.name));
    return nullptr;
}

}  // namespace

// Splits text such as items[2].pos into the steps items, 2 and pos. Returns a message on bad
// spelling and nullopt on success; after an error, out may hold the steps read so far.
std::optional<std::string> parseFieldPath(std::string_view text, FieldPath& out) {
    out = FieldPath{std::string(text), {}};
    size_t i = 0;
    // True at the start and after a dot, where a name has to follow. After a finished step only a
    // dot or a bracket may come next.
    bool expectName = true;
    while (i < text.size()) {
        if (text[i] == '[') {
            size_t close = text.find(']', i);
            if (close == std::string_view::npos)
                return sd::cat("missing ']' in field ", inQuotes(text));
            auto n = parseIndex(text.substr(i + 1, close - i - 1));
            if (!n) return sd::cat("list index in ", inQuotes(text), " must be a number");
            // The first step is therefore a name in every accepted path. fieldPathType and
            // resolveField rely on this when they look up the front step as a field.
            if (out.steps.empty())
                return sd::cat("field ", inQuotes(text), " must start with a name");
            out.steps.push_back({{}, n});
            i = close + 1;
            expectName = false;
            continue;
        }
        if (text[i] == '.') {
            if (out.steps.empty())
                return sd::cat("field ", inQuotes(text), " must start with a name");
            // Goes straight on to read the name, so "a..b", "a." and "a.[0]" all end at the
            // missing name message below.
            ++i;
            expectName = true;
        } else if (!expectName) {
            // Catches text such as a[0]b, where a name follows a finished step without a dot.
            return sd::cat("unexpected ", inQuotes(text.substr(i, 1)), " in field ",
                           inQuotes(text));
        }
        size_t start = i;
        while (i < text.size() && isIdentChar(text[i])) ++i;
        if (i == start) return sd::cat("missing field name in ", inQuotes(text));
        out.steps.push_back({std::string(text.substr(start, i - start)), std::nullopt});
        expectName = false;
    }
    if (out.steps.empty()) return std::string("empty field name");
    if (expectName) return sd::cat("field ", inQuotes(text), " ends with '.'");
    return std::nullopt;
}

// Splits a path at its slashes. "@Type.field/Wheel/#1" gives the root type Type, the field path
// field, then a child named Wheel and a child with index 1. A plain first word becomes rootName
// instead, so one of rootType and rootName is set on success.
std::optional<std::string> parseObjectPath(std::string_view text, ObjectPath& out) {
    out = ObjectPath{};
    out.text = std::string(text);
    if (text.empty()) return std::string("empty path");
    size_t slash = text.find('/');
    // Without a slash, find gives npos and substr takes the whole text as the root.
    std::string_view root = text.substr(0, slash);
    if (root.empty())
        return sd::cat("path ", inQuotes(text), " must start with a root object's name or @Type");
    if (root.front() == '@') {
        std::string_view rest = root.substr(1);
        // Only the first dot separates type from field. In "@T.a.b[1]" the rest, a.b[1], goes to
        // parseFieldPath whole.
        size_t dot = rest.find('.');
        std::string_view type = rest.substr(0, dot);
        if (type.empty()) return sd::cat("missing type name after '@' in ", inQuotes(text));
        for (char c : type)
            if (!isIdentChar(c))
                return sd::cat("bad type name ", inQuotes(type), " in ", inQuotes(text));
        out.rootType = std::string(type);
        if (dot != std::string_view::npos) {
            FieldPath f;
            if (auto err = parseFieldPath(rest.substr(dot + 1), f)) return err;
            out.field = std::move(f);
        }
    } else {
        // Roots are looked up by name only, so a number has no meaning here.
        if (root.front() == '#')
            return sd::cat("path ", inQuotes(text),
                           " must start with a root object's name or @Type");
        out.rootName = std::string(root);
    }
    while (slash != std::string_view::npos) {
        // Drops everything up to and including the slash, after which the next slash is found
        // relative to the shortened text. Messages that quote the full path must use out.text from
        // here on.
        text.remove_prefix(slash + 1);
        slash = text.find('/');
        std::string_view seg = text.substr(0, slash);
        // Catches both a doubled slash and one at the end of the path.
        if (seg.empty()) return sd::cat("empty name in path ", inQuotes(out.text));
        PathSegment s;
        if (seg.front() == '#') {
            s.index = parseIndex(seg.substr(1));
            if (!s.index)
                return sd::cat("child index ", inQuotes(seg), " must be # followed by a number");
        } else {
            s.name = std::string(seg);
        }
        out.segments.push_back(std::move(s));
    }
    return std::nullopt;
}

std::optional<std::string> parseTarget(std::string_view text, Target& out) {
    out = Target{};
    out.text = std::string(text);
    // The last colon separates the component type, so earlier colons can belong to object names:
    // "A:B/C:T" is the path A:B/C with type T.
    size_t colon = text.rfind(':');
    std::string_view pathText = text;
    if (colon != std::string_view::npos) {
        std::string_view type = text.substr(colon + 1);
        if (type.empty()) return sd::cat("missing component type after ':' in ", inQuotes(text));
        for (char c : type)
            if (!isIdentChar(c))
                return sd::cat("bad component type ", inQuotes(type), " in ", inQuotes(text));
        out.typeName = std::string(type);
        // The path is parsed without its suffix, so path.text holds no component type while
        // out.text keeps the whole target.
        pathText = text.substr(0, colon);
    }
    if (auto err = parseObjectPath(pathText, out.path)) return err;
    if (out.typeName.empty() && out.path.rootType.empty())
        return sd::cat("target ", inQuotes(text), " must be @Type, @Type.field or PATH:Type");
    // "@Type/Child" ends at an object, which may carry several components, so the wanted one must
    // be named.
    if (out.typeName.empty() && !out.path.segments.empty())
        return sd::cat("target ", inQuotes(text), " names an object; add :Type for its component");
    return std::nullopt;
}

// Null has two meanings: the name is not a known type, or the target is @Type.field, whose
// component is known only once the handle is read. A suffix after the colon wins over the root
// type.
const sd::TypeInfo* staticTargetType(const Target& t) {
    if (!t.typeName.empty()) return sd::TypeInfo::byName(t.typeName);
    if (!t.path.field) return sd::TypeInfo::byName(t.path.rootType);
    return nullptr;
}

namespace {

// The type FIELD ends at on TYPE (null for a behaviour's `enabled`), or ERROR.
const sd::FieldType* fieldPathType(const sd::TypeInfo& type, const FieldPath& field,
                                   std::string& error) {
    // Null is returned both for an error and for a valid enabled, so callers must look at error,
    // not at the result, to tell them apart.
    const FieldStep& first = field.steps.front();
    const sd::FieldInfo* info = type.findField(first.name);
    if (!info) {
        // Reached only when the type declares no field of this name, so a declared enabled field
        // takes precedence. Nothing can be stepped into below it.
        if (first.name == "enabled" && field.steps.size() == 1 && type.isBehaviour) return nullptr;
        error = sd::cat(type.name, " has no field ", inQuotes(first.name));
        return nullptr;
    }
    const sd::FieldType* t = info->type;
    // Starts at 1 because the first name was looked up on the component type; the later steps go
    // through field types.
    for (size_t i = 1; i < field.steps.size(); ++i) {
        std::string stepError;
        t = stepInto(t, field.steps[i], stepError);
        if (!t) {
            error = sd::cat(type.name, ".", field.text, ": ", stepError);
            return nullptr;
        }
    }
    return t;
}

}  // namespace

std::optional<std::string> checkFieldPath(const sd::TypeInfo& type, const FieldPath& field) {
    std::string error;
    fieldPathType(type, field, error);
    if (!error.empty()) return error;
    return std::nullopt;
}

std::optional<std::string> checkHandleFieldPath(const sd::TypeInfo& type, const FieldPath& field) {
    std::string error;
    const sd::FieldType* t = fieldPathType(type, field, error);
    if (!error.empty()) return error;
    // A handle, or a loose value (a wired call's argument) that may hold one.
    std::string name = t ? t->name() : "bool";
    if (name == "handle" || name == "value") return std::nullopt;
    return sd::cat(type.name, ".", field.text, " is ", withArticle(name),
                   ", not a reference to an object");
}

// A target given by type must mean exactly one component, so none and several are both errors. For
// several, the message gives the total and the paths of the first two as examples.
sd::Component* uniqueComponent(sd::Engine& engine, const sd::TypeInfo& type, std::string& error) {
    auto found = engine.findComponents(type, true);
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error = sd::cat("no ", type.name, " in the loaded scenes");
    } else {
        error = sd::cat(found.size(), " components of type ", type.name, " (on ",
                        inQuotes(found[0]->gameObject().path()), " and ",
                        inQuotes(found[1]->gameObject().path()), ")");
    }
    return nullptr;
}

// Finds the starting object first, through a component type, a handle field or a root name, then
// walks down the segments. With no segments the starting object itself is the result. Null comes
// with error filled in.
sd::GameObject* resolveObject(sd::Engine& engine, const ObjectPath& path, std::string& error) {
    sd::GameObject* g = nullptr;
    if (!path.rootType.empty()) {
        const sd::TypeInfo* type = sd::TypeInfo::byName(path.rootType);
        if (!type) {
            error = sd::cat("unknown component type ", inQuotes(path.rootType));
            return nullptr;
        }
        sd::Component* c = uniqueComponent(engine, *type, error);
        if (!c) return nullptr;
        if (!path.field) {
            g = &c->gameObject();
        } else {
            auto ref = resolveField(*c, *path.field, error);
            if (!ref) return nullptr;
            sd::Value v = ref->get();
            // Null when the field holds some other kind of value, such as a number.
            auto* handle = std::get_if<sd::RefBase>(&v);
            if (!handle) {
                error = sd::cat(path.rootType, ".", path.field->text, " is ",
                                withArticle(ref->typeName()), ", not a reference");
                return nullptr;
            }
            sd::Object* o = handle->object();
            // A handle to a component stands for the object it sits on. A dynamic_cast of null
            // gives null, so an empty handle falls through to the message below.
            if (auto* comp = dynamic_cast<sd::Component*>(o))
                g = &comp->gameObject();
            else
                g = dynamic_cast<sd::GameObject*>(o);
            if (!g) {
                error = sd::cat(path.rootType, ".", path.field->text, " refers to nothing");
                return nullptr;
            }
        }
    } else {
        // When several roots share a name, the first one in loadedRoots order is taken.
        for (sd::GameObject* r : engine.loadedRoots())
            if (r->name == path.rootName) {
                g = r;
                break;
            }
        if (!g) {
            error = sd::cat("no root object ", inQuotes(path.rootName), " in the loaded scenes");
            return nullptr;
        }
    }
    for (const PathSegment& s : path.segments) {
        sd::GameObject* next = nullptr;
        if (s.index) {
            next = g->child(*s.index);
            if (!next) {
                error = sd::cat(inQuotes(g->path()), " has no child #", *s.index, " (it has ",
                                g->childCount(), g->childCount() == 1 ? " child)" : " children)");
                return nullptr;
            }
        } else {
            // Looks at direct children only and takes the first with the name. A later child of
            // the same name can be reached with #N.
            for (auto& ch : g->children())
                if (ch->name == s.name) {
                    next = ch.get();
                    break;
                }
            if (!next) {
                error = sd::cat(inQuotes(g->path()), " has no child ", inQuotes(s.name));
                return nullptr;
            }
        }
        g = next;
    }
    return g;
}

// Handles three forms: @Type is the single component of that type, @Type.field is the component a
// handle refers to, and PATH:Type is a component on the object the path leads to.
sd::Component* resolveTarget(sd::Engine& engine, const Target& target, std::string& error) {
    if (target.typeName.empty() && !target.path.field) {
        const sd::TypeInfo* type = sd::TypeInfo::byName(target.path.rootType);
        if (!type) {
            error = sd::cat("unknown component type ", inQuotes(target.path.rootType));
            return nullptr;
        }
        return uniqueComponent(engine, *type, error);
    }
    if (target.typeName.empty()) {
        // @Type.field: the component that handle field refers to.
        const sd::TypeInfo* type = sd::TypeInfo::byName(target.path.rootType);
        if (!type) {
            error = sd::cat("unknown component type ", inQuotes(target.path.rootType));
            return nullptr;
        }
        sd::Component* owner = uniqueComponent(engine, *type, error);
        if (!owner) return nullptr;
        auto ref = resolveField(*owner, *target.path.field, error);
        if (!ref) return nullptr;
        sd::Value v = ref->get();
        auto* handle = std::get_if<sd::RefBase>(&v);
        if (!handle) {
            error = sd::cat(target.text, " is ", withArticle(ref->typeName()), ", not a reference");
            return nullptr;
        }
        sd::Object* o = handle->object();
        // Unlike resolveObject, this accepts only a handle to a component. A handle to an object
        // is refused with a hint, since it doesn't say which component is meant.
        if (auto* c = dynamic_cast<sd::Component*>(o)) return c;
        if (auto* g = dynamic_cast<sd::GameObject*>(o))
            error = sd::cat(target.text, " refers to the object ", inQuotes(g->path()),
                            ", not a component: add :Type");
        else
            error = sd::cat(target.text, " refers to nothing");
        return nullptr;
    }
    const sd::TypeInfo* type = sd::TypeInfo::byName(target.typeName);
    if (!type) {
        error = sd::cat("unknown component type ", inQuotes(target.typeName));
        return nullptr;
    }
    sd::GameObject* g = resolveObject(engine, target.path, error);
    if (!g) return nullptr;
    sd::Component* c = g->getComponent(*type);
    if (!c) error = sd::cat(inQuotes(g->path()), " has no ", type->name);
    return c;
}

// Walks from the component's memory to the field. The FieldRef returned holds an address, not a
// copy, so it should be used while the component exists and before a list on the way changes size.
std::optional<FieldRef> resolveField(sd::Component& c, const FieldPath& field, std::string& error) {
    const FieldStep& first = field.steps.front();
    const sd::FieldInfo* info = c.type().findField(first.name);
    if (!info) {
        if (first.name == "enabled" && field.steps.size() == 1)
            if (auto* b = dynamic_cast<sd::Behaviour*>(&c)) return FieldRef(*b);
        error = sd::cat(c.type().name, " has no field ", inQuotes(first.name));
        return std::nullopt;
    }
    // From here address and type describe the same value, and each step must move both.
    void* address = info->access(&c);
    const sd::FieldType* type = info->type;
    // The part of the path already followed, for messages: items[5] on a list of three reports
    // that items has 3 elements, no [5].
    std::string walked = first.name;
    for (size_t i = 1; i < field.steps.size(); ++i) {
        const FieldStep& step = field.steps[i];
        // Comes before any use of the address, because size and element make sense only once the
        // type is known to be a list.
        const sd::FieldType* next = stepInto(type, step, error);
        if (!next) {
            error = sd::cat(c.type().name, ".", walked, ": ", error);
            return std::nullopt;
        }
        if (step.index) {
            // The length belongs to the live value, so an index past the end shows up only here
            // and not in checkFieldPath.
            size_t n = type->size(address);
            if (*step.index >= n) {
                error = sd::cat(c.type().name, ".", walked, " has ", n,
                                n == 1 ? " element" : " elements", ", no [", *step.index, "]");
                return std::nullopt;
            }
            address = type->element(address, *step.index);
            walked += sd::cat("[", *step.index, "]");
        } else {
            // stepInto has already found this name, so the loop is sure to move the address.
            for (const sd::FieldInfo& f : type->fields())
                if (f.name == step.name) address = f.access(address);
            walked += "." + step.name;
        }
        // Updated last because size, element and fields above need the type that contains the
        // step.
        type = next;
    }
    return FieldRef(address, type);
}

sd::Value FieldRef::get() const {
    if (behaviour_) return behaviour_->enabled();
    return type_->get(address_);
}

bool FieldRef::set(const sd::Value& v) const {
    if (behaviour_) {
        bool on = false;
        // A value that doesn't convert to bool leaves the behaviour as it was.
        if (!sd::fromValue(v, on)) return false;
        behaviour_->setEnabled(on);
        return true;
    }
    return type_->set(address_, v);
}

std::string FieldRef::typeName() const { return behaviour_ ? "bool" : type_->name(); }

bool FieldRef::isEnum() const { return !behaviour_ && type_->name() == "enum"; }

std::optional<sd::Value> FieldRef::normalise(const sd::Value& v) const {
    // Only single values are converted; the enabled flag, lists and records come back exactly as
    // given.
    if (behaviour_ || type_->isList() || !type_->fields().empty()) return v;
    // Write V, read it back in the field's form, and put the old value back: a plain memory
    // round trip, no component callback sees it.
    sd::Value old = type_->get(address_);
    if (!type_->set(address_, v)) return std::nullopt;
    sd::Value converted = type_->get(address_);
    // The old value must go back before returning, so that asking for the converted form doesn't
    // change the game.
    type_->set(address_, old);
    return converted;
}

// Gives a short text for messages. A list shows only its type and length, while a record writes
// out its fields, as in record { x: 1, y: 2 }.
std::string FieldRef::summary() const {
    if (behaviour_) return describe(get());
    if (type_->isList()) {
        size_t n = type_->size(address_);
        return sd::cat(type_->name(), " with ", n, n == 1 ? " element" : " elements");
    }
    if (!type_->fields().empty()) {
        std::string s = "record {";
        bool firstField = true;
        for (const sd::FieldInfo& f : type_->fields()) {
            // Calls itself for each field, so nested records are written out in full and a list
            // inside a record still shows only its length.
            s += sd::cat(firstField ? " " : ", ", f.name, ": ",
                         FieldRef(f.access(address_), f.type).summary());
            firstField = false;
        }
        return s + " }";
    }
    return describe(get());
}

}  // namespace app
