// purchases.cpp -- local in-app purchase service: the configured products, queued initialisation and purchase
// answers as the control surface set them, and receipts that never reach a record in the clear.
#include "platform/purchases.h"

#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "platform/PurchaseLedger.h"
#include "platform/engine/Log.h"

namespace {
// Both the parser and AllInitFailureReasons work from this list, so a reason left out can be
// neither parsed nor listed.
constexpr InitFailureReason kInitReasons[] = {InitFailureReason::PurchasingUnavailable,
                                              InitFailureReason::NoProductsAvailable,
                                              InitFailureReason::AppNotKnown};
constexpr PurchaseFailureReason kPurchaseReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown};

// The store's receipt for a local purchase: JSON text, as stores deliver it.
std::string LocalReceipt(const StoreProduct& product, const std::string& transactionId) {
    // The text depends only on the transaction and product ids, so a repeated delivery carries the
    // same receipt as the first.
    return Json{{"Store", "local"}, {"TransactionID", transactionId}, {"ProductID", product.id}}.dump();
}

// A product the store does not list: only its id is known.
StoreProduct Unlisted(std::string_view id) {
    StoreProduct p;
    p.id = std::string(id);
    return p;
}

// The fields shared by delivery and failure records; PostDelivery and Fail add their own to the
// returned object.
Json ProductJson(const StoreProduct& p) {
    return Json{{"productId", p.id},
                {"type", ToString(p.type)},
                {"localizedPrice", CallRecorder::Float(p.localizedPrice)},
                {"currency", p.isoCurrencyCode}};
}
}  // namespace

const char* ToString(ProductType type) {
    // Anything other than Consumable reads as NonConsumable.
    return type == ProductType::Consumable ? "Consumable" : "NonConsumable";
}

const char* ToString(InitFailureReason reason) {
    switch (reason) {
        case InitFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "?";
}

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    return "?";
}

const char* ToString(ProcessingResult result) {
    return result == ProcessingResult::Complete ? "Complete" : "Pending";
}

// The span views a constant with static lifetime, so callers may keep it.
std::span<const InitFailureReason> AllInitFailureReasons() {
    return kInitReasons;
}
std::span<const PurchaseFailureReason> AllPurchaseFailureReasons() {
    return kPurchaseReasons;
}

// Names must match ToString exactly; anything else gives an empty result, not a default reason.
std::optional<InitFailureReason> ParseInitFailureReason(std::string_view name) {
    for (auto reason : kInitReasons)
        if (name == ToString(reason)) return reason;
    return std::nullopt;
}

std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    for (auto reason : kPurchaseReasons)
        if (name == ToString(reason)) return reason;
    return std::nullopt;
}

PurchaseService::PurchaseService(MainThreadQueue& queue, CallRecorder& recorder)
    : LocalService(queue, recorder, "purchases"), ledger_(std::make_unique<PurchaseLedger>()) {}

// Defaulted here, where PurchaseLedger is a complete type, because the unique_ptr has to be able
// to delete it.
PurchaseService::~PurchaseService() = default;

void PurchaseService::SetLedgerFile(std::string path) {
    ledger_->Open(std::move(path));
}

// ---- Configuration and initialisation ----

void PurchaseService::Configure() {
    Record("configure", Json{{"module", "standard"}});
    products_.clear();
    initialised_ = false;
    // Answers already queued carry the older number and drop themselves when they run. The ledger
    // is left alone, so purchases still owed survive a new configuration.
    ++configuration_;
}

void PurchaseService::AddProduct(std::string_view id, ProductType type, float listPrice) {
    Record("add_product", Json{{"productId", id}, {"type", ToString(type)}});
    // The first definition of an id wins: adding it again with another type or price is recorded
    // but changes nothing.
    if (FindProduct(id)) return;
    products_.push_back({std::string(id), type, listPrice, "USD"});
}

// Returns a copy with the price in force at the time of the call, so a caller cannot alter the
// catalogue through it.
std::optional<StoreProduct> PurchaseService::FindProduct(std::string_view id) const {
    auto it =
        std::find_if(products_.begin(), products_.end(), [id](const StoreProduct& p) { return p.id == id; });
    if (it == products_.end()) return std::nullopt;
    return Localized(*it);
}

StoreProduct PurchaseService::Localized(StoreProduct product) const {
    // An override replaces price and currency together; without one the product keeps its list
    // price in USD.
    if (auto it = localizedPrices_.find(product.id); it != localizedPrices_.end()) {
        product.localizedPrice = it->second.first;
        product.isoCurrencyCode = it->second.second;
    }
    return product;
}

void PurchaseService::Initialise(PurchaseListener listener) {
    Record("initialise", Json{{"products", products_.size()}});
    listener_ = std::move(listener);
    // The current number travels with the answer, so it can tell later whether Configure has run
    // in between.
    AnswerInitialise(configuration_);
}

void PurchaseService::AnswerInitialise(int configuration) {
    // The outcome is settled now, not when the answer runs, so a failure set afterwards affects
    // only a later Initialise. A configured failure takes precedence over the empty product list.
    std::optional<InitFailure> failure = initFailure_;
    if (!failure && products_.empty()) failure = InitFailure{InitFailureReason::NoProductsAvailable, {}};
    if (!failure) {
        Answer("initialised", Json{{"products", products_.size()}}, [this, configuration] {
            // If Initialise was called under configuration 1 and Configure has since moved on to
            // 2, this answer must not mark the new setup as initialised.
            if (configuration != configuration_) return;
            // Set before the callback so that the listener can start a purchase from inside it.
            // Unfinished purchases follow only after the listener has heard that the store is
            // ready.
            initialised_ = true;
            if (listener_.onInitialized) listener_.onInitialized(*this);
            RedeliverUnfinished();
        });
        return;
    }
    Answer("initialise_failed", Json{{"reason", ToString(failure->reason)}, {"message", failure->message}},
           [this, configuration, failure = *failure] {
               if (configuration != configuration_) return;
               // At most one of the two callbacks runs. A message with no handler for it falls
               // back to the plain callback, which gets the reason alone.
               if (!failure.message.empty() && listener_.onInitializeFailedWithMessage)
                   listener_.onInitializeFailedWithMessage(failure.reason, failure.message);
               else if (listener_.onInitializeFailed)
                   listener_.onInitializeFailed(failure.reason);
           });
}

// ---- Purchases ----

void PurchaseService::StartPurchase(std::string_view productId) {
    Record("start_purchase", Json{{"productId", productId}});
    // Looked up before any check so that a failure can report the product's price and type when it
    // is listed.
    auto product = FindProduct(productId);
    // The order of these checks decides the reason reported: an unknown product on an
    // uninitialised store fails as PurchasingUnavailable, not ProductUnavailable.
    if (!initialised_) {
        Log::Warning(fmt::format("purchases: {} started before the store was initialised", productId));
        Fail(product.value_or(Unlisted(productId)), PurchaseFailureReason::PurchasingUnavailable, {});
    } else if (!product) {
        Fail(Unlisted(productId), PurchaseFailureReason::ProductUnavailable, {});
    } else if (open_) {
        // The store's sheet is up for another purchase; a real store refuses a second one meanwhile.
        Fail(*product, PurchaseFailureReason::ExistingPurchasePending, {});
    } else if (presenter_) {
        // Stored before the presenter is called, since BuyOpenPurchase and FailOpenPurchase both
        // need it. While a presenter is set, it decides the outcome and the configured failure is
        // not consulted.
        open_ = product;
        presenter_(*open_);
    } else if (purchaseFailure_) {
        Fail(*product, purchaseFailure_->reason, purchaseFailure_->message);
    } else {
        Deliver(*product);
    }
}

void PurchaseService::Deliver(const StoreProduct& product) {
    // The sale is in the ledger (and its file) before anyone hears of it: from here on the store owes the
    // game this purchase until the game finishes it.
    PurchaseLedger::Entry entry;
    entry.transactionId = ledger_->NextTransactionId();
    entry.productId = product.id;
    entry.type = product.type;
    // Copied first, because the entry is moved into the ledger on the next line.
    const std::string id = entry.transactionId;
    ledger_->Add(std::move(entry));
    ledger_->Save();
    // Only the id is passed on; PostDelivery reads the entry back from the ledger, as it does for
    // redeliveries.
    PostDelivery(id, false);
}

StoreProduct PurchaseService::ProductFor(const std::string& productId, ProductType type) const {
    // The ledger can hold a product that the present configuration does not list. It is then
    // rebuilt from the recorded id and type, at price 0 USD unless an override exists.
    if (auto listed = FindProduct(productId)) return *listed;
    StoreProduct product = Localized(StoreProduct{productId, type, 0.0f, "USD"});
    return product;
}

void PurchaseService::PostDelivery(const std::string& transactionId, bool again) {
    PurchaseLedger::Entry* entry = ledger_->Find(transactionId);
    if (!entry) return;
    // Marks a delivery in flight. RedeliverUnfinished and RestorePurchases skip such entries, so a
    // purchase is not queued twice, and PendingTransactions leaves them out.
    entry->awaitingAnswer = true;
    // Product and price are fixed at this point; a price set before the answer runs does not
    // change this delivery.
    DeliveredPurchase purchase{ProductFor(entry->productId, entry->type), transactionId, {}};
    purchase.receipt = LocalReceipt(purchase.product, transactionId);
    Json params = ProductJson(purchase.product);
    params["transactionId"] = transactionId;
    // Only the redacted form goes into the answer's parameters; the listener gets the full receipt
    // through the captured purchase.
    params["receipt"] = CallRecorder::Redact(purchase.receipt);
    params["again"] = again;
    Answer("purchase_delivered", std::move(params), [this, purchase = std::move(purchase)] {
        // Confirmed while this delivery was on its way: the game has finished it already.
        PurchaseLedger::Entry* current = ledger_->Find(purchase.transactionId);
        // The entry is found again by id instead of through the pointer above, since the ledger
        // may have changed while the answer was queued.
        if (!current || !current->awaitingAnswer) return;
        // Without a listener nobody can take the purchase: it stays pending, as a real store keeps it.
        auto result =
            listener_.processPurchase ? listener_.processPurchase(purchase) : ProcessingResult::Pending;
        Processed(purchase, result);
    });
}

void PurchaseService::Processed(const DeliveredPurchase& purchase, ProcessingResult result) {
    Record("purchase_processed",
           Json{{"transactionId", purchase.transactionId}, {"result", ToString(result)}});
    // Looked up once more because the listener ran in between and may itself have confirmed
    // purchases.
    PurchaseLedger::Entry* entry = ledger_->Find(purchase.transactionId);
    if (!entry) return;
    if (result == ProcessingResult::Complete) {
        ledger_->Finish(purchase.transactionId);
        ledger_->Save();
    } else {
        // The delivery is over but the purchase is not: from now on PendingTransactions lists it,
        // and the next successful initialisation delivers it again.
        entry->awaitingAnswer = false;
        // A restored non-consumable left pending is owed again until it is confirmed.
        if (entry->state == PurchaseLedger::State::Owned) {
            // ConfirmPendingPurchase accepts only Unconfirmed entries, so without this change the
            // game could not confirm a restored purchase it left pending.
            entry->state = PurchaseLedger::State::Unconfirmed;
            ledger_->Save();
        }
    }
}

void PurchaseService::RedeliverUnfinished() {
    // The ids are gathered first, so that the walk over the entries is finished before
    // PostDelivery starts to look them up and change them.
    std::vector<std::string> owed;
    for (const PurchaseLedger::Entry& e : ledger_->Entries())
        if (e.state == PurchaseLedger::State::Unconfirmed && !e.awaitingAnswer)
            owed.push_back(e.transactionId);
    for (const std::string& id : owed) PostDelivery(id, true);
}

void PurchaseService::RestorePurchases() {
    Record("restore_purchases", Json{{"initialised", initialised_}});
    // The request is recorded even when the store is not ready, but then nothing is delivered.
    if (!initialised_) return;
    std::vector<std::string> owned;
    // Only owned entries are taken; unconfirmed ones come back through RedeliverUnfinished. An
    // entry already being delivered is skipped, so two calls in a row do not deliver it twice.
    for (const PurchaseLedger::Entry& e : ledger_->Entries())
        if (e.state == PurchaseLedger::State::Owned && !e.awaitingAnswer) owned.push_back(e.transactionId);
    for (const std::string& id : owned) PostDelivery(id, true);
}

// A new purchase appears here only after the listener has answered Pending, not while its delivery
// is still queued.
std::vector<std::string> PurchaseService::PendingTransactions() const {
    std::vector<std::string> ids;
    for (const PurchaseLedger::Entry& e : ledger_->Entries())
        if (e.state == PurchaseLedger::State::Unconfirmed && !e.awaitingAnswer)
            ids.push_back(e.transactionId);
    return ids;
}

std::vector<std::string> PurchaseService::OwnedProducts() const {
    std::vector<std::string> ids;
    // Entries whose restore is in flight count as well. The list has one id per entry and is not
    // checked for repeats.
    for (const PurchaseLedger::Entry& e : ledger_->Entries())
        if (e.state == PurchaseLedger::State::Owned) ids.push_back(e.productId);
    return ids;
}

void PurchaseService::Fail(const StoreProduct& product, PurchaseFailureReason reason,
                           const std::string& message) {
    Json params = ProductJson(product);
    params["reason"] = ToString(reason);
    params["message"] = message;
    // Everything is captured by copy, as the caller's references may be gone when the answer runs.
    // The listener is read at that time, so one installed meanwhile receives the failure.
    Answer("purchase_failed", std::move(params), [this, product, reason, message] {
        if (!message.empty() && listener_.onPurchaseFailedWithDescription)
            listener_.onPurchaseFailedWithDescription(
                product, PurchaseFailureDescription{product.id, reason, message});
        else if (listener_.onPurchaseFailed)
            listener_.onPurchaseFailed(product, reason);
    });
}

void PurchaseService::ConfirmPendingPurchase(std::string_view transactionId) {
    PurchaseLedger::Entry* entry = ledger_->Find(transactionId);
    // A delivery still on its way counts as unfinished too, so the game may confirm a purchase
    // before its callback has run. The value is taken before Finish so that the record shows the
    // earlier state.
    const bool unfinished = entry && entry->state == PurchaseLedger::State::Unconfirmed;
    Record("confirm_pending_purchase", Json{{"transactionId", transactionId}, {"wasPending", unfinished}});
    if (!unfinished) {
        Log::Warning(fmt::format("purchases: no pending purchase {} to confirm", transactionId));
        return;
    }
    ledger_->Finish(transactionId);
    ledger_->Save();
}

// ---- Presenter ----

void PurchaseService::SetPresenter(PurchasePresenter presenter) {
    presenter_ = std::move(presenter);
    // With no sheet open, the new presenter simply waits for the next StartPurchase.
    if (!open_) return;
    if (presenter_)
        presenter_(*open_);  // the new presenter takes over the sheet that is open
    else
        FailOpenPurchase(PurchaseFailureReason::UserCancelled);  // the sheet went away unanswered
}

void PurchaseService::BuyOpenPurchase() {
    assert(open_ && "BuyOpenPurchase needs an open purchase");
    // Covers builds with NDEBUG, where the assert above is compiled out.
    if (!open_) return;
    const StoreProduct product = std::move(*open_);
    // Emptied before delivery, so the next StartPurchase is not refused as
    // ExistingPurchasePending.
    open_.reset();
    Deliver(product);
}

void PurchaseService::FailOpenPurchase(PurchaseFailureReason reason, std::string message) {
    assert(open_ && "FailOpenPurchase needs an open purchase");
    if (!open_) return;
    const StoreProduct product = std::move(*open_);
    // The slot is freed before the failure is queued, so the listener can start another purchase
    // from its callback.
    open_.reset();
    Fail(product, reason, message);
}

// ---- Control surface ----

void PurchaseService::SetInitialiseFails(InitFailureReason reason, std::string message) {
    // Takes effect at the next Initialise; an answer already queued keeps its outcome.
    initFailure_ = InitFailure{reason, std::move(message)};
}

void PurchaseService::SetNextPurchaseFails(PurchaseFailureReason reason, std::string message) {
    purchaseFailure_ = PurchaseFailure{reason, std::move(message)};
}

void PurchaseService::SetLocalizedPrice(std::string_view productId, float price, std::string currency) {
    // Keyed by id alone, so a price can be set before the product is added, and Configure does not
    // clear it. Setting it again replaces both price and currency.
    localizedPrices_[std::string(productId)] = {price, std::move(currency)};
}

// Gives the reason without its message; empty means that no failure is configured, though
// Initialise still fails when there are no products.
std::optional<InitFailureReason> PurchaseService::InitialiseFailure() const {
    if (!initFailure_) return std::nullopt;
    return initFailure_->reason;
}

std::optional<PurchaseFailureReason> PurchaseService::NextPurchaseFailure() const {
    if (!purchaseFailure_) return std::nullopt;
    return purchaseFailure_->reason;
}
