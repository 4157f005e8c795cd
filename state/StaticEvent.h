#pragma once
// Event slots that belong to a type rather than to an object: the save-data facade's two
// change events and the classic screens' cash notification.
//
// The slot holds an immutable list of listeners. Adding or removing a listener builds a new
// list and swaps it in; raising reads the slot once and calls the listeners of that snapshot,
// so a listener may add or remove listeners (itself included) while the event is raised and
// the change applies from the next raise on.
//
// Two ways of swapping exist. CompareAndSwap retries the exchange until no other change came
// in between (the facade's events); Plain reads the slot and writes it back (the cash
// notification, which is only ever touched from the main thread).
//
// Listeners owned by a component hold a weak handle to it. One whose owner was destroyed
// without removing itself is never called: the next raise drops it and logs a warning.
// Because the slots outlive any one engine, every listener added while an engine runs is
// dropped with that engine (see EventScope), so one run's listeners never fire in the next.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"

// Identifies one subscription so that it can be removed again. Empty tokens are never handed out.
struct EventToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

// Clears, when the engine goes away, every static slot that gained listeners while it ran.
// It is an engine service, so it is destroyed after the scenes (whose components have already
// removed their listeners when they were disabled).
class EventScope {
  public:
    explicit EventScope(sd::Engine&) {}
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;
    ~EventScope() {
        for (auto& w : watched_) w.clear();
    }

    // Remembers SLOT (once) with the function that empties it.
    void watch(const void* slot, std::function<void()> clear) {
        for (auto& w : watched_)
            if (w.slot == slot) return;
        watched_.push_back({slot, std::move(clear)});
    }

  private:
    struct Watched {
        const void* slot;
        std::function<void()> clear;
    };
    std::vector<Watched> watched_;
};

enum class SlotUpdate { CompareAndSwap, Plain };

// Tokens are unique across all slots, so a token can never remove another event's listener.
inline EventToken nextEventToken() {
    static std::atomic<uint64_t> last{0};
    return EventToken{++last};
}

template <SlotUpdate Mode, class... Args>
class StaticEvent {
  public:
    using Callback = std::function<void(Args...)>;

    // NAME is used in messages ("TK_SaveData.allCashUpdate").
    explicit constexpr StaticEvent(const char* name) : name_(name) {}
    StaticEvent(const StaticEvent&) = delete;
    StaticEvent& operator=(const StaticEvent&) = delete;

    // A listener without an owner: called until it is removed or its engine goes away.
    EventToken add(Callback fn) { return add(sd::RefBase{}, std::move(fn)); }

    // A listener owned by OWNER (a component or object): never called once OWNER is gone.
    EventToken add(sd::RefBase owner, Callback fn) {
        Listener l{nextEventToken(), owner, static_cast<bool>(owner.id()), std::move(fn)};
        const EventToken token = l.token;
        update([&](const List* cur) {
            auto next = std::make_shared<List>(cur ? *cur : List{});
            next->push_back(l);
            return Ptr(std::move(next));
        });
        if (sd::Engine::exists())
            sd::Engine::current().service<EventScope>().watch(this, [this] { clear(); });
        return token;
    }

    // METHOD of COMPONENT, which owns the listener.
    template <class T>
    EventToken add(T& component, void (T::*method)(Args...)) {
        sd::Ref<T> ref(component);
        return add(static_cast<sd::RefBase>(ref), [ref, method](Args... args) {
            if (T* t = ref.get()) (t->*method)(args...);
        });
    }

    // Removes the listener of TOKEN; false when it is not (or no longer) subscribed.
    bool remove(EventToken token) {
        if (!token) return false;
        bool found = false;
        update([&](const List* cur) {
            found = false;
            if (!cur) return Ptr{};
            auto next = std::make_shared<List>();
            next->reserve(cur->size());
            for (const Listener& l : *cur) {
                if (l.token == token)
                    found = true;
                else
                    next->push_back(l);
            }
            return next->empty() ? Ptr{} : Ptr(std::move(next));
        });
        return found;
    }

    bool empty() const { return !slot_.load(); }
    size_t size() const {
        Ptr cur = slot_.load();
        return cur ? cur->size() : 0;
    }

    // Calls every listener of the current list, in the order they were added; does nothing
    // when there is none.
    void raise(Args... args) {
        Ptr cur = slot_.load();
        if (!cur) return;
        std::vector<EventToken> dead;
        for (const Listener& l : *cur) {
            if (l.owned && !l.owner) {
                dead.push_back(l.token);
                continue;
            }
            l.fn(args...);
        }
        for (EventToken t : dead) {
            if (remove(t))
                sd::logWarning(sd::cat(name_,
                                       ": dropped a listener whose owner was destroyed without "
                                       "unsubscribing"));
        }
    }

    // Drops every listener.
    void clear() {
        update([](const List*) { return Ptr{}; });
    }

  private:
    struct Listener {
        EventToken token;
        sd::RefBase owner;
        bool owned = false;
        Callback fn;
    };
    using List = std::vector<Listener>;
    using Ptr = std::shared_ptr<const List>;

    // Replaces the list with CHANGE(current list); an empty list is stored as null.
    template <class F>
    void update(F&& change) {
        if constexpr (Mode == SlotUpdate::CompareAndSwap) {
            Ptr cur = slot_.load();
            Ptr next = change(cur.get());
            while (!slot_.compare_exchange_weak(cur, next)) next = change(cur.get());
        } else {
            slot_.store(change(slot_.load().get()));
        }
    }

    const char* name_;
    std::atomic<Ptr> slot_;
};
