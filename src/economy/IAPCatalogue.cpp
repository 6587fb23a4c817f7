// IAPCatalogue.cpp -- the catalogue's table. Where the success action comes before the ad removal, an
// action that looks at the saved "PlayerNoAds" runs before the key is written.
#include "economy/IAPCatalogue.h"

#include <algorithm>

namespace {

using Step = IAPProduct::Step;
using G = IAPProduct::Grant;
constexpr auto C = ProductType::Consumable;
constexpr auto NC = ProductType::NonConsumable;
// W, S, N and R carry no amount, so `amount` keeps its default of 0; Coins, Boosters and Hearts
// build the steps that need one.
const G W{Step::CloseWaiting};
const G S{Step::SuccessAction};
const G N{Step::NoAds};
const G R{Step::Report};
G Coins(float n) {
    return {Step::Coins, n};
}
G Boosters(float n) {
    return {Step::Boosters, n};
}
G Hearts(float seconds) {
    return {Step::UnlimitedHearts, seconds};
}

// The order of the rows is the order in which IAPManager::Start registers the products, and the
// order inside each brace list is the order in which IAPManager::Grant carries out the steps.
// Moving either changes behaviour, not just layout.
std::vector<IAPProduct> Build() {
    // N stands before S here, so the success action of these products already finds "PlayerNoAds"
    // set to 1.
    const std::vector<G> noAds{W, N, R, S};
    // A product sold under its own id, verified and reported under it too.
    auto own = [](std::string_view id, ProductType type, float price, std::vector<G> grants) {
        // The one id fills the sold, verified and reported ids. The views point at string
        // literals, which live as long as the program, so a row must not be built from a temporary
        // string.
        return IAPProduct{id, type, price, id, id, std::move(grants)};
    };
    // The first five rows are written out because their three ids differ: "noads_199_hookle" is
    // bought at 1.99, verified as "hookle_noadsnew" and reported as "noadsold".
    std::vector<IAPProduct> products{
        {"hookle_noadsnew", NC, 7.99f, "hookle_noadsnew", "noads", noAds},
        {"noads_hookle", NC, 4.99f, "noads_hookle", "noadsold", noAds},
        {"noads_199_hookle", NC, 1.99f, "hookle_noadsnew", "noadsold", noAds},
        {"noads_299_hookle", NC, 2.99f, "hookle_noadsnew", "noadsold", noAds},
        {"noads_399_hookle", NC, 3.99f, "hookle_noadsnew", "noadsold", noAds},
        // The 24-hour pause itself is the daily offer's success action.
        own("hookle_noads24h", C, 0.99f, {W, S, R}),
        own("hookle_1h_liveandcoins", C, 9.99f, {W, Coins(5000), S, Hearts(3600), R}),
        own("hookle_noads_1h_liveandcoins", NC, 8.99f, {W, S, N, Coins(2500), Hearts(3600), R}),
        own("hookle_starterpack", NC, 6.99f, {W, S, N, Coins(1000), Boosters(1), R}),
        own("hookle_specialgoldpack", C, 2.99f, {W, S, Coins(2000), R}),
        own("hookle_superbundle", NC, 29.99f, {W, S, N, Coins(15000), Boosters(9), R}),
        own("hookle_superbundle_2", C, 29.99f, {W, S, Coins(15000), Boosters(9), R}),
        own("hookle_vipbundle", NC, 49.99f, {W, N, Coins(35000), Boosters(17), S, R}),
        own("hookle_vipbundle_2", C, 49.99f, {W, Coins(35000), Boosters(17), R, S}),
        own("hookle_1kgold", C, 1.99f, {W, Coins(1000), R, S}),
        own("hookle_5kgold", C, 7.99f, {W, Coins(5000), R, S}),
        own("hookle_10kgold", C, 14.99f, {W, S, Coins(10000), R}),
        own("hookle_25kgold", C, 24.99f, {W, S, Coins(25000), R}),
        own("hookle_50kgold", C, 54.99f, {W, S, Coins(50000), R}),
        own("hookle_100kgold", C, 99.0f, {W, S, Coins(100000), R}),
        own("hookle_minibundle", C, 4.99f, {W, S, Hearts(900), Boosters(1), Coins(1750), R}),
        own("hookle_largebundle", C, 9.99f, {W, S, Hearts(2700), Boosters(3), Coins(4000), R}),
    };
    // `own` has no parameter for this flag, so the one exception is set afterwards; the other rows
    // keep the default, true.
    for (IAPProduct& p : products)
        if (p.id == "hookle_superbundle_2") p.marksVerified = false;
    return products;
}

}  // namespace

// The table is built on the first call and is const from then on, so pointers to its elements stay
// valid. IAPManager relies on this when it holds a product across a verification request.
const std::vector<IAPProduct>& IAPCatalogue::Products() {
    static const std::vector<IAPProduct> products = Build();
    return products;
}

const IAPProduct* IAPCatalogue::Find(std::string_view id) {
    const auto& all = Products();
    auto it = std::find_if(all.begin(), all.end(), [id](const IAPProduct& p) { return p.id == id; });
    return it == all.end() ? nullptr : &*it;
}

// The switch has no default, so a compiler that checks enum switches can point out a new step
// without a name; "?" is left for values outside the enum.
const char* IAPCatalogue::StepName(IAPProduct::Step step) {
    switch (step) {
        case Step::CloseWaiting:
            return "W";
        case Step::SuccessAction:
            return "S";
        case Step::NoAds:
            return "N";
        case Step::Coins:
            return "C";
        case Step::Boosters:
            return "B";
        case Step::UnlimitedHearts:
            return "H";
        case Step::Report:
            return "R";
    }
    return "?";
}
