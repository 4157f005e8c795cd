/*
 * Stores wired calls and runtime listeners and runs both when the list is raised. Wired calls go
 * through the target's engine by operation name, while listeners are called directly. Each pass
 * walks a copy, since a callee may change the list and invalidate the iteration.
 */
#include "platform/ui/CallbackList.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace sd {

void CallbackList::add(Component& target, std::string op) {
    calls.push_back({Ref<Component>(target), std::move(op), Value{}, false});
}

void CallbackList::add(Component& target, std::string op, Value arg) {
    calls.push_back({Ref<Component>(target), std::move(op), std::move(arg), true});
}

ListenerId CallbackList::addRaw(std::function<void(const Value&)> fn) {
    // Incrementing first makes 1 the first id, so 0 stays free to mean no listener.
    ListenerId id{++nextId_};
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void CallbackList::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void CallbackList::invoke(const Value& v) const {
    // Calls and listeners may change the list while it runs: work on what was there.
    std::vector<CallbackEntry> wired = calls;
    for (const CallbackEntry& e : wired) {
        Component* target = e.target.get();
        if (!target || e.op.empty()) continue;  // destroyed or never wired
        target->engine().callOperation(*target, e.op, e.useArg ? e.arg : v);
    }
    std::vector<Listener> runtime = listeners_;
    for (const Listener& l : runtime) {
        // An exception is logged and swallowed here, so one failing listener does not stop those
        // after it.
        try {
            l.fn(v);
        } catch (const std::exception& ex) {
            logError(cat("a callback listener failed: ", ex.what()));
        } catch (...) {
            logError("a callback listener failed");
        }
    }
}

}  // namespace sd
