#pragma once
// IWrap: anything the player can wrap in tape. It tells where the hands must go, whether it still
// accepts tape, and is told when a wrap starts (the hands arrived) and ends (the time passed).

#include "engine/core/Transform.h"

namespace Gameplay::Level::WrappingItem {

class IWrap {
public:
    virtual ~IWrap() = default;
    // The point the hands travel to.
    virtual Engine::Transform& WrappingEndPoint() = 0;
    // Set when the target accepts no more tape.
    virtual bool IsWrapping() const = 0;
    virtual void StartWrap() = 0;
    virtual void EndWrap() = 0;
};

}  // namespace Gameplay::Level::WrappingItem
