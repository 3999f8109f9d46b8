// What one booking of saved progress costs the game thread (a coin added), beside a bare write of
// the same bytes to a temporary file renamed over the save, in the same folder and the same run.
#include "engine/services/SettingsStore.h"
#include "foundation/FirstRun.h"
#include "foundation/Readout.h"
#include "foundation/Storage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using readout::Format;

// A save folder holding a played-in store: the first-run keys, three trucks' upgrades and
// achievement rows, the clocks of the lives, the daily reward and the spin.
class SaveFolder {
public:
    SaveFolder() {
        std::string pattern = (fs::temp_directory_path() / "galley-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

engine::SettingsStore& PlayedInStore(const std::string& folder) {
    engine::SettingsStore::resetInstance();
    engine::SettingsStore& store = engine::SettingsStore::getInstance();
    store.setSaveFolder(folder);
    SeedFirstRunIfNeeded();
    for (int truck = 1; truck <= 3; ++truck) {
        store.setIntegerForKey(Format("TRUCK%dKEY", truck), 7 * truck);
        for (int item = 1; item <= 8; ++item) {
            store.setIntegerForKey(Format("Upgrade_T%dApp%d", truck, item), 2);
            store.setIntegerForKey(Format("Upgrade_T%dFood%d", truck, item), 1);
        }
        for (int row = 1; row <= 4; ++row)
            store.setIntegerForKey(Format("T%dTotalAchivement%d", truck, row), 40);
    }
    store.setIntegerForKey("SaveTime", 1700000000);
    store.setBoolForKey("isrunning", true);
    store.setStringForKey("LoginDayTime", "2024-3-05");
    store.setIntegerForKey("SpinDate", 20240305);
    store.setIntegerForKey("SpinTime", 43200);
    store.flush();
    return store;
}

void BM_SaveBooking(benchmark::State& state) {
    SaveFolder folder;
    engine::SettingsStore& store = PlayedInStore(folder.path());
    for (auto _ : state) Storage::AddCoins(1);
    state.counters["bytes"] = static_cast<double>(store.toJson().size());
    engine::SettingsStore::resetInstance();
}
BENCHMARK(BM_SaveBooking)->Unit(benchmark::kMicrosecond);

// The reference: the same bytes written to a temporary file and renamed over the save, nothing
// else.
void BM_SaveBareWriteRename(benchmark::State& state) {
    SaveFolder folder;
    const std::string bytes = PlayedInStore(folder.path()).toJson();
    engine::SettingsStore::resetInstance();
    const std::string path = folder.path() + "/settings.json";
    const std::string temp = path + ".tmp";
    for (auto _ : state) {
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
            state.SkipWithError("write + rename failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveBareWriteRename)->Unit(benchmark::kMicrosecond);

} // namespace
