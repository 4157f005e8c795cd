#pragma once
// A weak handle to a component seen through one of its interfaces. A library that calls a
// component of a library built on top of it declares the few operations it needs as an
// interface with a static `instance` of this type; the component implements the interface
// and registers itself there when it wakes. The caller then makes a plain typed call, and the
// handle reads as missing once the component is destroyed, and already while it is being torn
// down (its disable and destroy callbacks at the end of the frame call no one back into it).
#include <type_traits>

#include "platform/core/Object.h"

namespace sd {

template <class I>
class InterfaceRef {
  public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    template <class C>
    requires std::is_base_of_v<Component, C> && std::is_base_of_v<I, C> InterfaceRef(C* c)
        : ref_(c ? static_cast<const Object*>(c)->id() : ObjectId{}), component_(c), target_(c) {}

    // The registered component, or null when there is none, it is gone or being torn down.
    I* get() const {
        Component* c = component();
        return c && !c->destroyPending() && !c->gameObject().destroyPending() ? target_ : nullptr;
    }
    // The registered component as a component (whatever its destroy state), null when gone.
    Component* component() const {
        // The handle table says whether the target still lives; only then is the pointer used.
        return ref_.object() ? component_ : nullptr;
    }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when C is the registered component.
    bool is(const Component* c) const { return c && component() == c; }

  private:
    RefBase ref_;
    Component* component_ = nullptr;
    I* target_ = nullptr;
};

}  // namespace sd
