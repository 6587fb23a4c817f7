// DontDestroyCanvas.h -- the canvas that survives scene loads: the first one stays for the whole run, copies
// that later scenes bring are removed at once.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class DontDestroyCanvas : public Component {
public:
    // The surviving canvas; reads null once its object is gone.
    static DontDestroyCanvas* Instance() { return instance_.get(); }

    void Awake() override;

private:
    static inline Ref<DontDestroyCanvas> instance_;
};
