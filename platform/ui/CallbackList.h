#pragma once
// A list of calls wired in the scene (button clicks, value changes, level events), plus
// listeners added by code at run time.
//
// Wired calls name an operation of a target component; they are declared fields, so a copy
// of a template calls the copy's components. A call with useArg passes its own argument,
// otherwise the value the list is raised with (if the operation takes one). Destroyed targets
// are skipped; an unknown operation is logged. Runtime listeners are not copied with a
// template, as in the editor's event lists.
//
//     button.onClick.add(panel, "Show");               // wired
//     button.onClick.addListener([this] { close(); }); // runtime
//     toggle.onValueChanged.addListener([](bool on) { ... });
#include <concepts>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace sd {

struct CallbackEntry {
    Ref<Component> target;
    std::string op;
    Value arg;
    bool useArg = false;

    static void describe(Describe<CallbackEntry>& d) {
        d.field("target", &CallbackEntry::target)
            .field("op", &CallbackEntry::op)
            .field("arg", &CallbackEntry::arg)
            .field("useArg", &CallbackEntry::useArg);
    }
};

// Identifies a runtime listener so it can be removed again.
struct ListenerId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const ListenerId&) const = default;
};

class CallbackList {
  public:
    std::vector<CallbackEntry> calls;

    CallbackList() = default;
    CallbackList(const CallbackList& o) : calls(o.calls) {}
    CallbackList& operator=(const CallbackList& o) {
        calls = o.calls;
        return *this;
    }

    // Wires a call of TARGET's operation OP (with the raised value, if any) ...
    void add(Component& target, std::string op);
    // ... or with a fixed argument.
    void add(Component& target, std::string op, Value arg);

    // A runtime listener taking nothing or the raised Value.
    template <class F>
    requires std::invocable<F> || std::invocable<F, const Value&> ListenerId addListener(F&& fn) {
        if constexpr (std::invocable<F>)
            return addRaw([f = std::forward<F>(fn)](const Value&) mutable { f(); });
        else
            return addRaw(std::function<void(const Value&)>(std::forward<F>(fn)));
    }
    void removeListener(ListenerId id);
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    // Wired calls in order, then runtime listeners in order of adding. Listeners added or
    // removed while the list runs take effect from the next raise.
    void invoke() const { invoke(Value{}); }
    void invoke(const Value& v) const;

    static void describe(Describe<CallbackList>& d) { d.field("calls", &CallbackList::calls); }

  protected:
    ListenerId addRaw(std::function<void(const Value&)> fn);

  private:
    struct Listener {
        ListenerId id;
        std::function<void(const Value&)> fn;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
};

// A callback list raised with a T (bool for toggles, float for sliders); runtime listeners
// may take the T itself.
template <class T>
class CallbackListOf : public CallbackList {
  public:
    template <class F>
    requires std::invocable<F> || std::invocable<F, const Value&> || std::invocable<F, T> ListenerId
    addListener(F&& fn) {
        if constexpr (std::invocable<F> || std::invocable<F, const Value&>) {
            return CallbackList::addListener(std::forward<F>(fn));
        } else {
            return addRaw([f = std::forward<F>(fn)](const Value& v) mutable {
                T t{};
                fromValue(v, t);
                f(t);
            });
        }
    }
    using CallbackList::invoke;
    void invoke(T v) const { CallbackList::invoke(Value(v)); }

    static void describe(Describe<CallbackListOf>& d) {
        d.field("calls",
                static_cast<std::vector<CallbackEntry> CallbackListOf::*>(&CallbackList::calls));
    }
};

}  // namespace sd
