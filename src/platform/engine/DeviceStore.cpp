// DeviceStore.cpp -- the device store's in-memory table, its typed reads and writes, and the batch each
// commit hands to its backend (SQLite natively, the browser's storage in the web build).
#include "platform/engine/DeviceStore.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

#include "platform/engine/Log.h"

#ifdef __EMSCRIPTEN__
#include "platform/engine/BrowserStoreBackend.h"
#include "platform/engine/LocalBrowserStorage.h"
#include "platform/engine/MemoryBrowserStorage.h"
#else
#include "platform/engine/SqliteStoreBackend.h"
#endif

namespace fs = std::filesystem;

namespace {

// The backend behind a store path. Natively every path is an SQLite file (":memory:" an in-memory database).
// The web build has no SQLite: a path names an item of the browser's local storage ("browser:<item>" or the
// bare item name), and ":memory:" a storage that lasts as long as the store.
std::unique_ptr<StoreBackend> OpenBackend(const std::string& path) {
#ifdef __EMSCRIPTEN__
    if (path == ":memory:")
        return std::make_unique<BrowserStoreBackend>(std::make_shared<MemoryBrowserStorage>(), "memory");
    std::string_view item = path;
    if (item.starts_with(BrowserStoreBackend::kPathPrefix))
        item.remove_prefix(BrowserStoreBackend::kPathPrefix.size());
    return std::make_unique<BrowserStoreBackend>(std::make_shared<LocalBrowserStorage>(), std::string(item));
#else
    return std::make_unique<SqliteStoreBackend>(path);
#endif
}

const char* TypeName(DeviceStore::Type type) {
    switch (type) {
        case DeviceStore::Type::Int:
            return "Int";
        case DeviceStore::Type::Float:
            return "Float";
        case DeviceStore::Type::Text:
            return "Text";
    }
    return "?";
}

template <class T>
constexpr DeviceStore::Type TypeOf() {
    if constexpr (std::is_same_v<T, int>)
        return DeviceStore::Type::Int;
    else if constexpr (std::is_same_v<T, float>)
        return DeviceStore::Type::Float;
    else
        return DeviceStore::Type::Text;
}

// Alternatives 1..3 of a StoredValue are the types Int, Float, Text (0 is an unreadable row).
template <class Value>
DeviceStore::Type HeldType(const Value& value) {
    return static_cast<DeviceStore::Type>(value.index() - 1);
}

}  // namespace

DeviceStore::DeviceStore(std::string path) : DeviceStore(OpenBackend(path)) {}

DeviceStore::DeviceStore(std::unique_ptr<StoreBackend> backend)
    : path_(backend->Path()), backend_(std::move(backend)) {
    for (StoredRow& row : backend_->Load())
        values_.insert_or_assign(std::move(row.first), std::move(row.second));
}

DeviceStore::~DeviceStore() {
    Commit();
}

template <class T>
T DeviceStore::Get(const std::string& key, const T& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    ReportUnreadable(key, it->second, TypeOf<T>());
    return defaultValue;
}

void DeviceStore::ReportUnreadable(const std::string& key, const Value& held, Type asked) const {
    if (!reported_.insert(key).second) return;
    if (const auto* bad = std::get_if<UnreadableValue>(&held)) {
        Log::Error(fmt::format("DeviceStore: key {:?} in {} is unreadable ({}); returned the default", key,
                               path_, bad->reason));
    } else {
        Log::Error(fmt::format("DeviceStore: key {:?} in {} holds {}, read as {}; returned the default", key,
                               path_, TypeName(HeldType(held)), TypeName(asked)));
    }
}

void DeviceStore::ReportBadValue(const std::string& key, const std::string& line) const {
    if (reported_.insert(key).second) Log::Error(line);
}

int DeviceStore::GetInt(const std::string& key, int defaultValue) const {
    return Get(key, defaultValue);
}
float DeviceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}
std::string DeviceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

// Same type and same value; floats compare by sign too, so writing -0.0 over 0.0 is saved.
bool DeviceStore::SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return *f == g && std::signbit(*f) == std::signbit(g);
    }
    if (const std::string* s = std::get_if<std::string>(&a)) return *s == std::get<std::string>(b);
    return false;  // an unreadable row is always replaced
}

void DeviceStore::Set(const std::string& key, Value value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(value));
    } else {
        if (SameValue(it->second, value)) return;  // a frame that rewrites what it read costs no commit
        it->second = std::move(value);
    }
    reported_.erase(key);
    dirty_.insert(key);
}

void DeviceStore::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void DeviceStore::SetFloat(const std::string& key, float value) {
    if (std::isnan(value)) {
        Log::Error(fmt::format("DeviceStore: SetFloat({:?}) with NaN ignored", key));
        return;
    }
    Set(key, value);
}

void DeviceStore::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool DeviceStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

std::optional<DeviceStore::Type> DeviceStore::TypeHeld(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end() || std::holds_alternative<UnreadableValue>(it->second)) return std::nullopt;
    return HeldType(it->second);
}

std::vector<std::string> DeviceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void DeviceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    reported_.erase(key);
    dirty_.insert(key);
}

void DeviceStore::DeleteAll() {
    values_.clear();
    reported_.clear();
    dirty_.clear();
    deleteAllPending_ = true;
}

bool DeviceStore::Commit() {
    if (!HasPendingChanges() && !fullSyncRequested_) return true;
    StoreBatch batch;
    batch.deleteAll = deleteAllPending_;
    batch.fullSync = fullSyncRequested_;
    batch.upserts.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const auto found = values_.find(key);
        if (found == values_.end()) {
            batch.deletes.push_back(key);
        } else {
            assert(found->second.index() != 0 &&
                   "only Set() marks a key dirty, and it never stores an unreadable row");
            batch.upserts.emplace_back(key, &found->second);
        }
    }
    std::string error;
    const bool ok = backend_->Write(batch, error);
    ReportCommit(ok, error);
    if (!ok) return false;
    dirty_.clear();
    deleteAllPending_ = false;
    fullSyncRequested_ = false;
    return true;
}

// A store that cannot be written (locked, full disk, read-only file) fails every frame: the first failure of
// a run is an error line, its end a warning, and the frames between say nothing.
void DeviceStore::ReportCommit(bool ok, const std::string& error) {
    if (!ok && backend_->ReadOnly()) return;  // said once, when the store opened
    if (!ok) {
        if (failedCommits_++ == 0)
            Log::Error(fmt::format(
                "DeviceStore: commit to {} failed ({}); {} change(s) kept, retrying at each commit", path_,
                error, dirty_.size() + (deleteAllPending_ ? 1 : 0)));
    } else if (failedCommits_ > 0) {
        Log::Warning(fmt::format("DeviceStore: commit to {} succeeded after {} failed attempt(s)", path_,
                                 failedCommits_));
        failedCommits_ = 0;
    }
}

void DeviceStore::RequestFullSync() {
    fullSyncRequested_ = true;
}

bool DeviceStore::HasPendingChanges() const {
    return deleteAllPending_ || !dirty_.empty();
}

const std::string& DeviceStore::Path() const {
    return path_;
}

std::string DeviceStore::DefaultPath() {
#ifdef __EMSCRIPTEN__
    return std::string(BrowserStoreBackend::kPathPrefix) + "hookle.store";
#else
    if (const char* store = std::getenv("HOOKLE_STORE"); store && *store) return store;
    fs::path dir;
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share";
    } else {
        Log::Warning(
            "DeviceStore: neither XDG_DATA_HOME nor HOME is set; keeping the store in the working folder");
        dir = ".";
    }
    dir /= "hookle";
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Log::Error(fmt::format("DeviceStore: cannot create {} ({})", dir.string(), ec.message()));
    return (dir / "store.db").string();
#endif
}
