#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Upgrade_Data", one upgrade level (the key, from 1): every attribute's value at that level.
class Upgrade_DataBean : public IDataBean {
public:
    int Id = 0;  // level
    float Blood = 0;  // total health
    float Attack = 0;  // hand damage base
    float Crit = 0;  // critical bonus base
    float HeadButt = 0;
    float Kick = 0;
    float CritChance = 0;  // critical chance base, 0..1
    int Price = 0;  // coins to upgrade from this level

    static const FieldTable<Upgrade_DataBean>& Fields();
};

class Upgrade_DataMgr : public ExcelParser::DataMgrBase<Upgrade_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "Upgrade_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Upgrade_DataBean>(); }
    const Upgrade_DataBean* GetDataById(int id) const { return static_cast<const Upgrade_DataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
