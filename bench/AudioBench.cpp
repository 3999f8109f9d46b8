// Headless audio over a long session: ten hours of virtual play at the rate of a busy kitchen.
#include "engine/services/AudioEngine.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>

using engine::AudioEngine;

namespace {

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Six effects a second (taps, serves, coins), the music started again every ten minutes, a pause
// and resume every five, an effect stopped early now and then, and the sounds read every minute
// as a script's `dump sounds` would.
void PlaySession(double seconds, std::size_t& cursor) {
    AudioEngine& audio = AudioEngine::getInstance();
    static const std::string effects[] = {"ServePick.mp3",   "CoinCollect.mp3",   "SoundBtnEffect.mp3",
                                          "T2_wrongtap.mp3", "CustomerHappy.mp3", "PopupOpen.mp3"};
    int music = 0;
    const long steps = static_cast<long>(seconds * 6);
    for (long i = 0; i < steps; ++i) {
        if (i % (6 * 600) == 0) {
            if (music) audio.stop(music);
            music = audio.play("BGMUSIC.mp3", true, 1.0f);
        }
        if (i % (6 * 300) == 100) {
            audio.pauseAll();
            audio.resumeAll();
        }
        const int id = audio.play(effects[i % 6], false, 1.0f);
        if (i % 50 == 0) audio.stop(id);
        if (i % (6 * 60) == 0) benchmark::DoNotOptimize(audio.callsSince(cursor));
    }
}

void BM_AudioTenHourSession(benchmark::State& state) {
    double grown = 0;
    for (auto _ : state) {
        AudioEngine::resetInstance();
        std::size_t cursor = 0;
        PlaySession(600.0, cursor); // the first ten minutes fill the kept tracks and calls
        const std::size_t before = HeapInUse();
        PlaySession(10 * 3600.0, cursor);
        grown = static_cast<double>(HeapInUse()) - static_cast<double>(before);
    }
    state.counters["grown_kB"] = grown / 1024.0;
    state.counters["tracks"] = static_cast<double>(AudioEngine::getInstance().tracks().size());
    state.counters["calls_kept"] = static_cast<double>(AudioEngine::getInstance().calls().size());
    AudioEngine::resetInstance();
}
BENCHMARK(BM_AudioTenHourSession)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
