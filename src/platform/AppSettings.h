// AppSettings.h -- the app's service settings from assets/settings.json: the support address, the package
// identifier, one attribution token per store product, and the services environment.
// The file is outside input: a missing or malformed file logs one error line and every value keeps its safe
// default (no address, no identifier, no tokens, environment "production"); a bad single value logs one
// warning and keeps its default.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/CallRecorder.h"

class AppSettings {
public:
    using Tokens = std::map<std::string, std::string, std::less<>>;

    // The safe defaults.
    AppSettings();
    // Reads `path`; see above for what a bad file gives.
    static AppSettings Load(const std::string& path);
    // Reads an already parsed object; `origin` names it in warning lines.
    static AppSettings FromJson(const Json& doc, std::string_view origin);

    // Where the mail link goes ("" when unset).
    const std::string& SupportAddress() const { return supportAddress_; }
    // The store identifier of the app ("" when unset); the store page link and purchase verification use it.
    const std::string& PackageIdentifier() const { return packageIdentifier_; }
    // The environment the services platform initialises with.
    const std::string& ServicesEnvironment() const { return servicesEnvironment_; }
    // The attribution token of `productId`; "" with one warning line when the settings have none, in which
    // case the caller sends no revenue event.
    std::string AttributionToken(std::string_view productId) const;
    const Tokens& AttributionTokens() const { return tokens_; }

private:
    void ReadTokens(const Json& doc, std::string_view origin);

    std::string supportAddress_;
    std::string packageIdentifier_;
    std::string servicesEnvironment_;
    Tokens tokens_;
};
