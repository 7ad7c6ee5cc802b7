#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/Delegate.h"
#include "game/core/FieldTable.h"

namespace knockabout {

// Marker of a table row. Rows are plain records whose public fields are the sheet's columns; a
// column the sheet does not fill keeps 0, 0.0 or "".
class IDataBean {
public:
    virtual ~IDataBean() = default;
};

// What the sheet loader needs to know about a row type.
class BeanType {
public:
    virtual ~BeanType() = default;
    virtual std::string Name() const = 0;
    virtual std::unique_ptr<IDataBean> Create() const = 0;
    // Index of the column bound to `property`, or -1 when the row type has none.
    virtual int FindColumn(std::string_view property) const = 0;
    virtual const char* ColumnKind(int column) const = 0;
    // False when the text does not convert to the column's type.
    virtual bool SetCell(IDataBean& bean, int column, std::string_view text) const = 0;
};

template <class Bean>
    requires std::derived_from<Bean, IDataBean> && HasFieldTable<Bean>
class BeanTypeOf final : public BeanType {
public:
    std::string Name() const override {
        std::string name = ReadableTypeName(typeid(Bean));
        return name.substr(name.rfind(':') + 1);
    }
    std::unique_ptr<IDataBean> Create() const override { return std::make_unique<Bean>(); }
    int FindColumn(std::string_view property) const override {
        const auto& fields = Bean::Fields().Fields();
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == property) return static_cast<int>(i);
        return -1;
    }
    const char* ColumnKind(int column) const override {
        return FieldTable<Bean>::KindName(Bean::Fields().Fields().at(column));
    }
    bool SetCell(IDataBean& bean, int column, std::string_view text) const override {
        return FieldTable<Bean>::SetFromText(static_cast<Bean&>(bean), Bean::Fields().Fields().at(column), text);
    }
};

template <class Bean>
const BeanType& BeanTypeFor() {
    static const BeanTypeOf<Bean> type;
    return type;
}

// Rows by key, enumerated in the order they were added (sheet order).
class BeanDictionary {
public:
    struct Entry {
        int key;
        std::unique_ptr<IDataBean> bean;
    };

    // False, and nothing added, when the key is already taken.
    bool Add(int key, std::unique_ptr<IDataBean> bean) {
        if (!index_.emplace(key, entries_.size()).second) return false;
        entries_.push_back({key, std::move(bean)});
        return true;
    }
    const IDataBean* Find(int key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : entries_[found->second].bean.get();
    }
    bool Contains(int key) const { return index_.contains(key); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<int, std::size_t> index_;
};

}  // namespace knockabout
