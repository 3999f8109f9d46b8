#include "engine/services/SettingsStore.h"

#include "engine/services/FileIo.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/services/ServiceInstance.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kTag = "settings";

bool exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

} // namespace

SettingsStore& SettingsStore::getInstance() {
    return ServiceInstance<SettingsStore>::get([] {
        auto* store = new SettingsStore();
        store->folder_ = FileUtils::defaultWritablePath();
        if (store->folder_.empty()) Log::warning(kTag, "no home folder: progress is kept in memory only");
        return store;
    });
}

// A fresh store has no save folder until one is set.
void SettingsStore::resetInstance() {
    ServiceInstance<SettingsStore>::reset([] { return new SettingsStore(); });
}

void SettingsStore::setSaveFolder(std::string folder) {
    folder_ = std::move(folder);
    values_.clear();
    loaded_ = false;
    flushBlocked_ = false;
}

std::string SettingsStore::filePath() const {
    if (folder_.empty()) return {};
    return (fs::path(folder_) / kFileName).string();
}

// ---- typed access -------------------------------------------------------------------------------

const SettingValue* SettingsStore::find(std::string_view key) {
    ensureLoaded();
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : &it->second;
}

int SettingsStore::getIntegerForKey(std::string_view key, int defaultValue) {
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* i = std::get_if<int>(v)) return *i;
    if (auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return defaultValue;
}

bool SettingsStore::getBoolForKey(std::string_view key, bool defaultValue) {
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* b = std::get_if<bool>(v)) return *b;
    if (auto* i = std::get_if<int>(v)) return *i != 0;
    return defaultValue;
}

std::string SettingsStore::getStringForKey(std::string_view key, const std::string& defaultValue) {
    const SettingValue* v = find(key);
    if (!v) return defaultValue;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    return defaultValue;
}

void SettingsStore::setIntegerForKey(std::string_view key, int value) {
    ensureLoaded();
    values_.insert_or_assign(std::string(key), SettingValue(value));
}

void SettingsStore::setBoolForKey(std::string_view key, bool value) {
    ensureLoaded();
    values_.insert_or_assign(std::string(key), SettingValue(value));
}

void SettingsStore::setStringForKey(std::string_view key, std::string value) {
    ensureLoaded();
    values_.insert_or_assign(std::string(key), SettingValue(std::move(value)));
}

bool SettingsStore::hasKey(std::string_view key) {
    return find(key) != nullptr;
}

const SettingsMap& SettingsStore::values() {
    ensureLoaded();
    return values_;
}

std::string SettingsStore::toJson() {
    return serialize(values());
}

// ---- file format --------------------------------------------------------------------------------

std::string SettingsStore::serialize(const SettingsMap& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) {
        json entry;
        if (auto* i = std::get_if<int>(&value)) {
            entry = {{"t", "int"}, {"v", *i}};
        } else if (auto* b = std::get_if<bool>(&value)) {
            entry = {{"t", "bool"}, {"v", *b}};
        } else {
            entry = {{"t", "string"}, {"v", std::get<std::string>(value)}};
        }
        entries[key] = std::move(entry);
    }
    json doc = {{"version", kFormatVersion}, {"values", std::move(entries)}};
    // Text that is not UTF-8 is stored with U+FFFD in place of the bad bytes.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<SettingsMap> SettingsStore::parse(std::string_view text) {
    json doc = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) return std::nullopt;
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion)
        return std::nullopt;
    auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) return std::nullopt;

    SettingsMap out;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const json& entry = it.value();
        if (!entry.is_object()) return std::nullopt;
        auto t = entry.find("t");
        auto v = entry.find("v");
        if (t == entry.end() || v == entry.end() || !t->is_string()) return std::nullopt;
        const std::string& type = t->get_ref<const std::string&>();
        if (type == "int") {
            if (!v->is_number_integer()) return std::nullopt;
            if (v->is_number_unsigned()) {
                auto u = v->get<std::uint64_t>();
                if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
                out.emplace(it.key(), SettingValue(static_cast<int>(u)));
            } else {
                auto i = v->get<std::int64_t>();
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    return std::nullopt;
                out.emplace(it.key(), SettingValue(static_cast<int>(i)));
            }
        } else if (type == "bool") {
            if (!v->is_boolean()) return std::nullopt;
            out.emplace(it.key(), SettingValue(v->get<bool>()));
        } else if (type == "string") {
            if (!v->is_string()) return std::nullopt;
            out.emplace(it.key(), SettingValue(v->get<std::string>()));
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// ---- loading and flushing -----------------------------------------------------------------------

void SettingsStore::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    load();
}

void SettingsStore::load() {
    values_.clear();
    if (folder_.empty()) return;
    const std::string path = filePath();

    // A temporary file left by a flush that never reached its rename holds nothing we trust.
    const std::string temp = fileio::tempPathFor(path);
    if (exists(temp)) {
        std::error_code ec;
        fs::remove(temp, ec);
        Log::info(kTag, "removed unfinished save " + temp);
    }

    if (!exists(path)) return; // first run
    std::string text;
    if (!fileio::readFile(path, text)) {
        keepCorruptFileAside(path, std::string("unreadable (") + std::strerror(errno) + ")");
        return;
    }
    std::optional<SettingsMap> parsed = parse(text);
    if (!parsed) {
        keepCorruptFileAside(path, text.empty() ? "empty" : "malformed or truncated");
        return;
    }
    values_ = std::move(*parsed);
}

void SettingsStore::keepCorruptFileAside(const std::string& path, std::string_view why) {
    for (int n = 1; n < 100000; ++n) {
        std::string aside = path + ".corrupt-" + std::to_string(n);
        if (exists(aside)) continue;
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (!ec) {
            Log::warning(kTag, "save file " + path + " is " + std::string(why) + "; kept as " + aside +
                                   ", starting from defaults");
            return;
        }
        break;
    }
    flushBlocked_ = true;
    Log::error(kTag, "save file " + path + " is " + std::string(why) +
                         " and could not be moved aside; starting from defaults without saving");
}

bool SettingsStore::flush() {
    ensureLoaded();
    if (folder_.empty()) return true;
    if (flushBlocked_) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string error;
    if (!fileio::writeAtomically(filePath(), serialize(values_), error, stopAfterTemp_)) {
        if (!stopAfterTemp_) Log::error(kTag, "flush failed: " + error);
        return false;
    }
    return true;
}

} // namespace engine
