#pragma once
#include <memory>
#include <mutex>

namespace knockabout {

// A plain, never-destroyed singleton created on first use with T's parameterless constructor.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!instance_) {
            std::lock_guard lock(syncRoot_);
            if (!instance_) instance_.reset(new T());
        }
        return *instance_;
    }

protected:
    Singleton() = default;

private:
    static inline std::unique_ptr<T> instance_;
    static inline std::mutex syncRoot_;
};

}  // namespace knockabout
