#pragma once
#include <algorithm>
#include <array>
#include <concepts>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace knockabout {

// A callable that knows who it is, so that the same subscription can be removed again. Two
// delegates are equal when they call the same free function, or the same member function on the
// same object, or carry the same tag (for lambdas, which have no comparable identity of their own).
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate(R (*function)(Args...)) : call_(function) { StoreMethod(function); }

    template <class T, class Obj>
        requires std::derived_from<T, Obj>
    Delegate(T* object, R (Obj::*method)(Args...))
        : call_([target = static_cast<Obj*>(object), method](Args... args) -> R {
              return (target->*method)(std::forward<Args>(args)...);
          }),
          target_(static_cast<Obj*>(object)) {
        StoreMethod(method);
    }

    template <class T, class Obj>
        requires std::derived_from<T, Obj>
    Delegate(const T* object, R (Obj::*method)(Args...) const)
        : call_([target = static_cast<const Obj*>(object), method](Args... args) -> R {
              return (target->*method)(std::forward<Args>(args)...);
          }),
          target_(static_cast<const Obj*>(object)) {
        StoreMethod(method);
    }

    // The tag names the subscription: removing with the same tag removes it.
    template <class F>
        requires std::is_invocable_r_v<R, F&, Args...>
    Delegate(const void* tag, F function) : call_(std::move(function)), target_(tag) {}

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }

    bool operator==(const Delegate& other) const { return target_ == other.target_ && method_ == other.method_; }

private:
    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= sizeof(method_), "member function pointer larger than expected");
        std::memcpy(method_.data(), &method, sizeof(M));
    }

    std::function<R(Args...)> call_;
    const void* target_ = nullptr;
    std::array<unsigned char, 16> method_{};
};

template <class R, class... A>
Delegate(R (*)(A...)) -> Delegate<R(A...)>;
template <class T, class Obj, class R, class... A>
Delegate(T*, R (Obj::*)(A...)) -> Delegate<R(A...)>;
template <class T, class Obj, class R, class... A>
Delegate(const T*, R (Obj::*)(A...) const) -> Delegate<R(A...)>;

// Subscriber kinds: callbacks return nothing, functions return their last type argument.
template <class... Args>
using Callback = Delegate<void(Args...)>;
template <class... Args>
using CallBack = Callback<Args...>;

template <class... Types>
struct FunctionSignature;
template <class R>
struct FunctionSignature<R> { using Type = R(); };
template <class T, class R>
struct FunctionSignature<T, R> { using Type = R(T); };
template <class T1, class T2, class R>
struct FunctionSignature<T1, T2, R> { using Type = R(T1, T2); };
template <class... Types>
using Function = Delegate<typename FunctionSignature<Types...>::Type>;

// Raised when an event's subscribers are used as another delegate type than they have.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string ReadableTypeName(const std::type_info& type);

// "Callback", "Callback<int, float>" or "Function<int, bool>", as error messages name them.
template <class Signature>
struct DelegateTypeName;
template <class R, class... Args>
struct DelegateTypeName<R(Args...)> {
    static std::string Get() {
        std::vector<std::string> names{ReadableTypeName(typeid(Args))...};
        if constexpr (!std::is_void_v<R>) names.push_back(ReadableTypeName(typeid(R)));
        std::string text = std::is_void_v<R> ? "Callback" : "Function";
        for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "<" : ", ") + names[i];
        return names.empty() ? text : text + ">";
    }
};

// The subscribers of one event, of one delegate type, called in the order they were added.
class DelegateListBase {
public:
    virtual ~DelegateListBase() = default;
    virtual std::string TypeName() const = 0;
    virtual bool Empty() const = 0;
};

template <class Signature>
class DelegateList;

template <class R, class... Args>
class DelegateList<R(Args...)> final : public DelegateListBase {
public:
    std::string TypeName() const override { return DelegateTypeName<R(Args...)>::Get(); }
    bool Empty() const override { return items_.empty(); }

    void Add(Delegate<R(Args...)> delegate) { items_.push_back(std::move(delegate)); }

    // Removes the most recently added equal subscriber, as removing from a multicast delegate does.
    void Remove(const Delegate<R(Args...)>& delegate) {
        auto found = std::find(items_.rbegin(), items_.rend(), delegate);
        if (found != items_.rend()) items_.erase(std::next(found).base());
    }

    // Calls a snapshot, so that subscribers may subscribe or unsubscribe while being called;
    // returns the last subscriber's result.
    R Invoke(Args... args) const {
        std::vector<Delegate<R(Args...)>> snapshot = items_;
        if constexpr (std::is_void_v<R>) {
            for (const auto& delegate : snapshot) delegate(args...);
        } else {
            R result{};
            for (const auto& delegate : snapshot) result = delegate(args...);
            return result;
        }
    }

private:
    std::vector<Delegate<R(Args...)>> items_;
};

// The entry as `Signature` subscribers, or an InvalidCastError naming both types.
template <class Signature>
DelegateList<Signature>& CastDelegateList(DelegateListBase& entry) {
    if (auto* list = dynamic_cast<DelegateList<Signature>*>(&entry)) return *list;
    throw InvalidCastError("Unable to cast delegate of type '" + entry.TypeName() + "' to type '" +
                           DelegateTypeName<Signature>::Get() + "'");
}

}  // namespace knockabout
