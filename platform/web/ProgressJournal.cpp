// The progress journal's text: written from the store's table, read back into the store.
#include "platform/web/ProgressJournal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreTable.h"

namespace loom::web {

bool ProgressJournal::Journaled(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool ProgressJournal::Touches(const StoreTable& pending) const {
    if (keys_.empty()) return false;
    if (pending.ErasedAll()) return true;
    return !pending.ForEachChange([&](std::string_view key, const StoredValue*) { return !Journaled(key); });
}

std::string ProgressJournal::Write(const StoreTable& table) const {
    nlohmann::json out = nlohmann::json::object();
    for (const std::string& key : keys_) {
        const StoredValue* v = table.Find(key);
        if (!v) out[key] = nullptr;
        else if (v->type == StoredType::Int) out[key] = {{"int", v->intValue}};
        else if (v->type == StoredType::Float) out[key] = {{"float", v->floatValue}};
        else out[key] = {{"string", v->stringValue}};
    }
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

bool ProgressJournal::Apply(std::string_view text, KeyValueStore& store, std::string& why) const {
    const nlohmann::json in = nlohmann::json::parse(text, nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        why = "not a journal";
        return false;
    }
    bool whole = true;
    for (const auto& [key, value] : in.items()) {
        if (!Journaled(key)) continue;
        if (!Take(store, key, value)) {
            if (whole) why = "/" + key + ": expected null or one int, float or string";
            whole = false;
        }
    }
    return whole;
}

}  // namespace loom::web
