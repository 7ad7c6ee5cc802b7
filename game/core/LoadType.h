#pragma once

namespace knockabout {

// The back end ResManager loads through.
enum class LoadType : int {
    HostSdk = 0,       // the asset-group loader: the download cache first, then the asset folder
    EngineAssets = 1,  // the engine's own templates and scene manager
};

}  // namespace knockabout
