/*
 * Registers the fighter table's manager as a component and lists which column fills which member
 * of a row.
 */
#include "game/core/Player_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Player_DataMgr) { Player_DataMgr::Reflect(r); }

// When LoadSheet fills a row, a column that is absent here is ignored, and a cell that does not
// convert leaves the member at its default.
const FieldTable<Player_DataBean>& Player_DataBean::Fields() {
    static const FieldTable<Player_DataBean> fields{
        {"Id", &Player_DataBean::Id},
        {"Name", &Player_DataBean::Name},
        {"Path", &Player_DataBean::Path},
        {"Icon", &Player_DataBean::Icon},
        {"Price", &Player_DataBean::Price},
        {"Blood", &Player_DataBean::Blood},
        {"Attack", &Player_DataBean::Attack},
        {"Crit", &Player_DataBean::Crit},
        {"HeadButt", &Player_DataBean::HeadButt},
        {"Kick", &Player_DataBean::Kick},
        {"CritChance", &Player_DataBean::CritChance},
    };
    return fields;
}

}  // namespace knockabout
