#pragma once

// A settings store on a temporary save folder of its own for each test; restart() is a new
// process on the same folder.

#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        restart();
    }
    void TearDown() override { engine::SettingsStore::resetInstance(); }

    // A new process: nothing in memory, the same save folder.
    virtual engine::SettingsStore& restart() {
        engine::SettingsStore::resetInstance();
        store().setSaveFolder(folder.str());
        return store();
    }
    static engine::SettingsStore& store() { return engine::SettingsStore::getInstance(); }
    std::string settingsPath() const { return folder.file(engine::SettingsStore::kFileName); }

    // The store's log lines of one level.
    static std::vector<std::string> settingsMessages(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& e : engine::Log::entries())
            if (e.tag == "settings" && e.level == level) out.push_back(e.message);
        return out;
    }
    static std::size_t settingsLines(engine::LogLevel level) { return settingsMessages(level).size(); }

    TempFolder folder;
};
