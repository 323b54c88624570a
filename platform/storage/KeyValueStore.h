// The save store the game reads and writes its progress through: named ints, floats and strings, each
// read with a default for when the key is absent.
//
// Reads and writes work on an in-memory image, so they are cheap and a read sees every earlier write,
// committed or not. The engine calls Commit() once at the end of every frame; it makes that frame's
// writes durable together, or none of them, and does nothing when the frame wrote nothing.
//
// Ints are kept as 64 bits (the file's width); GetInt saturates a stored value beyond int to INT_MIN or
// INT_MAX rather than wrapping it, so the caller's own range check sees the value's side.
//
// A key holds one value of one type. Reading it as another type gives the default, exactly as if it were
// absent (GetInt on a key holding 2.5f gives the default, not 2); HasKey still reports it, and a Set of
// another type replaces it. Nothing converts silently, so a key written with the wrong setter shows up as
// a default rather than a plausible-looking number.
//
// Backends (one file each) load their whole store into the image at open and implement Persist(): the
// SQLite file on the desktop, memory for tests. A browser backend plugs in the same way. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/storage/StoreOutbox.h"
#include "platform/storage/StoreTable.h"

namespace loom {

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // A counter (an amount, a number of runs, a total of seconds): never below 0, so a stored negative
    // or non-finite value reads as the nearest usable one and nothing is built on it. Absent reads 0.
    int GetCount(std::string_view key) const;
    float GetCountFloat(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);  // deleting an absent key does nothing
    void DeleteAll();

    // Makes every write since the last commit durable as one unit. When the backend cannot write, the
    // writes stay pending (and readable) and the next commit tries again.
    void Commit();
    void Flush() { Commit(); }
    // Changes that no commit has made durable yet (0 once every write is saved). What is still pending
    // when the program ends is lost; the program says so.
    std::size_t UnsavedChangeCount() const { return table_.ChangeCount(); }

    // False for a store that keeps nothing beyond this process, now and for good (memory only: no file to
    // keep progress in, or a file that is not ours). Its commits never reach a file, so what is waiting
    // for a collector cannot wait for one either.
    virtual bool KeepsAcrossRestarts() const { return true; }

    // Events waiting for a collector, committed with the entries (StoreOutbox).
    StoreOutbox& outbox() { return outbox_; }
    const StoreOutbox& outbox() const { return outbox_; }

    // The store the game uses. Until the application sets one, a process-wide memory store stands in,
    // so game code run without an application (tests, tools) still works.
    static KeyValueStore& Main();
    // Not owned; the caller keeps it alive while it is set. nullptr goes back to the memory stand-in.
    static void SetMain(KeyValueStore* store);

protected:
    KeyValueStore() = default;

    // Writes pending.ErasedAll() and then every change of pending durably, with the outbox's changes
    // (PendingOutbox()), all or nothing. Returns false if nothing was written, so the changes stay
    // pending for the next commit.
    virtual bool Persist(const StoreTable& pending) = 0;

    // For backends: fill at open with Load(), Reset() when an open fails.
    StoreTable& Table() { return table_; }
    StoreOutbox& PendingOutbox() { return outbox_; }

private:
    StoreTable table_;
    StoreOutbox outbox_;
};

}  // namespace loom
