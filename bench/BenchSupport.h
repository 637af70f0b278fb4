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

// A size × size picture that needs blending: a round, shaded body with a soft edge on
// transparent corners. Autoreleased; made in memory, not read from the content pack.
engine::Texture* makeAlphaPicture(int size);

}  // namespace bench
