// LiveSettings.h -- the heart tuning record: how many hearts a player holds, how long one takes to come back
// and what a full refill costs. Its JSON form is also the remote setting's, laid over the defaults.
#pragma once

struct LiveSettings {
    int maxLive = 5;        // maximum number of hearts
    float timer = 1800.0f;  // seconds for one heart to come back
    int refillGold = 900;   // coins for filling the hearts up to maxLive

    template <class V>
    void VisitFields(V& v) {
        v.Field("maxLive", maxLive, 1, 100);
        v.Field("timer", timer, 1.0f, 7 * 86400.0f);  // a second to a week
        v.Field("refillGold", refillGold, 0, 1000000);
    }
};
