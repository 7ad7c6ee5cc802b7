// The tab-separated tables: any text loads the rows it can and logs the rest.
#include "game/core/Player_DataMgr.h"
#include "game/core/SheetLoader.h"
#include "game/core/Upgrade_DataMgr.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    const std::string text = fuzz::Text(data, size);
    knockabout::BeanDictionary players, upgrades;
    knockabout::LoadSheet("Player_Data", text, knockabout::BeanTypeFor<knockabout::Player_DataBean>(), players);
    knockabout::LoadSheet("Upgrade_Data", text, knockabout::BeanTypeFor<knockabout::Upgrade_DataBean>(), upgrades);
    return 0;
}
