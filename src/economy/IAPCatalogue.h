// IAPCatalogue.h -- the store catalogue the game sells: each product's id, type, US-dollar list price, the id
// its verification request names, the name its sale is reported under, and the steps of its grant in their
// order. Registered with the store in this order.
#pragma once

#include <string_view>
#include <vector>

#include "platform/purchases.h"

struct IAPProduct {
    // One step of a verified purchase's grant.
    enum class Step {
        CloseWaiting,     // close the purchase waiting screen
        SuccessAction,    // run and clear the one-shot success action
        NoAds,            // remove ads for good
        Coins,            // add `amount` coins
        Boosters,         // add `amount` to every booster's stock
        UnlimitedHearts,  // add `amount` seconds of unlimited hearts
        Report,           // report the sale
    };
    struct Grant {
        Step step;
        float amount = 0;
    };

    std::string_view id;
    ProductType type;
    float price;  // list price in US dollars
    std::string_view verificationId;
    std::string_view reportId;
    std::vector<Grant> grants;
    // Whether a verified grant sets the crash-report key "IAP Purchase" to "verify".
    bool marksVerified = true;
};

class IAPCatalogue {
public:
    // The 22 products, in registration order.
    static const std::vector<IAPProduct>& Products();
    // The product with exactly this id (case-sensitive), or null.
    static const IAPProduct* Find(std::string_view id);
    // The step's name in logs and tests ("W", "S", "N", "C", "B", "H", "R").
    static const char* StepName(IAPProduct::Step step);
};
