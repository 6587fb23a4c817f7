// purchases.h -- the in-app purchase service: configuration with the standard store module, the product list,
// initialisation with a listener, purchases, and their delivery or failure.
// Local implementation: records every call (service "purchases"); initialisation, deliveries and failures
// reach the listener on a later drain of the main-thread queue. Receipts are recorded redacted. The control
// surface sets the outcomes, which stay until changed (defaults: initialisation succeeds, purchases are
// delivered).
// A presenter (the desktop window's store sheet) may take over what a person sees: with one set, a purchase
// of a listed product in an initialised store is handed to it, and its answer (bought, cancelled, failed)
// reaches the listener through the queue as the control surface's would. One purchase is open at a time.
// As a real store does, the service keeps every delivered purchase until the game finishes it (answers
// Complete, or confirms one it left Pending) and delivers the unfinished ones again after the next
// successful initialisation, in this run or, with a ledger file, in a later one; owned non-consumables are
// delivered again on a restore request.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "platform/LocalService.h"

enum class ProductType { Consumable, NonConsumable };
enum class InitFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
// What the listener tells the store about a delivered purchase.
enum class ProcessingResult { Complete, Pending };

// The reasons' names, as the game logs them ("UserCancelled"); Parse reads them back (scenario runner).
const char* ToString(ProductType type);
const char* ToString(InitFailureReason reason);
const char* ToString(PurchaseFailureReason reason);
const char* ToString(ProcessingResult result);
std::optional<InitFailureReason> ParseInitFailureReason(std::string_view name);
// Every reason, in declaration order (usage lines of the scenario runner).
std::span<const InitFailureReason> AllInitFailureReasons();
std::span<const PurchaseFailureReason> AllPurchaseFailureReasons();
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

// A product as the store knows it: its id and type, and the price the store shows in the player's currency.
struct StoreProduct {
    std::string id;
    ProductType type = ProductType::Consumable;
    float localizedPrice = 0;
    std::string isoCurrencyCode;
};

struct DeliveredPurchase {
    StoreProduct product;
    std::string transactionId;
    std::string receipt;  // a secret: never log it or store it in the clear
};

// The detailed form of a purchase failure.
struct PurchaseFailureDescription {
    std::string productId;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    std::string message;
};

class PurchaseLedger;
class PurchaseService;

// Shows the store's purchase sheet for `product`; the presenter later answers it exactly once through
// BuyOpenPurchase or FailOpenPurchase.
using PurchasePresenter = std::function<void(const StoreProduct& product)>;

// The game's side of the store. Each failure comes in the detailed form when the control surface gave a
// message and that handler is set, otherwise in the short form.
struct PurchaseListener {
    // The store is ready; the service is the controller that starts purchases.
    std::function<void(PurchaseService& controller)> onInitialized{};
    std::function<void(InitFailureReason)> onInitializeFailed{};
    std::function<void(InitFailureReason, const std::string& message)> onInitializeFailedWithMessage{};
    std::function<ProcessingResult(const DeliveredPurchase&)> processPurchase{};
    std::function<void(const StoreProduct&, PurchaseFailureReason)> onPurchaseFailed{};
    std::function<void(const StoreProduct&, const PurchaseFailureDescription&)>
        onPurchaseFailedWithDescription{};
};

class PurchaseService : public LocalService {
public:
    PurchaseService(MainThreadQueue& queue, CallRecorder& recorder);
    ~PurchaseService();

    // Keeps the store's ledger (unfinished purchases, owned non-consumables, the transaction count) in
    // `path` from now on, reading what an earlier run left there; "" keeps it in memory only (the default).
    void SetLedgerFile(std::string path);

    // ---- Operations the game calls ----

    // Begins a new configuration with the standard store module: the product list starts empty and the store
    // is not initialised until the next Initialise answers.
    void Configure();
    // Adds a product to the configuration; an id added twice keeps its first type. The local store offers
    // it at `listPrice` US dollars (what its sheet shows and a purchase reports as the local price) until
    // SetLocalizedPrice gives another.
    void AddProduct(std::string_view id, ProductType type, float listPrice = 0.0f);
    // Later: onInitialized, or an initialisation failure (NoProductsAvailable when no product was added).
    void Initialise(PurchaseListener listener);
    // Later: processPurchase with the delivered purchase, or onPurchaseFailed. PurchasingUnavailable when the
    // store is not initialised, ProductUnavailable for an id that was not added, ExistingPurchasePending
    // while a presenter has another purchase open.
    void StartPurchase(std::string_view productId);
    // Finishes a purchase the listener left pending.
    void ConfirmPendingPurchase(std::string_view transactionId);
    // Later: processPurchase again for every non-consumable the player owns (with its first transaction
    // id), as a store does on an explicit restore. Nothing before initialisation.
    void RestorePurchases();

    // ---- State ----

    bool IsInitialised() const { return initialised_; }
    const std::vector<StoreProduct>& Products() const { return products_; }
    std::optional<StoreProduct> FindProduct(std::string_view id) const;
    // Transaction ids of delivered purchases that are not finished and not on their way to the listener:
    // answered Pending, or left unfinished by an earlier run.
    std::vector<std::string> PendingTransactions() const;
    // Product ids of the non-consumables the player owns.
    std::vector<std::string> OwnedProducts() const;
    // The purchase a presenter has open, if any.
    const std::optional<StoreProduct>& OpenPurchase() const { return open_; }

    // ---- Presenter (the desktop window) ----

    // Installs `presenter`; an empty one removes it. A purchase still open is handed to a new presenter, or,
    // when the presenter is removed, ends as cancelled by the person (UserCancelled).
    void SetPresenter(PurchasePresenter presenter);
    bool HasPresenter() const { return static_cast<bool>(presenter_); }
    // The person bought the open purchase: it is delivered on a later drain.
    void BuyOpenPurchase();
    // The open purchase failed with `reason` (UserCancelled for a cancel); with a message, in the detailed
    // form.
    void FailOpenPurchase(PurchaseFailureReason reason, std::string message = {});

    // ---- Control surface (tests, scenario runner, developer overlay) ----

    void SetInitialiseSucceeds() { initFailure_.reset(); }
    // Initialisation fails with `reason`; with a message, in the detailed form.
    void SetInitialiseFails(InitFailureReason reason, std::string message = {});
    void SetNextPurchaseDelivered() { purchaseFailure_.reset(); }
    // Purchases fail with `reason`; with a message, in the detailed form.
    void SetNextPurchaseFails(PurchaseFailureReason reason, std::string message = {});
    // The price the store shows for `productId` in the player's currency (default 0 in "USD").
    void SetLocalizedPrice(std::string_view productId, float price, std::string currency);
    // The control surface's settings, for a developer overlay to show: the failure the next initialisation
    // and the next purchases answer with, or nullopt when they succeed.
    std::optional<InitFailureReason> InitialiseFailure() const;
    std::optional<PurchaseFailureReason> NextPurchaseFailure() const;

private:
    struct InitFailure {
        InitFailureReason reason;
        std::string message;
    };
    struct PurchaseFailure {
        PurchaseFailureReason reason;
        std::string message;
    };

    StoreProduct Localized(StoreProduct product) const;
    void AnswerInitialise(int configuration);
    void Deliver(const StoreProduct& product);
    // Posts the delivery of the ledger's entry `transactionId` (`again`: a redelivery or a restore).
    void PostDelivery(const std::string& transactionId, bool again);
    void RedeliverUnfinished();
    void Fail(const StoreProduct& product, PurchaseFailureReason reason, const std::string& message);
    void Processed(const DeliveredPurchase& purchase, ProcessingResult result);
    // The product as the store lists it, or as the ledger knows it when it is no longer configured.
    StoreProduct ProductFor(const std::string& productId, ProductType type) const;

    std::vector<StoreProduct> products_;
    PurchaseListener listener_;
    bool initialised_ = false;
    // Counts configurations, so that an initialisation answer for an earlier one is dropped.
    int configuration_ = 0;
    std::unique_ptr<PurchaseLedger> ledger_;

    std::optional<InitFailure> initFailure_;
    std::optional<PurchaseFailure> purchaseFailure_;
    std::map<std::string, std::pair<float, std::string>, std::less<>> localizedPrices_;

    PurchasePresenter presenter_;
    std::optional<StoreProduct> open_;
};
