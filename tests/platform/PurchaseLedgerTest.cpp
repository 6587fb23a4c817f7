// PurchaseLedgerTest.cpp -- the local store's ledger in its file: an unfinished purchase is delivered again
// by a store started later on the same file, a finished one is not, owned non-consumables come back on a
// restore, transaction numbers go on across runs, and a file that is not a ledger is set aside.
#include "platform/PurchaseLedger.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/TempFolder.h"
#include "platform/engine/Log.h"

namespace {

// One run of the store on `path`, with a listener that answers every delivery with `result`.
struct StoreRun {
    explicit StoreRun(const std::string& path, ProcessingResult answer = ProcessingResult::Complete)
        : result(answer) {
        store.SetLedgerFile(path);
        store.Configure();
        store.AddProduct("hookle_1kgold", ProductType::Consumable);
        store.AddProduct("hookle_noadsnew", ProductType::NonConsumable);
        PurchaseListener l;
        l.processPurchase = [this](const DeliveredPurchase& p) {
            delivered.push_back(p.transactionId + " " + p.product.id);
            return result;
        };
        store.Initialise(std::move(l));
        queue.Drain();  // initialised, and what the ledger owes is on its way
        queue.Drain();
    }
    void Buy(const char* id) {
        store.StartPurchase(id);
        queue.Drain();
    }

    MainThreadQueue queue;
    CallRecorder recorder;
    PurchaseService store{queue, recorder};
    ProcessingResult result;
    std::vector<std::string> delivered;
};

}  // namespace

TEST(PurchaseLedger, AnUnfinishedPurchaseIsDeliveredAgainInTheNextRunUntilConfirmed) {
    TempFolder dir;
    const std::string path = dir.File("store.purchases.json");
    {
        StoreRun first(path, ProcessingResult::Pending);
        first.Buy("hookle_1kgold");
        EXPECT_EQ(first.delivered, std::vector<std::string>{"local-000001 hookle_1kgold"});
    }  // the game dies without confirming
    {
        StoreRun second(path, ProcessingResult::Pending);
        EXPECT_EQ(second.delivered, std::vector<std::string>{"local-000001 hookle_1kgold"});
        second.store.ConfirmPendingPurchase("local-000001");
        second.Buy("hookle_1kgold");
        second.store.ConfirmPendingPurchase("local-000002");
    }
    StoreRun third(path);
    EXPECT_TRUE(third.delivered.empty());
    third.Buy("hookle_1kgold");
    EXPECT_EQ(third.delivered, std::vector<std::string>{"local-000003 hookle_1kgold"});
}

TEST(PurchaseLedger, OwnedNonConsumablesComeBackOnARestoreOnly) {
    TempFolder dir;
    const std::string path = dir.File("store.purchases.json");
    {
        StoreRun first(path);
        first.Buy("hookle_noadsnew");
        first.Buy("hookle_1kgold");
    }
    StoreRun second(path);
    EXPECT_TRUE(second.delivered.empty());
    EXPECT_EQ(second.store.OwnedProducts(), std::vector<std::string>{"hookle_noadsnew"});
    second.store.RestorePurchases();
    second.queue.Drain();
    EXPECT_EQ(second.delivered, std::vector<std::string>{"local-000001 hookle_noadsnew"});
    EXPECT_EQ(second.store.OwnedProducts(), std::vector<std::string>{"hookle_noadsnew"});
}

TEST(PurchaseLedger, AFileThatIsNotALedgerIsSetAsideAndTheStoreStartsEmpty) {
    for (const char* text :
         {"not json", "[]", R"({"version":1,"lastTransaction":3,"purchases":[{"x":1}]})"}) {
        SCOPED_TRACE(text);
        TempFolder dir;
        const std::string path = dir.Write("store.purchases.json", text);
        LogCapture log;
        StoreRun run(path);
        EXPECT_EQ(log.Count("is not a readable purchase ledger"), 1u);
        EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
        EXPECT_TRUE(run.delivered.empty());
        run.Buy("hookle_1kgold");
        EXPECT_EQ(run.delivered, std::vector<std::string>{"local-000001 hookle_1kgold"});
    }
}

TEST(PurchaseLedger, TheFileHoldsNoReceipt) {
    TempFolder dir;
    const std::string path = dir.File("store.purchases.json");
    StoreRun run(path, ProcessingResult::Pending);
    run.Buy("hookle_1kgold");
    const std::string text = TempFolder::Text(path);
    EXPECT_NE(text.find("local-000001"), std::string::npos);
    EXPECT_EQ(text.find("TransactionID"), std::string::npos);
    EXPECT_EQ(text.find("receipt"), std::string::npos);
}
