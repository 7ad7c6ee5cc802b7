/*
 * Registers the upgrade table's manager as a component and binds the columns of a level row to its
 * members.
 */
#include "game/core/Upgrade_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Upgrade_DataMgr) { Upgrade_DataMgr::Reflect(r); }

// Names start with a capital because LoadSheet raises the first letter before the lookup: a column
// "critChance" is searched as "CritChance".
const FieldTable<Upgrade_DataBean>& Upgrade_DataBean::Fields() {
    static const FieldTable<Upgrade_DataBean> fields{
        {"Id", &Upgrade_DataBean::Id},
        {"Blood", &Upgrade_DataBean::Blood},
        {"Attack", &Upgrade_DataBean::Attack},
        {"Crit", &Upgrade_DataBean::Crit},
        {"HeadButt", &Upgrade_DataBean::HeadButt},
        {"Kick", &Upgrade_DataBean::Kick},
        {"CritChance", &Upgrade_DataBean::CritChance},
        {"Price", &Upgrade_DataBean::Price},
    };
    return fields;
}

}  // namespace knockabout
