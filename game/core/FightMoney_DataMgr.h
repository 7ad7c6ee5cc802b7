#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "FightMoney_Data": coins paid for a placing (the key, 1 = first).
class FightMoney_DataBean : public IDataBean {
public:
    int Id = 0;
    int Rangking = 0;  // not read
    int Gold = 0;

    static const FieldTable<FightMoney_DataBean>& Fields();
};

class FightMoney_DataMgr : public ExcelParser::DataMgrBase<FightMoney_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "FightMoney_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<FightMoney_DataBean>(); }
    const FightMoney_DataBean* GetDataById(int id) const { return static_cast<const FightMoney_DataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
