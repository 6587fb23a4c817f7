// NoAdsOfferCount.h -- the schedule of no-ads offers after interstitials, as the remote text
// "NoAdsLevelSettings" carries it: {"count": [a0, ..., a7, P]}. Entries 0 to 7 are interstitial counts at
// which the offer is shown; entry 8 is the period of the repeating offers that follow entry 7.
#pragma once

#include <vector>

struct NoAdsOfferCount {
    // The number of entries the schedule is read with.
    static constexpr int kEntries = 9;
    // The entry the repeats count from, and the entry that holds their period.
    static constexpr int kRepeatBase = 7;
    static constexpr int kPeriod = 8;

    std::vector<int> count = std::vector<int>(kEntries, 0);

    template <class V>
    void VisitFields(V& v) {
        v.Field("count", count);
    }
};
