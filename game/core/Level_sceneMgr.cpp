/*
 * Registers the fight-scene table with the engine and maps its three columns, by name, to the
 * fields of a row.
 */
#include "game/core/Level_sceneMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Level_sceneMgr) { Level_sceneMgr::Reflect(r); }

const FieldTable<Level_sceneBean>& Level_sceneBean::Fields() {
    static const FieldTable<Level_sceneBean> fields{
        {"Id", &Level_sceneBean::Id},
        {"Name", &Level_sceneBean::Name},
        {"Path", &Level_sceneBean::Path},
    };
    return fields;
}

}  // namespace knockabout
