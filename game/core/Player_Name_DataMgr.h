#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Player_Name_Data": a generated fighter name (keys 1..789).
class Player_Name_DataBean : public IDataBean {
public:
    int Id = 0;
    std::string Name;

    static const FieldTable<Player_Name_DataBean>& Fields();
};

class Player_Name_DataMgr : public ExcelParser::DataMgrBase<Player_Name_DataMgr> {
public:
    std::string GetXlsxPath() const override { return "Player_Name_Data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Player_Name_DataBean>(); }
    // Logs the number of names on every lookup.
    const Player_Name_DataBean* GetDataById(int id) const;
};

}  // namespace knockabout
