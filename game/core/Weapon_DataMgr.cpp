/*
 * Registers the weapon table's manager as a component and binds the columns of a weapon row to its
 * members, integer and float ones alike, through one table built on the first call.
 */
#include "game/core/Weapon_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Weapon_DataMgr) { Weapon_DataMgr::Reflect(r); }

const FieldTable<Weapon_DataBean>& Weapon_DataBean::Fields() {
    static const FieldTable<Weapon_DataBean> fields{
        {"Id", &Weapon_DataBean::Id},
        {"Name", &Weapon_DataBean::Name},
        {"Path", &Weapon_DataBean::Path},
        {"Attack_factor", &Weapon_DataBean::Attack_factor},
        {"Price", &Weapon_DataBean::Price},
        {"Icon", &Weapon_DataBean::Icon},
        {"UsageTimes", &Weapon_DataBean::UsageTimes},
        {"Attack", &Weapon_DataBean::Attack},
    };
    return fields;
}

}  // namespace knockabout
