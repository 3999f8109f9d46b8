// What reading the shipped asset catalogue costs a start: the text parsed into entries (the looks
// left for later), and the looks read the first time one is asked for. Each round parses anew: a
// text the catalogue has seen is taken from its cache, so the rounds cycle through more variants
// (trailing spaces) than it keeps.
#include "engine/assets/AssetCatalogue.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::AssetCatalogue;

std::vector<std::string> variants() {
    std::ifstream file(AssetCatalogue::instance().cataloguePath(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    for (int i = 1; i <= 6; ++i) out.push_back(text + std::string(static_cast<std::size_t>(i), ' '));
    return out;
}

void BM_CatalogueParse(benchmark::State& state) {
    const std::vector<std::string> texts = variants();
    std::size_t i = 0;
    for (auto _ : state) {
        AssetCatalogue::reset();
        benchmark::DoNotOptimize(AssetCatalogue::instance().loadFromString(texts[i++ % texts.size()]));
    }
    AssetCatalogue::reset();
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMicrosecond);

void BM_CatalogueParseAndFirstLook(benchmark::State& state) {
    const std::vector<std::string> texts = variants();
    std::size_t i = 0;
    for (auto _ : state) {
        AssetCatalogue::reset();
        AssetCatalogue& catalogue = AssetCatalogue::instance();
        benchmark::DoNotOptimize(catalogue.loadFromString(texts[i++ % texts.size()]));
        benchmark::DoNotOptimize(catalogue.look("CMN_Claim_Btn1.png"));
    }
    AssetCatalogue::reset();
}
BENCHMARK(BM_CatalogueParseAndFirstLook)->Unit(benchmark::kMicrosecond);

} // namespace
