// PurchaseWords.cpp -- purchase steering, expectations over the call records, and the kill word.
#include "app/PurchaseWords.h"

#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ScenarioRunner.h"
#include "economy/IAPManager.h"
#include "platform/PlatformServices.h"

namespace {

using Args = ScenarioRunner::Args;

// The whole text has to be a number: "4.99" reads as 4.99, while "4.99x" and "" give nullopt. The
// empty test is needed because strtod then stops at the start, which is also the end.
std::optional<double> Number(const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

// Whether `params` hold `path` (dotted) with the value `want`.
bool Holds(const Json& params, const std::string& path, const std::string& want) {
    // Walks one key per dot: "item.price" looks up "item", then "price" inside it. A missing key,
    // or a dot leading into something that is no object, is a plain mismatch.
    const Json* node = &params;
    size_t start = 0;
    while (true) {
        const size_t dot = path.find('.', start);
        const std::string key =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(key)) return false;
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    // The type of the recorded value picks the comparison. The 1e-6 margin lets a 4.99 that passed
    // through a float (off by less than 2.4e-7) still match "4.99".
    if (node->is_number()) {
        auto n = Number(want);
        return n && std::abs(node->get<double>() - *n) < 1e-6;
    }
    if (node->is_boolean()) return want == (node->get<bool>() ? "true" : "false");
    if (node->is_string()) return node->get<std::string>() == want;
    // Whatever is left, such as an array or a null, has to match its dumped text exactly.
    return node->dump() == want;
}

struct CallQuery {
    std::string service, call;
    std::vector<std::pair<std::string, std::string>> wants;
};

// Splits at the first '=', so "k=a=b" asks for "a=b" and "k=" for an empty value. A value with
// spaces needs quotes around the whole word, "k=a b", because Tokenize only sees a quote that
// opens a word.
std::optional<CallQuery> ParseQuery(const Args& a) {
    if (a.size() < 2) return std::nullopt;
    CallQuery q{a[0], a[1], {}};
    for (size_t i = 2; i < a.size(); ++i) {
        const size_t eq = a[i].find('=');
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        q.wants.emplace_back(a[i].substr(0, eq), a[i].substr(eq + 1));
    }
    return q;
}

// Counts the records that meet every want; with no wants each record found counts. `seen` gets
// them all, matching or not, so a failure can show the near misses.
size_t Matches(const CallRecorder& recorder, const CallQuery& q, std::string& seen) {
    size_t count = 0;
    for (const CallRecord& r : recorder.Find(q.service, q.call)) {
        bool all = true;
        for (const auto& [k, v] : q.wants) all = all && Holds(r.params, k, v);
        if (all) ++count;
        seen += "\n  " + r.params.dump();
    }
    return count;
}

}  // namespace

void PurchaseWords::Register(ScenarioRunner& runner) const {
    // Handlers run long after this call, so they capture the services object and not `this`. The
    // PurchaseWords may go first, but the services must outlive the runner's use of these words.
    PlatformServices& services = services_;
    runner.AddWord("iap buy", [](const Args& a, std::string& failure) {
        // The assignment binds tighter than the comma, so this sets `failure` and returns false.
        if (a.size() != 1) return failure = "usage: iap buy PRODUCT", false;
        // Looked up when the word runs, since the manager depends on the scene loaded by then.
        if (!IAPManager::Instance) return failure = "no purchases (IAPManager) in this scene", false;
        IAPManager::Instance->OnPurchaseClicked(a[0]);
        return true;
    });
    runner.AddWord("iap price", [&services](const Args& a, std::string& failure) {
        // The count is tested before a[1] is read, so a short line ends in the usage text.
        auto price = a.size() == 3 ? Number(a[1]) : std::nullopt;
        if (!price) return failure = "usage: iap price PRODUCT PRICE CURRENCY", false;
        services.Purchases().SetLocalizedPrice(a[0], static_cast<float>(*price), a[2]);
        return true;
    });
    runner.AddWord("iap restore", [](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: iap restore", false;
        if (!IAPManager::Instance) return failure = "no purchases (IAPManager) in this scene", false;
        IAPManager::Instance->_RestorePurchase();
        return true;
    });
    runner.AddWord("expect iap pending", [&services](const Args& a, std::string& failure) {
        auto n = a.size() == 1 ? Number(a[0]) : std::nullopt;
        if (!n) return failure = "usage: expect iap pending N", false;
        const size_t held = services.Purchases().PendingTransactions().size();
        if (static_cast<double>(held) == *n) return true;
        return failure = fmt::format("the store holds {} unfinished purchases", held), false;
    });
    runner.AddWord("expect call", [&services](const Args& a, std::string& failure) {
        auto q = ParseQuery(a);
        if (!q) return failure = "usage: expect call SERVICE CALL [KEY=VALUE ...]", false;
        std::string seen;
        if (Matches(services.Recorder(), *q, seen) > 0) return true;
        // "seen: none" tells a call that was never recorded from one recorded with other params.
        return failure = fmt::format("no {} {} with those params; seen:{}", q->service, q->call,
                                     seen.empty() ? " none" : seen),
               false;
    });
    runner.AddWord("expect no call", [&services](const Args& a, std::string& failure) {
        auto q = ParseQuery(a);
        if (!q) return failure = "usage: expect no call SERVICE CALL [KEY=VALUE ...]", false;
        std::string seen;
        if (Matches(services.Recorder(), *q, seen) == 0) return true;
        return failure = fmt::format("found {} {} with those params:{}", q->service, q->call, seen), false;
    });
    // SIGKILL cannot be caught: no destructor runs and no buffer is flushed. The return below it
    // only satisfies the handler's type.
    runner.AddWord("kill", [](const Args& a, std::string& failure) {
        if (!a.empty()) return failure = "usage: kill", false;
        ::kill(::getpid(), SIGKILL);
        return false;
    });
}
