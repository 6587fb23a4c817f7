// OfferEligibilityProbe.h -- rides with the developer panel: 2 seconds after it is created it asks the
// publisher's service whether an offer is eligible for "app_opened" at a total purchase value of 100, so
// that the call shows in the service's log; the answer is not used.
#pragma once

#include "platform/engine/Component.h"

class OfferEligibilityProbe : public Component {
public:
    static constexpr float kDelay = 2.0f;
    static constexpr double kTotalPurchaseValue = 100.0;

    void Awake() override;

private:
    Routine AskLater();
};
