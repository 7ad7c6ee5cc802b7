#pragma once
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "game/core/Common.h"
#include "game/core/DataBean.h"
#include "game/core/SheetLoader.h"

namespace knockabout::ExcelParser {

class IDataMgrBase {
public:
    virtual ~IDataMgrBase() = default;
    virtual void InitData() = 0;
};

// One read-only configuration table, loaded from its built-in resource on first use. T is the
// concrete manager; it lives on a persistent object named as its type.
template <class T>
class DataMgrBase : public Component, public IDataMgrBase {
public:
    // The one manager of type T, loaded: a manager already in the scene, or a new one.
    static T& instance() {
        if (!_instance) {
            std::vector<T*> existing = World::Current().FindComponents<T>(true);
            if (!existing.empty()) {
                _instance = existing.front();
            } else {
                std::string name = ReadableTypeName(typeid(T));
                _instance = World::Current().CreateObject(name.substr(name.rfind(':') + 1))->template AddComponent<T>();
            }
        }
        _instance->InitData();
        return *_instance;
    }

    void Awake() override {
        gameObject()->DontDestroyOnLoad();
        InitData();
    }

    void InitData() override {
        if (isInit) return;
        isInit = true;
        std::string table = GetXlsxPath();
        std::optional<std::string> text = engine::Resources::LoadText(table);
        if (!text) {
            Log::Error("Table \"", table, "\" cannot be read; it stays empty");
            return;
        }
        Log::Info("path: ", table, " txt: ", *text);
        LoadSheet(table, *text, GetBeanType(), idDataDic);
    }

    // The built-in resource the table is read from.
    virtual std::string GetXlsxPath() const = 0;
    virtual const BeanType& GetBeanType() const = 0;

    // The row with this key, or null.
    const IDataBean* GetBeanById(int key) const { return idDataDic.Find(key); }

    // Every key in sheet order.
    std::vector<int> Keys() const {
        std::vector<int> keys;
        for (const BeanDictionary::Entry& entry : idDataDic) keys.push_back(entry.key);
        return keys;
    }

    // What the automation driver may call on a table, reached by the manager's name alone.
    static void Reflect(TypeBuilder<T>& r) {
        r.Instance(&T::instance);
        r.Method("GetDataById", &T::GetDataById);
        std::vector<int> (T::*keys)() const = &T::Keys;
        r.Method("Keys", keys);
    }

    // Rows by key in sheet order; the shop and upgrade pages enumerate it.
    BeanDictionary idDataDic;
    bool isInit = false;

private:
    static inline Ref<T> _instance;
};

}  // namespace knockabout::ExcelParser
