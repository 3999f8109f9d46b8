#pragma once

#include "engine/services/Log.h"
#include "engine/services/SettingsStore.h"
#include "foundation/GameState.h"
#include "tests/engine/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A settings store saved in a fresh temporary folder, and the game state as at process start.
class SavedProgressTest : public ::testing::Test {
protected:
    // Also used to start over within one test: the save folder is emptied.
    void SetUp() override {
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            std::filesystem::remove_all(entry.path());
        engine::SettingsStore::resetInstance();
        engine::Log::clear();
        ResetGameState();
        Store().setSaveFolder(folder_.str());
    }
    void TearDown() override {
        engine::SettingsStore::resetInstance();
        ResetGameState();
    }

    static engine::SettingsStore& Store() { return engine::SettingsStore::getInstance(); }

    // What the next start would see: memory dropped, the save file read again.
    void Restart() { Store().setSaveFolder(folder_.str()); }
    std::string SavedFile() const { return readText(folder_.file(engine::SettingsStore::kFileName)); }

    TempFolder folder_;
};
