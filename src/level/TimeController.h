// TimeController.h -- owns the table of level times: the scene's record, which the remote setting
// "TimeDataSettings" may overwrite field by field.
#pragma once

#include "level/TimeData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Published.h"

class TimeController : public Component {
public:
    static inline Published<TimeController> instance;

    // Lays the remote record over `timeData` when the setting is not empty.
    void TimeSet();
    // The clock of the level scene with `buildIndex` (entry buildIndex - 2); 0 with one error line when the
    // list has no such entry.
    float SecondsFor(int buildIndex) const;

    TimeData timeData;

    void Awake() override;
};
