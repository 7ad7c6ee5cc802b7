/*
 * Holds the one listener table behind the global bus and builds the errors its templates raise.
 * AddListener, RemoveListener and Broadcast look an event up in the table, check the entry's
 * delegate type with a dynamic_cast and call one of the Fail functions when that check fails. Each
 * Fail function throws EventCenterError with the event's name from ToString, so control does not
 * return to the template.
 */
#include "game/core/EventCenter.h"

namespace knockabout {

const char* ToString(CustomEventType type) {
    switch (type) {
        case CustomEventType::OnChangeMoney: return "OnChangeMoney";
        case CustomEventType::OnChangePlayer: return "OnChangePlayer";
        case CustomEventType::OnRankChange: return "OnRankChange";
        case CustomEventType::OnDailyTaskHint: return "OnDailyTaskHint";
        case CustomEventType::OnFighterOut: return "OnFighterOut";
        case CustomEventType::OnPlayerOut: return "OnPlayerOut";
        case CustomEventType::OnFighterRevived: return "OnFighterRevived";
        case CustomEventType::OnReviveSettled: return "OnReviveSettled";
        case CustomEventType::OnPlayerCarrying: return "OnPlayerCarrying";
        case CustomEventType::OnKnockOut: return "OnKnockOut";
    }
    // Reached only by a value without a case above, so a new enumerator needs its own case to be
    // named in errors.
    return "Unknown";
}

// The local static is built on the first call, so a listener added during static initialisation
// already finds a table.
std::map<CustomEventType, std::unique_ptr<DelegateListBase>>& EventCenter::Table() {
    static std::map<CustomEventType, std::unique_ptr<DelegateListBase>> table;
    return table;
}

void EventCenter::FailAdd(CustomEventType type, const std::string& current, const std::string& added) {
    throw EventCenterError(std::string("尝试为事件") + ToString(type) + "添加不同类型的委托，当前事件所对应的委托是" +
                           current + "，要添加的委托类型为" + added);
}

void EventCenter::FailRemoveUnknown(CustomEventType type) {
    throw EventCenterError(std::string("移除监听错误：没有事件码") + ToString(type));
}

// A key can hold a null entry if AddListener's operator[] created it and building the list then
// threw.
void EventCenter::FailRemoveEmpty(CustomEventType type) {
    throw EventCenterError(std::string("移除监听错误：事件") + ToString(type) + "没有对应的委托");
}

void EventCenter::FailRemoveMismatch(CustomEventType type, const std::string& current, const std::string& removed) {
    throw EventCenterError(std::string("移除监听错误：尝试为事件") + ToString(type) + "移除不同类型的委托，当前委托类型为" +
                           current + "，要移除的委托类型为" + removed);
}

void EventCenter::FailBroadcast(CustomEventType type) {
    throw EventCenterError(std::string("广播事件错误：事件") + ToString(type) + "对应委托具有不同的类型");
}

}  // namespace knockabout
