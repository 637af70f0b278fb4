/*
 * Turns raw timings into figures that can be compared between runs. A benchmark reads its options
 * through CommandLine, checks for an error before using them, collects its samples and hands them
 * to summarize, which sorts its own copy. Floor keeps a growing list of measureFloor results, one
 * from its constructor and one from each bracket(), so timed work belongs between two of them.
 */
#include "bench/BenchSupport.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "engine/media/Texture.h"
#include "engine/render/PixelBlend.h"

namespace bench {

Summary summarize(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    // The rank p * (n - 1) often falls between two samples, which are then mixed. With five
    // samples and p = 0.9 the rank is 3.6: the fourth sample plus 0.6 of the step to the fifth.
    // The min keeps a single sample from reading past the end.
    auto percentile = [&](double p) {
        double at = p * double(samples.size() - 1);
        size_t below = static_cast<size_t>(at);
        size_t above = std::min(below + 1, samples.size() - 1);
        return samples[below] + (samples[above] - samples[below]) * (at - double(below));
    };
    double sum = std::accumulate(samples.begin(), samples.end(), 0.0);
    return {percentile(0.5),  sum / double(samples.size()),
            percentile(0.1),  percentile(0.9),
            percentile(0.99), samples.back()};
}

CommandLine::CommandLine(int argc, char** argv, const std::vector<std::string>& numbers,
                         const std::vector<std::string>& switches,
                         const std::vector<std::string>& texts) {
    auto listed = [](const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    // The loop ends at the first error because valid() is part of its condition, so error_
    // describes the earliest bad argument; options read before it stay stored.
    for (int i = 1; i < argc && valid(); ++i) {
        std::string name = argv[i];
        if (has(name)) {
            error_ = name + " given twice";
        } else if (listed(switches, name)) {
            given_[name] = 1;
        } else if (!listed(numbers, name) && !listed(texts, name)) {
            error_ = "unknown argument " + name;
        } else if (i + 1 >= argc) {
            error_ = name + " needs a value";
        } else if (listed(texts, name)) {
            // The extra ++i consumes the value, so it is not looked up as an option name even when
            // it begins with dashes.
            texts_[name] = argv[++i];
        } else {
            const char* text = argv[++i];
            char* end = nullptr;
            // strtol leaves errno alone on success, so a stale ERANGE would reject a good number.
            // The test below refuses text without digits, a tail as in "12x", and values that
            // overflow long.
            errno = 0;
            long value = std::strtol(text, &end, 10);
            if (end == text || *end != '\0' || errno == ERANGE)
                error_ = name + " needs a whole number, not \"" + text + "\"";
            else
                given_[name] = value;
        }
    }
}

long CommandLine::number(const std::string& name, long fallback) const {
    auto it = given_.find(name);
    return it == given_.end() ? fallback : it->second;
}

const std::string& CommandLine::text(const std::string& name, const std::string& fallback) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? fallback : it->second;
}

double measureFloor() {
    constexpr int kPixels = kTargetWidth * kTargetHeight, kRuns = 9;
    // Made anew each time and given back after, so as not to add to a measured peak of memory.
    // Alpha 1..254 everywhere: no pixel is a plain copy or left alone.
    std::vector<uint32_t> source(kPixels), target(kPixels);
    // Alpha climbs from 1 at i = 0 to 254 at i = 253, then starts over. The shift by 8 clears the
    // top byte of the product, so the scattered colour bits cannot disturb alpha.
    for (int i = 0; i < kPixels; ++i)
        source[size_t(i)] = uint32_t(1 + i % 254) << 24 | (uint32_t(i) * 2654435761u >> 8);
    std::vector<double> runs;
    engine::PixelBlend blend;
    // Ten passes, nine kept: the median is the fifth fastest.
    for (int run = 0; run <= kRuns; ++run) {
        // Refilled before the clock starts, so each pass blends over the same opaque backdrop and
        // the fill is not timed.
        std::fill(target.begin(), target.end(), 0xFF406080u);
        Clock::time_point start = Clock::now();
        for (int y = 0; y < kTargetHeight; ++y)
            engine::blendRow(source.data() + y * kTargetWidth, target.data() + y * kTargetWidth,
                             kTargetWidth, blend);
        if (run > 0) runs.push_back(millisecondsSince(start));  // the first warms the caches
    }
    return summarize(runs).median;
}

Floor::Floor() : measured_{measureFloor()} {}

double Floor::bracket() {
    measured_.push_back(measureFloor());
    // Neighbouring brackets share a measurement: after a, b and c the calls have returned (a + b)
    // / 2 and (b + c) / 2. The constructor's entry guarantees there are two to read.
    return (measured_[measured_.size() - 2] + measured_.back()) / 2;
}

std::string Floor::describe() const {
    auto [lowest, highest] = std::minmax_element(measured_.begin(), measured_.end());
    char text[160];
    std::snprintf(text, sizeof text,
                  "F %.3f ms at the start, %.3f ms at the end (lowest %.3f, highest %.3f, %zu "
                  "measured)",
                  first(), last(), *lowest, *highest, measured_.size());
    return text;
}

std::string Floor::resultFields() const {
    char text[80];
    std::snprintf(text, sizeof text, " floor_first_ms=%.3f floor_last_ms=%.3f", first(), last());
    return text;
}

engine::Texture* makeAlphaPicture(int size) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const float radius = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        // The pitch counts bytes and may exceed size * 4, so rows are stepped through a byte
        // pointer.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
            // One pixel of soft edge around an opaque disc.
            float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // For size 32, pixel (0, 16) lies about 15.51 from the centre: coverage 0.49, alpha
            // 125. Corner pixels clamp to 0.
            auto alpha = static_cast<uint32_t>(coverage * 255 + 0.5f);
            // Shaded so that a misplaced or mis-sampled texel shows in a pixel comparison.
            auto red = static_cast<uint32_t>(255 * x / size);
            auto green = static_cast<uint32_t>(255 * y / size);
            row[x] = alpha << 24 | red << 16 | green << 8 | 0xC0u;
        }
    }
    return engine::Texture::createWithSurface(surface,
                                              "(bench picture " + std::to_string(size) + ")");
}

}  // namespace bench
