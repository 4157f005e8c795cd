#pragma once
// Weak handles. Every scene object and component owns a slot in one handle table; a handle is
// the slot index plus the slot's generation at the time it was taken. Destroying the target
// bumps the generation, so every handle to it reads as missing from then on and can never
// reach freed memory, even a static `instance` field that outlives the scene or the engine.
// The table itself never shrinks or moves its slots' meaning; it is the runtime's allocator of
// identities, so it lives for the whole process.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace sd {

class Object;

struct ObjectId {
    uint32_t index = 0;  // 0 is never used: a default handle is empty
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return index != 0; }
};

namespace detail {
class HandleTable {
public:
    static HandleTable& get() {
        static HandleTable table;  // inline: every weak handle's lookup starts here
        return table;
    }
    ObjectId acquire(Object* target);
    void release(ObjectId id);
    Object* resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.target : nullptr;
    }
    size_t liveCount() const { return live_; }

private:
    HandleTable() { slots_.push_back({}); }
    struct Slot {
        Object* target = nullptr;
        uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};
}  // namespace detail

// The common, untyped part of every handle (reflection visits these to remap copies).
class RefBase {
public:
    constexpr RefBase() = default;
    explicit RefBase(ObjectId id) : id_(id) {}
    ObjectId id() const { return id_; }
    void reset(ObjectId id = {}) { id_ = id; }
    Object* object() const { return detail::HandleTable::get().resolve(id_); }
    explicit operator bool() const { return object() != nullptr; }
    bool operator==(const RefBase& o) const { return id_ == o.id_; }

protected:
    ObjectId id_;
};

// A weak handle to a T (a GameObject or a component type). get() is null once the target is
// destroyed.
template <class T>
class Ref : public RefBase {
public:
    constexpr Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target);  // defined in Object.h, needs the complete Object
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : RefBase(other.id()) {}

    T* get() const;
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Checked downcast: empty unless the target is a U.
    template <class U>
    Ref<U> as() const;
};

}  // namespace sd
