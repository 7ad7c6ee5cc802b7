#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Player_Data", one fighter: template, icon, shop price and the multipliers of the upgrade values.
class Player_DataBean : public IDataBean {
public:
    int Id = 0;  // fighter id (the stored playerId)
    std::string Name;
    std::string Path;  // template under "Assets/MyGame/Prefabs/Players/"
    std::string Icon;  // sprite under "Assets/MyGame/Textures/UI/player_icon/"
    int Price = 0;  // coins, task coins for task goods; negative: won, not sold
    float Blood = 0;  // not read by the fight
    float Attack = 0;  // multiplier of the upgrade values
    float Crit = 0;
    float HeadButt = 0;
    float Kick = 0;
    float CritChance = 0;

    static const FieldTable<Player_DataBean>& Fields();
};

class Player_DataMgr : public ExcelParser::DataMgrBase<Player_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "Player_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Player_DataBean>(); }
    const Player_DataBean* GetDataById(int id) const { return static_cast<const Player_DataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
