// ServiceWords.h -- the scenario runner's words for the local platform services: the control surface (remote
// settings, ad availability and results, purchase outcomes, verdicts and barring, initialisation) and the
// expectations over the recorded calls (events in both analytics sinks, level reports, transactions).
// Expectations look at the records kept in memory since the last `events clear`.
#pragma once

class PlatformServices;
class ScenarioRunner;

class ServiceWords {
public:
    // The words act on `services`, which must outlive every script the runner runs.
    explicit ServiceWords(PlatformServices& services) : services_(services) {}

    // Adds every word below to `runner`.
    //   remote set KEY VALUE                       ads rewarded available|unavailable
    //   ads result finished|skipped|failed         ads interstitial ready|unready      ads init ok|failed
    //   iap barred [MESSAGE] | iap unbarred        iap verdict verified|refused
    //   iap next delivered | iap next failed REASON [MESSAGE]
    //   iap init ok | iap init failed [REASON [MESSAGE]]          services init ok | services init failed
    //   [WHY] expect event NAME [level N]                expect no event NAME expect report
    //   started|completed|failed LEVEL ID            expect transaction AMOUNT SOURCE events clear print
    //   events
    void Register(ScenarioRunner& runner) const;

private:
    void AddRemoteWords(ScenarioRunner& runner) const;
    void AddAdsWords(ScenarioRunner& runner) const;
    void AddPurchaseWords(ScenarioRunner& runner) const;
    void AddExpectWords(ScenarioRunner& runner) const;
    void AddEventsWords(ScenarioRunner& runner) const;

    PlatformServices& services_;
};
