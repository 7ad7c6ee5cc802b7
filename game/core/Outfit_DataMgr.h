#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Outfit_Data", one head outfit: template, icon and shop price.
class Outfit_DataBean : public IDataBean {
public:
    int Id = 0;
    std::string Name;
    std::string Path;  // full template address
    int Price = 0;  // coins
    std::string Icon;  // sprite under "Assets/MyGame/Textures/UI/outfit_icon/"

    static const FieldTable<Outfit_DataBean>& Fields();
};

class Outfit_DataMgr : public ExcelParser::DataMgrBase<Outfit_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "Outfit_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Outfit_DataBean>(); }
    const Outfit_DataBean* GetDataById(int id) const { return static_cast<const Outfit_DataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
