/*
 * Registers the level table's manager as a component and maps its row type's members to column
 * names, so that generic sheet code can fill them.
 */
#include "game/core/Max_level_dataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Max_level_dataMgr) { Max_level_dataMgr::Reflect(r); }

const FieldTable<Max_level_dataBean>& Max_level_dataBean::Fields() {
    static const FieldTable<Max_level_dataBean> fields{
        {"Id", &Max_level_dataBean::Id},
        {"Name", &Max_level_dataBean::Name},
        {"Maxlevel", &Max_level_dataBean::Maxlevel},
    };
    return fields;
}

}  // namespace knockabout
