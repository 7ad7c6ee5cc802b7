#pragma once
#include <string>

#include "game/core/DataMgrBase.h"

namespace knockabout {

// Row of "Max_level_data": levels per limit step of one attribute (key: SkillType 1..6).
class Max_level_dataBean : public IDataBean {
public:
    int Id = 0;
    std::string Name;
    int Maxlevel = 0;

    static const FieldTable<Max_level_dataBean>& Fields();
};

class Max_level_dataMgr : public ExcelParser::DataMgrBase<Max_level_dataMgr> {
public:
    std::string GetXlsxPath() const override { return "Max_level_data"; }
    const BeanType& GetBeanType() const override { return BeanTypeFor<Max_level_dataBean>(); }
    const Max_level_dataBean* GetDataById(int id) const { return static_cast<const Max_level_dataBean*>(GetBeanById(id)); }
};

}  // namespace knockabout
