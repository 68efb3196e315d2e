// Main-thread cost of the promo feeds: parsing a downloaded list, and turning a cached icon into
// a sprite (what a fill does for the pick, or for every entry of the more-apps page).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include "game/crosspromo/CrossPromoDescriptor.h"
#include "game/crosspromo/CrossPromoFiles.h"
#include "platform/core/Log.h"
#include "platform/media/Sprite.h"

namespace {

std::string Descriptor(int apps) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < apps; ++i) {
        list.push_back({{"AppTitle", "Promoted app number " + std::to_string(i)},
                        {"IconUrl", "https://cdn.example.com/icons/app" + std::to_string(i) + ".png"},
                        {"Id", "com.lumen42.app" + std::to_string(i)}});
    }
    return nlohmann::json{{"Version", 12}, {"AppsList-Android", list}}.dump();
}

void BM_ParseDescriptor(benchmark::State& state) {
    const std::string text = Descriptor(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(rs::CrossPromoDescriptor::Parse(text, "Bench: "));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseDescriptor)->Arg(4)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A square icon of `size` pixels with some detail, so the PNG is not trivially small.
std::filesystem::path IconFile(int size) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("rs-bench-icon-" + std::to_string(size) + ".png");
    std::string pixels(std::size_t(size) * std::size_t(size) * 4, '\0');
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            char* p = &pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = char(x * 255 / size);
            p[1] = char(y * 255 / size);
            p[2] = char((x ^ y) & 0xff);
            p[3] = char(255);
        }
    }
    stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4);
    return file;
}

void BM_IconSprite(benchmark::State& state) {
    const std::filesystem::path file = IconFile(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rs::CrossPromoFiles::SpriteFromTex2d(rs::CrossPromoFiles::LoadPNG(file)));
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_IconSprite)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    rs::Log::SetStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
