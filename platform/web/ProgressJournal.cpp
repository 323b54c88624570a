// The progress journal's text: written from the store's table and outbox, read back into the store.
#include "platform/web/ProgressJournal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreTable.h"

namespace loom::web {

// An exact match by linear search over the configured keys. Touches uses it to decide whether a
// commit needs a new journal, and Apply uses it to drop entries for keys outside the list.
bool ProgressJournal::Journaled(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// With no keys named this is false even for an erase of the whole store. Otherwise an erase counts
// at once, and the walk over single changes stops at the first journaled key, which ForEachChange
// reports as false; hence the negation.
bool ProgressJournal::Touches(const StoreTable& pending) const {
    if (keys_.empty()) return false;
    if (pending.ErasedAll()) return true;
    return !pending.ForEachChange([&](std::string_view key, const StoredValue*) { return !Journaled(key); });
}

std::string ProgressJournal::Write(const StoreTable& table, const StoreOutbox::Rows& outbox,
                                  const std::vector<std::int64_t>& rows) const {
    nlohmann::json entries = nlohmann::json::object();
    for (const std::string& key : keys_) {
        const StoredValue* v = table.Find(key);
        // An absent key is written as null, not left out, so that Apply deletes it from an older
        // copy of the store instead of letting its old value survive.
        if (!v) entries[key] = nullptr;
        else if (v->type == StoredType::Int) entries[key] = {{"int", v->intValue}};
        else if (v->type == StoredType::Float) entries[key] = {{"float", v->floatValue}};
        else entries[key] = {{"string", v->stringValue}};
    }
    nlohmann::json kept = nlohmann::json::array();
    // Past the cap the front of the list is dropped. The caller lists rows of earlier commits
    // first and the pending ones last, so the newest stay: with three rows too many, the loop
    // starts at index 3.
    const std::size_t first = rows.size() > kMostRows ? rows.size() - kMostRows : 0;
    for (std::size_t i = first; i < rows.size(); ++i)
        if (const auto it = outbox.find(rows[i]); it != outbox.end())
            kept.push_back({it->first, it->second.service, it->second.body});
    nlohmann::json out = {{"entries", std::move(entries)}};
    if (!kept.empty()) out["outbox"] = std::move(kept);
    return out.dump();
}

namespace {
// One journaled value into the store; false when it is not one the store can hold.
bool Take(KeyValueStore& store, const std::string& key, const nlohmann::json& v) {
    if (v.is_null()) {
        store.DeleteKey(key);
        return true;
    }
    if (!v.is_object() || v.size() != 1) return false;
    // The value is read at 64 bits and compared before narrowing: 2147483648 is one past the
    // largest 32-bit int, so it is refused, not wrapped to a negative number.
    if (const auto i = v.find("int"); i != v.end()) {
        if (!i->is_number_integer()) return false;
        const auto n = i->get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        store.SetInt(key, static_cast<int>(n));
        return true;
    }
    if (const auto f = v.find("float"); f != v.end()) {
        if (!f->is_number()) return false;
        const double d = f->get<double>();
        // A finite double can still be too large for a float: 1e39 is refused here, before the
        // cast.
        if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
        store.SetFloat(key, static_cast<float>(d));
        return true;
    }
    if (const auto s = v.find("string"); s != v.end() && s->is_string()) {
        store.SetString(key, s->get<std::string>());
        return true;
    }
    return false;
}
}  // namespace

namespace {
// The largest row number taken back: numbers count events one by one and stay far below it, and numbers
// that follow it still fit.
constexpr std::int64_t kHighestRow = std::int64_t{1} << 53;

bool PlainName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; });
}

// One journaled outbox row back into the store; false when it is not one a collector could take.
bool TakeRow(StoreOutbox& outbox, const nlohmann::json& row, std::size_t& restored) {
    if (!row.is_array() || row.size() != 3 || !row[0].is_number_integer() || !row[1].is_string() || !row[2].is_string())
        return false;
    const auto sequence = row[0].get<std::int64_t>();
    const auto& service = row[1].get_ref<const std::string&>();
    const auto& body = row[2].get_ref<const std::string&>();
    if (sequence < 1 || sequence > kHighestRow || !PlainName(service) || body.size() > ProgressJournal::kLongestEvent)
        return false;
    // The body travels as a string holding JSON, so it is parsed on its own. Testing with accept
    // first matters because this form of parse throws on malformed text.
    if (!nlohmann::json::accept(body) || !nlohmann::json::parse(body).is_object()) return false;
    if (outbox.rows().contains(sequence)) return true;  // the copy has it already
    restored += outbox.Restore(sequence, service, body) ? 1 : 0;
    return true;
}
}  // namespace

// Takes what it can: a bad entry or row is skipped and the rest still applied, so false does not
// mean the store is unchanged. When the text is no JSON object, nothing is applied and `restored`
// is left unset, so the caller must initialise it.
bool ProgressJournal::Apply(std::string_view text, KeyValueStore& store, std::string& why, std::size_t* restored) const {
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        why = "not a journal";
        return false;
    }
    bool whole = true;
    const auto fault = [&](std::string what) {
        // Only the first fault is reported; later ones would overwrite it.
        if (whole) why = std::move(what);
        whole = false;
    };
    // Without an "entries" member the whole object is read as the key map. In that form "outbox"
    // is just another key, which is why the event list below also requires "entries".
    const nlohmann::json& entries = in.contains("entries") ? in["entries"] : in;
    if (!entries.is_object()) fault("/entries: expected an object of keys");
    else
        for (const auto& [key, value] : entries.items()) {
            if (!Journaled(key)) continue;
            if (!Take(store, key, value)) fault("/entries/" + key + ": expected null or one int, float or string");
        }
    std::size_t taken = 0;
    if (const auto rows = in.find("outbox"); rows != in.end() && in.contains("entries")) {
        if (!rows->is_array()) fault("/outbox: expected a list of events");
        else
            for (std::size_t i = 0; i < rows->size(); ++i) {
                // Rows before the cap have already been taken and stay in the outbox.
                if (i >= kMostRows) {
                    fault("/outbox: more than " + std::to_string(kMostRows) + " events");
                    break;
                }
                if (!TakeRow(store.outbox(), (*rows)[i], taken))
                    fault("/outbox/" + std::to_string(i) + ": expected [a number from 1, a service name, one event as JSON]");
            }
    }
    if (restored) *restored = taken;
    return whole;
}

}  // namespace loom::web
