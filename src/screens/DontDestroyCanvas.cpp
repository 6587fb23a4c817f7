// DontDestroyCanvas.cpp -- keeping the first persistent canvas.
#include "screens/DontDestroyCanvas.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

// The first canvas to wake marks its object persistent and registers itself; a later one destroys
// its object and returns first.
void DontDestroyCanvas::Awake() {
    if (instance_.get() && instance_.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    Engine::DontDestroyOnLoad(gameObject());
    instance_ = Ref<DontDestroyCanvas>(this);
}
