/*
 * Registers the name table's manager as a component, binds its two columns and looks names up by
 * key.
 */
#include "game/core/Player_Name_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Player_Name_DataMgr) { Player_Name_DataMgr::Reflect(r); }

const FieldTable<Player_Name_DataBean>& Player_Name_DataBean::Fields() {
    static const FieldTable<Player_Name_DataBean> fields{
        {"Id", &Player_Name_DataBean::Id},
        {"Name", &Player_Name_DataBean::Name},
    };
    return fields;
}

const Player_Name_DataBean* Player_Name_DataMgr::GetDataById(int id) const {
    Log::Info("Names: ", idDataDic.size());
    // The downcast holds because GetBeanType names this same row type for the table.
    return static_cast<const Player_Name_DataBean*>(GetBeanById(id));
}

}  // namespace knockabout
