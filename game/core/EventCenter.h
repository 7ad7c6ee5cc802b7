#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/core/Delegate.h"

namespace knockabout {

// Economy, UI and round notifications; those that carry a fighter say so.
enum class CustomEventType {
    OnChangeMoney = 0,     // coins or task coins changed
    OnChangePlayer = 1,    // the chosen fighter, weapon or outfit changed
    OnRankChange = 2,      // a fighter was knocked out or the roster was set up
    OnDailyTaskHint = 3,   // a daily task has become claimable
    OnFighterOut = 4,      // FighterBase*: a knocked-out fighter leaves the field
    OnPlayerOut = 5,       // the player's fighter has left the field
    OnFighterRevived = 6,  // FighterBase*: a fighter is back on the field with full health
    OnReviveSettled = 7,   // a second after a revival: the round may have been decided meanwhile
    OnPlayerCarrying = 8,  // bool: the player's fighter has started or stopped carrying someone
    OnKnockOut = 9,        // a fighter's health has just run out: the round may be decided
};

const char* ToString(CustomEventType type);

// Raised by EventCenter for a subscriber of the wrong type or a removal that finds nothing.
class EventCenterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The global bus. Broadcasts call every subscriber synchronously, in the order they were added.
// Errors are raised to the caller, never swallowed: a frame that misuses the bus stops its work and
// the engine logs it.
class EventCenter {
public:
    template <class... Args>
    static void AddListener(CustomEventType type, const CallBack<Args...>& callback) {
        std::unique_ptr<DelegateListBase>& entry = Table()[type];
        if (entry && !dynamic_cast<DelegateList<void(Args...)>*>(entry.get()))
            FailAdd(type, entry->TypeName(), DelegateTypeName<void(Args...)>::Get());
        if (!entry) entry = std::make_unique<DelegateList<void(Args...)>>();
        static_cast<DelegateList<void(Args...)>&>(*entry).Add(callback);
    }

    template <class... Args>
    static void RemoveListener(CustomEventType type, const CallBack<Args...>& callback) {
        auto found = Table().find(type);
        if (found == Table().end()) FailRemoveUnknown(type);
        if (!found->second) FailRemoveEmpty(type);
        auto* list = dynamic_cast<DelegateList<void(Args...)>*>(found->second.get());
        if (!list) FailRemoveMismatch(type, found->second->TypeName(), DelegateTypeName<void(Args...)>::Get());
        list->Remove(callback);
        if (list->Empty()) Table().erase(found);
    }

    template <class... Args>
    static void Broadcast(CustomEventType type, Args... args) {
        auto found = Table().find(type);
        if (found == Table().end()) return;
        auto* list = dynamic_cast<DelegateList<void(Args...)>*>(found->second.get());
        if (!list) FailBroadcast(type);
        list->Invoke(args...);
    }

private:
    static std::map<CustomEventType, std::unique_ptr<DelegateListBase>>& Table();
    [[noreturn]] static void FailAdd(CustomEventType type, const std::string& current, const std::string& added);
    [[noreturn]] static void FailRemoveUnknown(CustomEventType type);
    [[noreturn]] static void FailRemoveEmpty(CustomEventType type);
    [[noreturn]] static void FailRemoveMismatch(CustomEventType type, const std::string& current,
                                                const std::string& removed);
    [[noreturn]] static void FailBroadcast(CustomEventType type);
};

}  // namespace knockabout
