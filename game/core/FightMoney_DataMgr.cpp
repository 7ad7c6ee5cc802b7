/*
 * Registers the table of coins per placing as a component and ties the names Id, Rangking and Gold
 * to the row's members.
 */
#include "game/core/FightMoney_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(FightMoney_DataMgr) { FightMoney_DataMgr::Reflect(r); }

const FieldTable<FightMoney_DataBean>& FightMoney_DataBean::Fields() {
    static const FieldTable<FightMoney_DataBean> fields{
        {"Id", &FightMoney_DataBean::Id},
        {"Rangking", &FightMoney_DataBean::Rangking},
        {"Gold", &FightMoney_DataBean::Gold},
    };
    return fields;
}

}  // namespace knockabout
