#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// What the hand-timed benchmarks share: the target size, a wall clock, summaries of timed
// samples, a numeric command line and the blended test picture.
namespace bench {

constexpr int kTargetWidth = 768, kTargetHeight = 1024;

using Clock = std::chrono::steady_clock;
inline double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Summary {
    double median = 0, mean = 0, p10 = 0, p90 = 0, p99 = 0, max = 0;
};
// Percentiles interpolate linearly between the sorted samples; all zero when there are none.
Summary summarize(std::vector<double> samples);

// Options of the form "--name value" with an integer value or with a text value, and bare
// "--name" switches; any other argument, a repeated option or a number option whose value is not
// a whole number makes it invalid.
class CommandLine {
public:
    CommandLine(int argc, char** argv, const std::vector<std::string>& numbers,
                const std::vector<std::string>& switches = {},
                const std::vector<std::string>& texts = {});
    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    long number(const std::string& name, long fallback) const;
    const std::string& text(const std::string& name, const std::string& fallback) const;
    bool has(const std::string& name) const {
        return given_.count(name) != 0 || texts_.count(name) != 0;
    }

private:
    std::map<std::string, long> given_;
    std::map<std::string, std::string> texts_;
    std::string error_;
};

// F, the floor every timed figure is also given against, so that figures taken on a busy machine
// say something: one full-screen (kTargetWidth × kTargetHeight) source-over blend of a picture
// whose every pixel is partly transparent, by the renderer's own blend loop; the median of a few
// runs, in milliseconds. A case's time divided by F is its ratio, written "12.5 F".
double measureFloor();

// F measured when made and again at each bracket(): the F of the work timed between two
// measurements is their mean, taken in the same run on the same core as that work.
class Floor {
public:
    Floor();
    // Measures F again; the mean of this and the previous measurement.
    double bracket();
    double first() const { return measured_.front(); }
    double last() const { return measured_.back(); }
    // "F 0.414 ms at the start, 0.420 ms at the end (lowest 0.410, highest 0.431, 9 measured)".
    std::string describe() const;
    // " floor_first_ms=0.414 floor_last_ms=0.420", for a RESULT line.
    std::string resultFields() const;

private:
    std::vector<double> measured_;
};

// A size × size picture that needs blending: a round, shaded body with a soft edge on
// transparent corners. Autoreleased; made in memory, not read from the content pack.
engine::Texture* makeAlphaPicture(int size);

}  // namespace bench
