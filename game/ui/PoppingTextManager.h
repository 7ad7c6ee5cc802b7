#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/core/Common.h"

namespace knockabout {

// The fight's pool of damage numbers, made from one template and kept as its children.
class PoppingTextManager : public Component {
public:
    static constexpr int kInitialPoolSize = 5;

    static inline Ref<PoppingTextManager> Instance;  // the first manager that started

    std::string textTemplate = "Assets/MyGame/Prefabs/UI/PoppingText";  // the number template's address
    std::vector<Ref<GameObject>> textPool;

    void Start() override;
    // Shows `text` floating over `trans`; a caller checks Instance first.
    void Spawn(Transform* trans, const std::string& text);
    // A pooled number that is not showing; the pool grows when all are.
    GameObject* GetTextObject();

private:
    GameObject* MakeCopy();
};

}  // namespace knockabout
