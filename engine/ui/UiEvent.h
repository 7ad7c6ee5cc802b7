#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A list of listeners a control calls: AddListener returns an id for RemoveListener; replacing
// a handler is RemoveAllListeners followed by AddListener.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    std::uint64_t AddListener(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(std::uint64_t id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Listeners added or removed by a listener take effect from the next call.
    void Invoke(Args... args) const {
        auto snapshot = listeners_;
        for (auto& l : snapshot) l.second(args...);
    }

private:
    std::vector<std::pair<std::uint64_t, Listener>> listeners_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine::ui
