#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Weapon_Data", one weapon: template, icon, shop price, uses and damage.
class Weapon_DataBean : public IDataBean {
public:
    int Id = 0;
    std::string Name;
    std::string Path;  // template under "Assets/MyGame/Prefabs/Weapon/"
    float Attack_factor = 0;  // not read by the fight
    int Price = 0;  // coins, task coins for task goods; negative: won, not sold
    std::string Icon;  // sprite under "Assets/MyGame/Textures/UI/weapon_icon/"
    int UsageTimes = 0;  // uses allowed while equipped
    int Attack = 0;  // the holder's weapon damage

    static const FieldTable<Weapon_DataBean>& Fields();
};

class Weapon_DataMgr : public ExcelParser::DataMgrBase<Weapon_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "Weapon_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Weapon_DataBean>(); }
    const Weapon_DataBean* GetDataById(int id) const { return static_cast<const Weapon_DataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
