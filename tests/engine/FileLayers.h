#pragma once

// File layers that tests put under the settings store: one that dies at a chosen operation (a
// process kill, or a disk that stops taking writes) and one that keeps a device's view of the
// files and can lose power (every write not yet synced is gone).

#include "engine/services/FileIo.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The real file system, until the operation numbered `killAt` (0 is the first write, rename,
// removal, folder creation or sync): that one and every later one fail without touching
// anything, as if the process had been killed right before it. Reads keep working.
class KillingFileLayer : public engine::fileio::FileLayer {
public:
    explicit KillingFileLayer(std::size_t killAt) : killAt_(killAt) {}

    bool killed() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return ops_ > killAt_;
    }
    // Lets every later operation through again (a disk that takes writes again).
    void heal() {
        std::lock_guard<std::mutex> lock(mutex_);
        killAt_ = static_cast<std::size_t>(-1);
    }
    // The changing operations asked for so far (those after the kill included).
    std::size_t operations() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return ops_;
    }

    bool exists(const std::string& path) override { return real_->exists(path); }
    bool read(const std::string& path, std::string& out, std::string& error) override {
        return real_->read(path, out, error);
    }
    bool write(const std::string& path, std::string_view data, std::string& error) override {
        return alive(error) && real_->write(path, data, error);
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        return alive(error) && real_->rename(from, to, error);
    }
    bool remove(const std::string& path, std::string& error) override {
        return alive(error) && real_->remove(path, error);
    }
    bool makeFolder(const std::string& path, std::string& error) override {
        return alive(error) && real_->makeFolder(path, error);
    }
    bool syncFile(const std::string& path, std::string& error) override {
        return alive(error) && real_->syncFile(path, error);
    }
    bool syncFolder(const std::string& path, std::string& error) override {
        return alive(error) && real_->syncFolder(path, error);
    }

private:
    bool alive(std::string& error) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (ops_++ < killAt_) return true;
        error = "killed";
        return false;
    }

    std::shared_ptr<engine::fileio::FileLayer> real_ = engine::fileio::systemFileLayer();
    std::size_t killAt_;
    mutable std::mutex mutex_;
    std::size_t ops_ = 0;
};

// Files kept in memory the way a device sees them. A file's content reaches the device only
// when it is synced; a folder's entries (creations, renames, removals) only when the folder is
// synced, or at once with `entriesReachTheDeviceEarly` (a file system whose journal commits a
// rename before the renamed file's data, the worst order there is). Before every changing
// operation the layer notes what a power loss at that moment would leave; afterPowerLoss(i)
// is a new layer holding exactly that.
class PowerLossFileLayer : public engine::fileio::FileLayer {
public:
    explicit PowerLossFileLayer(bool entriesReachTheDeviceEarly = false)
        : early_(entriesReachTheDeviceEarly) {}

    // What survives a power loss before the operation numbered `i` (one past the last: now).
    std::unique_ptr<PowerLossFileLayer> afterPowerLoss(std::size_t i) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto layer = std::make_unique<PowerLossFileLayer>(early_);
        layer->seed(i < cuts_.size() ? cuts_[i] : survivor());
        return layer;
    }
    std::size_t operations() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return cuts_.size();
    }
    // The content a reader sees now (for checks); "" when missing.
    std::string content(const std::string& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(path);
        return it == live_.end() ? std::string() : it->second->data;
    }

    bool exists(const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (live_.count(path) > 0 || folders_.count(path) > 0) return true;
        // A folder that holds files exists, made here or not.
        for (const auto& [file, content] : live_)
            if (engine::fileio::folderOf(file) == path) return true;
        return false;
    }
    bool read(const std::string& path, std::string& out, std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = live_.find(path);
        if (it == live_.end()) {
            error = "no such file " + path;
            return false;
        }
        out = it->second->data;
        return true;
    }
    bool write(const std::string& path, std::string_view data, std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        std::shared_ptr<File>& file = live_[path];
        if (!file) {
            file = std::make_shared<File>();
            if (early_) durable_[path] = file;
        }
        file->data.assign(data); // truncated and written, not synced
        return true;
    }
    bool rename(const std::string& from, const std::string& to, std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        auto it = live_.find(from);
        if (it == live_.end()) {
            error = "no such file " + from;
            return false;
        }
        live_[to] = it->second;
        live_.erase(it);
        if (early_) durable_ = live_;
        return true;
    }
    bool remove(const std::string& path, std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        live_.erase(path);
        if (early_) durable_ = live_;
        return true;
    }
    bool makeFolder(const std::string& path, std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        folders_.insert(path);
        return true;
    }
    bool syncFile(const std::string& path, std::string& error) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        auto it = live_.find(path);
        if (it == live_.end()) {
            error = "no such file " + path;
            return false;
        }
        it->second->synced = it->second->data;
        return true;
    }
    bool syncFolder(const std::string&, std::string&) override {
        std::lock_guard<std::mutex> lock(mutex_);
        cut();
        durable_ = live_;
        return true;
    }
    std::vector<std::string> list(const std::string& folder) override {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> names;
        for (const auto& [path, file] : live_)
            if (engine::fileio::folderOf(path) == folder) names.push_back(engine::fileio::nameOf(path));
        return names;
    }

private:
    struct File {
        std::string data;   // what readers see
        std::string synced; // what the device holds ("" until the first sync)
    };
    using Entries = std::map<std::string, std::shared_ptr<File>>;
    using Snapshot = std::map<std::string, std::string>;

    // The device's entries, each with the content it synced.
    Snapshot survivor() const {
        Snapshot out;
        for (const auto& [path, file] : durable_) out[path] = file->synced;
        return out;
    }
    void cut() { cuts_.push_back(survivor()); }
    void seed(const Snapshot& files) {
        for (const auto& [path, content] : files) {
            auto file = std::make_shared<File>();
            file->data = file->synced = content;
            live_[path] = file;
        }
        durable_ = live_;
    }

    bool early_;
    mutable std::mutex mutex_;
    Entries live_, durable_;
    std::set<std::string> folders_;
    std::vector<Snapshot> cuts_;
};
