// QuotaVfs.h -- a full disk for SQLite tests, without mounts or root tricks: an SQLite file system over the
// default one that counts the bytes of every file it opens and refuses, with SQLITE_FULL, a write that would
// take the total past a quota. Registered as the default while it lives, so code under test opens its
// databases through it unchanged. Space comes back as on a disk: a file truncated or deleted frees its bytes.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>

// Sits between SQLite and its default file system and keeps a size per file name, so that a write
// growing the total past a limit fails as on a full disk. Construction makes it SQLite's default;
// each file it opens is a small header followed by the default system's own file object, to which
// calls are forwarded. Write, truncate and delete keep the size table in step. Open databases
// after building it and close them before it is destroyed, because open files point back into it.
// The tables have no lock, so use it from one thread at a time.
class QuotaVfs {
public:
    QuotaVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        // Starts as a copy, so the entries not replaced below remain the default system's
        // functions.
        vfs_ = *real_;
        vfs_.zName = "quota";
        // SQLite allocates this many bytes per file, which must hold the header and the real file
        // object behind it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~QuotaVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering the real system again with the default flag puts it back in first place.
        sqlite3_vfs_register(real_, 1);
    }
    // SQLite keeps the address of vfs_, and pAppData points at this object, so a copy would refer
    // to the wrong owner.
    QuotaVfs(const QuotaVfs&) = delete;
    QuotaVfs& operator=(const QuotaVfs&) = delete;

    // The bytes all files opened through this file system hold now.
    int64_t Used() const {
        // Sums by name, so two connections to one database count it once, and a closed file still
        // counts.
        int64_t total = 0;
        for (const auto& [name, size] : sizes_) total += size;
        return total;
    }
    // Writes that would take Used() past `bytes` fail from now on; the disk is full at Used().
    void SetQuota(int64_t bytes) { quota_ = bytes; }
    void Unlimited() { quota_ = std::numeric_limits<int64_t>::max(); }
    int refusedWrites = 0;

private:
    struct File {
        // Must stay the first member: SQLite passes a sqlite3_file pointer that is cast straight
        // to File.
        sqlite3_file base;
        QuotaVfs* owner;
        std::string* name;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static QuotaVfs& Of(sqlite3_vfs* vfs) { return *static_cast<QuotaVfs*>(vfs->pAppData); }
    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        QuotaVfs& self = Of(vfs);
        File& f = Of(file);
        // Clears the header only. If the real open fails, pMethods stays null, which tells SQLite
        // not to call xClose.
        std::memset(&f, 0, sizeof f);
        const int rc = self.real_->xOpen(self.real_, name, f.real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        f.owner = &self;
        // Held by pointer because SQLite supplies raw memory and runs no constructor. A null name,
        // as SQLite gives for temporary files, becomes an empty string.
        f.name = new std::string(name ? name : "");
        sqlite3_int64 size = 0;
        f.real()->pMethods->xFileSize(f.real(), &size);
        // Content already in the file counts from the start, not just what is written from now on.
        if (!f.name->empty()) self.sizes_[*f.name] = size;
        // One table serves all open files and is filled again on each open.
        self.methods_ = *f.real()->pMethods;
        self.methods_.xClose = &Close;
        self.methods_.xWrite = &Write;
        self.methods_.xTruncate = &Truncate;
        // The forwarders look up the real file's own table at call time, so files whose real
        // methods differ still reach the right ones.
        self.methods_.xRead = [](sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
            return Of(file).real()->pMethods->xRead(Of(file).real(), buf, amount, offset);
        };
        self.methods_.xSync = [](sqlite3_file* file, int flags) {
            return Of(file).real()->pMethods->xSync(Of(file).real(), flags);
        };
        self.methods_.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
            return Of(file).real()->pMethods->xFileSize(Of(file).real(), size);
        };
        self.methods_.xLock = [](sqlite3_file* file, int lock) {
            return Of(file).real()->pMethods->xLock(Of(file).real(), lock);
        };
        self.methods_.xUnlock = [](sqlite3_file* file, int lock) {
            return Of(file).real()->pMethods->xUnlock(Of(file).real(), lock);
        };
        self.methods_.xCheckReservedLock = [](sqlite3_file* file, int* out) {
            return Of(file).real()->pMethods->xCheckReservedLock(Of(file).real(), out);
        };
        self.methods_.xFileControl = [](sqlite3_file* file, int op, void* arg) {
            return Of(file).real()->pMethods->xFileControl(Of(file).real(), op, arg);
        };
        self.methods_.xSectorSize = [](sqlite3_file* file) {
            return Of(file).real()->pMethods->xSectorSize(Of(file).real());
        };
        self.methods_.xDeviceCharacteristics = [](sqlite3_file* file) {
            return Of(file).real()->pMethods->xDeviceCharacteristics(Of(file).real());
        };
        self.methods_.xShmMap = [](sqlite3_file* file, int page, int size, int extend, void volatile** out) {
            return Of(file).real()->pMethods->xShmMap(Of(file).real(), page, size, extend, out);
        };
        self.methods_.xShmLock = [](sqlite3_file* file, int offset, int n, int flags) {
            return Of(file).real()->pMethods->xShmLock(Of(file).real(), offset, n, flags);
        };
        self.methods_.xShmBarrier = [](sqlite3_file* file) {
            Of(file).real()->pMethods->xShmBarrier(Of(file).real());
        };
        self.methods_.xShmUnmap = [](sqlite3_file* file, int deleteFlag) {
            return Of(file).real()->pMethods->xShmUnmap(Of(file).real(), deleteFlag);
        };
        // No memory-mapped reads: every page goes through xRead.
        self.methods_.iVersion = 2;
        // Version 2 keeps the shared-memory calls that WAL needs but stops SQLite from using
        // xFetch, whose copied entry would be handed the header instead of the real file.
        f.base.pMethods = &self.methods_;
        return SQLITE_OK;
    }
    static int Close(sqlite3_file* file) {
        File& f = Of(file);
        const int rc = f.real()->pMethods->xClose(f.real());
        // Frees only the name; the entry in sizes_ stays, as closing a file gives no disk space
        // back.
        delete f.name;
        return rc;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        File& f = Of(file);
        QuotaVfs& self = *f.owner;
        int64_t& size = self.sizes_[*f.name];
        const int64_t end = offset + amount;
        // Only growth is charged. With a quota of 10000, 8192 used and a 4096-byte file, writing
        // 4096 bytes at offset 4096 gives 8192 + 4096 = 12288 and is refused, while rewriting
        // offset 0 passes even on a full disk. Reaching the quota exactly is allowed.
        if (end > size && self.Used() + (end - size) > self.quota_) {
            ++self.refusedWrites;
            return SQLITE_FULL;
        }
        const int rc = f.real()->pMethods->xWrite(f.real(), data, amount, offset);
        // Recorded only after the real write succeeds, so a failed write uses up no quota.
        if (rc == SQLITE_OK && end > size) size = end;
        return rc;
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 to) {
        File& f = Of(file);
        const int rc = f.real()->pMethods->xTruncate(f.real(), to);
        if (rc == SQLITE_OK) {
            int64_t& size = f.owner->sizes_[*f.name];
            // Lowers the count only; truncating to the current size or beyond leaves it alone.
            if (to < size) size = to;
        }
        return rc;
    }
    static int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
        QuotaVfs& self = Of(vfs);
        const int rc = self.real_->xDelete(self.real_, name, syncDir);
        // A delete that fails keeps its bytes counted. Erasing a name that was never opened here
        // does nothing.
        if (rc == SQLITE_OK) self.sizes_.erase(name);
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::map<std::string, int64_t> sizes_;
    int64_t quota_ = std::numeric_limits<int64_t>::max();
};
