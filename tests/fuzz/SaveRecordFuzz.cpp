// The save file: any bytes in UserData.dat load into a whole record or are put aside.
#include "engine/assets/AssetPaths.h"
#include "engine/core/Files.h"
#include "game/core/GameData.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SetUpOnce();
    engine::WriteFileAtomically(knockabout::GameData::SavePath(), fuzz::Text(data, size), false);
    knockabout::GameData::Instance().Init();
    // Whatever was read must save again, and the saved text load back to the same record.
    const std::string saved = knockabout::GameData::Instance().data.ToFileText();
    engine::WriteFileAtomically(knockabout::GameData::SavePath(), saved, false);
    knockabout::GameData::Instance().Init();
    if (knockabout::GameData::Instance().data.ToFileText() != saved) __builtin_trap();
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPaths::DataDir()))
        std::filesystem::remove_all(entry.path());
    return 0;
}
