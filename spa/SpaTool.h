#pragma once

#include <cstddef>

namespace plumora {

// The spa's tools, numbered as the dump's `currentTool` shows the one in the hand (0: none).
enum class SpaTool {
    None = 0,
    BlueMaskBrush,
    Towel1,
    Shower1,
    PinkMaskBrush,
    Towel2,
    Shower2,
    Steamer,
    Towel3,
    CucumberSlice1,
    CucumberSlice2,
    Towel4,
    Shower3,
    Tweezers,
    PimpleRemover,
};
inline constexpr size_t kSpaToolCount = 14;

constexpr size_t ToolIndex(SpaTool tool) { return static_cast<size_t>(tool); }

}  // namespace plumora
