// PurchaseWords.h -- the scenario runner's words for purchases and for what any service was asked:
//   iap buy PRODUCT                      starts a purchase through the scene's purchases, as a button would
//   iap price PRODUCT PRICE CURRENCY     the price the store shows for PRODUCT
//   iap restore                          the settings' restore request
//   expect iap pending N                 the store holds N delivered purchases the game has not finished
//   expect call SERVICE CALL [K=V ...]   a record of CALL whose params hold each K (a.b for nested) = V
//   expect no call SERVICE CALL [K=V ...]
//   kill                                 the process ends at once (SIGKILL), as a crash or a force-quit would
// Values compare as numbers when both sides are numbers, as text otherwise.
#pragma once

class PlatformServices;
class ScenarioRunner;

class PurchaseWords {
public:
    explicit PurchaseWords(PlatformServices& services) : services_(services) {}
    void Register(ScenarioRunner& runner) const;

private:
    PlatformServices& services_;
};
