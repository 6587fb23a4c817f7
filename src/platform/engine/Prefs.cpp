/*
 * Static calls that look up the current engine's store each time, so no store pointer outlives its
 * engine here. Reads fall back quietly to the caller's default, while writes and deletions go
 * through storeForWrite, which logs the ones it drops.
 */
#include "platform/engine/Prefs.h"

#include "platform/engine/DeviceStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {
DeviceStore* store() {
    return Engine::current ? &Engine::current->store() : nullptr;
}
// The key serves only the error text; a null result tells the caller to skip the write.
DeviceStore* storeForWrite(const std::string& key) {
    DeviceStore* s = store();
    if (!s) Log::Error("Prefs: no engine running, write to '" + key + "' dropped");
    return s;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int d) {
    return store() ? store()->GetInt(key, d) : d;
}
float Prefs::GetFloat(const std::string& key, float d) {
    return store() ? store()->GetFloat(key, d) : d;
}
std::string Prefs::GetString(const std::string& key, const std::string& d) {
    return store() ? store()->GetString(key, d) : d;
}
void Prefs::SetInt(const std::string& key, int v) {
    if (auto* s = storeForWrite(key)) s->SetInt(key, v);
}
void Prefs::SetFloat(const std::string& key, float v) {
    if (auto* s = storeForWrite(key)) s->SetFloat(key, v);
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    if (auto* s = storeForWrite(key)) s->SetString(key, v);
}
bool Prefs::HasKey(const std::string& key) {
    // Without an engine the answer is false, the same as for an absent key.
    return store() && store()->HasKey(key);
}
void Prefs::ReportBadValue(const std::string& key, const std::string& line) {
    if (auto* s = store()) s->ReportBadValue(key, line);
}
void Prefs::DeleteKey(const std::string& key) {
    if (auto* s = storeForWrite(key)) s->DeleteKey(key);
}
void Prefs::DeleteAll() {
    // The "*" only fills the key's place in the error line; the store never receives it.
    if (auto* s = storeForWrite("*")) s->DeleteAll();
}
void Prefs::RequestFullSync() {
    // Uses store(), so without an engine the request lapses with no error line.
    if (auto* s = store()) s->RequestFullSync();
}
