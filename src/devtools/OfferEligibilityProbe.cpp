// OfferEligibilityProbe.cpp -- the delayed eligibility question.
#include "devtools/OfferEligibilityProbe.h"

#include "platform/PlatformServices.h"

void OfferEligibilityProbe::Awake() {
    StartCoroutine(AskLater());
}

Routine OfferEligibilityProbe::AskLater() {
    co_await WaitForSeconds(kDelay);
    // The services are looked up after the wait, so the call uses those current by then; without
    // them nothing is asked.
    if (PlatformServices::current)
        PlatformServices::current->Analytics().IsOfferEligible("app_opened", kTotalPurchaseValue,
                                                               [](bool) {});
}
