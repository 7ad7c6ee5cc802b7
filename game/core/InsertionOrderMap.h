#pragma once
#include <stdexcept>
#include <utility>
#include <vector>

namespace knockabout {

// A small map that walks its entries in the order they were first added (the fight's roster
// order: the player, then the AI fighters in spawn order). Lookups are linear: it holds a
// handful of entries.
template <class K, class V>
class InsertionOrderMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    V& operator[](const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        return entries_.emplace_back(key, V{}).second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("InsertionOrderMap::at: no such key");
        return it->second;
    }
    iterator find(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) return it;
        return entries_.end();
    }
    const_iterator find(const K& key) const {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) return it;
        return entries_.end();
    }
    std::size_t count(const K& key) const { return find(key) == end() ? 0 : 1; }
    bool contains(const K& key) const { return count(key) != 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<value_type> entries_;
};

}  // namespace knockabout
