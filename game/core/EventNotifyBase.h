#pragma once
#include <exception>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/core/Delegate.h"

namespace knockabout {

// A bus an owner keeps for itself (every fighter has one). One key holds one delegate type, fixed
// by whoever uses the key first while it has subscribers. Broadcasts are synchronous.
//
// Errors: a key used with another delegate type raises InvalidCastError. Broadcasts with arguments
// log any error (the subscriber's own or a mismatch) as "<error>:[<key>]" and return normally, so
// the broadcaster carries on; argument-less broadcasts and broadcastFun let errors reach the caller.
template <class TKey>
class EventNotifyBase {
public:
    template <class... Args>
    void add(TKey key, const Callback<Args...>& callback) {
        Combine(key, callback);
    }

    template <class R, class... Args>
        requires(!std::is_void_v<R> && sizeof...(Args) <= 1)
    void addFun(TKey key, const Delegate<R(Args...)>& function) {
        Combine(key, function);
    }

    template <class... Args>
    void release(TKey key, const Callback<Args...>& callback) {
        Remove(key, callback);
    }

    template <class R, class... Args>
        requires(!std::is_void_v<R>)
    void releaseFun(TKey key, const Delegate<R(Args...)>& function) {
        Remove(key, function);
    }

    void release(TKey key) { ReleaseDelegate(key); }

    void broadcast(TKey key) {
        std::unique_ptr<DelegateListBase>& entry = AllocDelegate(key);
        if (!entry) return;
        CastDelegateList<void()>(*entry).Invoke();
    }

    template <class... Args>
        requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 3)
    void broadcast(TKey key, Args... args) {
        try {
            std::unique_ptr<DelegateListBase>& entry = AllocDelegate(key);
            if (!entry) return;
            CastDelegateList<void(Args...)>(*entry).Invoke(args...);
        } catch (const std::exception& error) {
            engine::Log::Error(error.what(), ":[", +key, "]");
        } catch (...) {
            engine::Log::Error("unknown error:[", +key, "]");
        }
    }

    // The last subscriber's result, or a value-initialised R (none) without subscribers.
    template <class R>
    R broadcastFun(TKey key) {
        std::unique_ptr<DelegateListBase>& entry = AllocDelegate(key);
        if (!entry) return R{};
        return CastDelegateList<R()>(*entry).Invoke();
    }

    template <class R, class T>
    R broadcastFun(TKey key, T arg) {
        std::unique_ptr<DelegateListBase>& entry = AllocDelegate(key);
        if (!entry) return R{};
        return CastDelegateList<R(T)>(*entry).Invoke(arg);
    }

    void CleanUp() { table.clear(); }

    // The key's entry, created empty (no subscriber) when missing.
    std::unique_ptr<DelegateListBase>& AllocDelegate(TKey key) { return table[key]; }
    void ReleaseDelegate(TKey key) { table.erase(key); }

private:
    template <class Signature>
    void Combine(TKey key, const Delegate<Signature>& delegate) {
        std::unique_ptr<DelegateListBase>& entry = AllocDelegate(key);
        if (!entry) entry = std::make_unique<DelegateList<Signature>>();
        CastDelegateList<Signature>(*entry).Add(delegate);
    }

    // An entry left without subscribers forgets its type, as an emptied multicast delegate does.
    template <class Signature>
    void Remove(TKey key, const Delegate<Signature>& delegate) {
        auto found = table.find(key);
        if (found == table.end() || !found->second) return;
        DelegateList<Signature>& list = CastDelegateList<Signature>(*found->second);
        list.Remove(delegate);
        if (list.Empty()) found->second.reset();
    }

    std::unordered_map<TKey, std::unique_ptr<DelegateListBase>> table;
};

}  // namespace knockabout
