// AppSettings.cpp -- reading and checking the app's service settings, with safe defaults for anything bad.
#include "platform/AppSettings.h"

#include <functional>

#include <fmt/format.h>

#include "platform/JsonFile.h"
#include "platform/attribution.h"
#include "platform/engine/Log.h"

namespace {
constexpr const char* kDefaultEnvironment = "production";

// Checks the shape only: exactly one '@' with something on both sides and no whitespace. A domain
// without a dot passes.
bool IsAddress(const std::string& s) {
    auto at = s.find('@');
    return at != std::string::npos && at > 0 && at + 1 < s.size() &&
           s.find('@', at + 1) == std::string::npos && s.find_first_of(" \t\r\n") == std::string::npos;
}

// Reverse-domain form: dot-separated parts of letters, digits and underscores.
bool IsPackageIdentifier(const std::string& s) {
    // With leading, trailing and doubled dots refused, no part can be empty, and requiring a dot
    // means at least two parts: "com.app_1" passes, "app" and "com..app" do not.
    if (s.empty() || s.front() == '.' || s.back() == '.' || s.find("..") != std::string::npos ||
        s.find('.') == std::string::npos)
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '.'))
            return false;
    return true;
}

bool IsEnvironment(const std::string& s) {
    return !s.empty() && s.find_first_of(" \t\r\n") == std::string::npos;
}

// Sets `out` from the text member `key` when it is present and passes `valid`; otherwise one warning line.
void ReadText(const Json& doc, std::string_view origin, const char* key,
              const std::function<bool(const std::string&)>& valid, std::string& out) {
    // `out` must already hold its default on entry: both failure branches leave it untouched and
    // name it in the warning as the value in use.
    auto it = doc.find(key);
    if (it == doc.end()) {
        Log::Warning(fmt::format("settings: {}: \"{}\" is missing; using \"{}\"", origin, key, out));
    } else if (!it->is_string() || !valid(it->get<std::string>())) {
        // The type is tested before get, which throws on a non-string. The dump stays on one line,
        // and the replace handler substitutes invalid UTF-8, which the default handler would
        // answer with an exception.
        Log::Warning(fmt::format("settings: {}: \"{}\" is not a valid value ({}); using \"{}\"", origin, key,
                                 it->dump(-1, ' ', false, Json::error_handler_t::replace), out));
    } else {
        out = it->get<std::string>();
    }
}
}  // namespace

// FromJson starts from this state and Load returns it when no document could be read, so a default
// set here serves both paths.
AppSettings::AppSettings() : servicesEnvironment_(kDefaultEnvironment) {}

AppSettings AppSettings::Load(const std::string& path) {
    auto doc = JsonFile::ReadObject(path, "settings",
                                    "using the defaults (no support address, no package "
                                    "identifier, no attribution tokens, environment production)");
    return doc ? FromJson(*doc, path) : AppSettings();
}

AppSettings AppSettings::FromJson(const Json& doc, std::string_view origin) {
    // Each member is judged on its own: a bad support address, for instance, keeps its default
    // while the package identifier, environment and tokens are still read.
    AppSettings s;
    ReadText(doc, origin, "supportAddress", IsAddress, s.supportAddress_);
    ReadText(doc, origin, "packageIdentifier", IsPackageIdentifier, s.packageIdentifier_);
    ReadText(doc, origin, "servicesEnvironment", IsEnvironment, s.servicesEnvironment_);
    s.ReadTokens(doc, origin);
    return s;
}

void AppSettings::ReadTokens(const Json& doc, std::string_view origin) {
    // Returning here leaves the token table empty but keeps the text settings already read;
    // AttributionToken then finds nothing for any product.
    auto it = doc.find("attributionTokens");
    if (it == doc.end() || !it->is_object()) {
        Log::Warning(fmt::format("settings: {}: \"attributionTokens\" is {}; no revenue events will be sent",
                                 origin, it == doc.end() ? "missing" : "not an object"));
        return;
    }
    // A bad entry is skipped alone, so the remaining products keep their tokens.
    for (const auto& [product, token] : it->items()) {
        // The token is a secret: the line names the product, never the value.
        if (!token.is_string() || !AttributionService::IsWellFormedToken(token.get<std::string>())) {
            Log::Warning(
                fmt::format("settings: {}: the attribution token of \"{}\" is not six lowercase letters "
                            "and digits; that product sends no revenue events",
                            origin, product));
            continue;
        }
        tokens_[product] = token.get<std::string>();
    }
}

std::string AppSettings::AttributionToken(std::string_view productId) const {
    auto it = tokens_.find(productId);
    if (it != tokens_.end()) return it->second;
    // Products whose token ReadTokens skipped also end up here. The empty string tells the caller
    // there is no token, and the warning repeats on every such lookup.
    Log::Warning(fmt::format(
        "settings: no attribution token for product \"{}\"; its revenue event is not sent", productId));
    return {};
}
