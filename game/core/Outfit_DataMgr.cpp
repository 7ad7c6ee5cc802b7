/*
 * Registers the outfit table's manager as a component and binds column names to the members of its
 * rows; the table is built on the first call and shared afterwards.
 */
#include "game/core/Outfit_DataMgr.h"

#include "engine/scene/Registry.h"

namespace knockabout {

KNOCKABOUT_COMPONENT(Outfit_DataMgr) { Outfit_DataMgr::Reflect(r); }

const FieldTable<Outfit_DataBean>& Outfit_DataBean::Fields() {
    static const FieldTable<Outfit_DataBean> fields{
        {"Id", &Outfit_DataBean::Id},
        {"Name", &Outfit_DataBean::Name},
        {"Path", &Outfit_DataBean::Path},
        {"Price", &Outfit_DataBean::Price},
        {"Icon", &Outfit_DataBean::Icon},
    };
    return fields;
}

}  // namespace knockabout
