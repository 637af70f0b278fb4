// The salon's tool table: one row a tool, in the order of their numbers, with their hooks.

#include "hairsalon/HairSalon.h"

namespace plumora {

namespace {

using Sound = SalonSounds::Guarded;

constexpr const char* kShowerCompliments[] = {"HS_COOL SHOWER.mp3"};
constexpr const char* kShampooCompliments[] = {"HS_NICE SHAMPOO .mp3"};
constexpr const char* kCreamCompliments[] = {"HS_AMAZING .mp3", "HS_GREAT .mp3", "HS_TOO GOOD.mp3",
                                             "HS_WOW .mp3"};
constexpr const char* kSprayCompliments[] = {"HS_FANTASTIC .mp3", "HS_GOOD 1.mp3",
                                             "HS_GOOD JOB .mp3", "HS_THAT'S AWESOME .mp3",
                                             "HS_VERY NICE .mp3"};
constexpr const char* kScissorsCompliments[] = {"HS_BEAUTIFUL .mp3", "HS_NICE HAIR CUT .mp3",
                                                "HS_SO DIFFERENT .mp3", "HS_STYLISH .mp3",
                                                "HS_SUPERB .mp3"};
// One drying in four has its word.
constexpr const char* kDryerCompliments[] = {"HS_NICE .mp3", nullptr, nullptr, nullptr};

}  // namespace

std::span<const SalonTool> HairSalon::tools() {
    using S = HairSalon;
    static const SalonTool kTools[kToolCount] = {
        {.name = "cream",
         .iconX = 169.441956f,
         .iconY = 92.596451f,
         .page = 1,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = false,
         .stopsSound = Sound::Cream,
         .putBackShowsPanel = false,
         .putBackHidesRing = false,
         .compliments = kCreamCompliments,
         .pickedUp = &S::pickUpCream,
         .move = &S::spreadCream,
         .putBack = &S::putBackCream},
        {.name = "shampoo",
         .iconX = 384.968353f,
         .iconY = 122.596451f,
         .page = 1,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = std::nullopt,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kShampooCompliments,
         .pickedUp = &S::pickUpShampoo,
         .move = &S::pourShampoo},
        {.name = "shower",
         .iconX = 581.625183f,
         .iconY = 122.596451f,
         .page = 1,
         .anchorX = 0.1f,
         .anchorY = 0.84f,
         .hidesIcon = true,
         .stopsSound = Sound::Shower,
         .putBackShowsPanel = false,
         .putBackHidesRing = false,
         .compliments = kShowerCompliments,
         .pickedUp = &S::pickUpShower,
         .move = &S::wetAndRinse,
         .putBack = &S::putBackShower},
        {.name = "spray",
         .iconX = 150.441956f,
         .iconY = 122.596451f,
         .page = 2,
         .anchorX = 0.5f,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = Sound::Spray,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kSprayCompliments,
         .pickedUp = &S::pickUpSpray,
         .move = &S::sprayHair},
        {.name = "scissors",
         .iconX = 324.968353f,
         .iconY = 122.596451f,
         .page = 2,
         .anchorX = 1,
         .anchorY = 0,
         .hidesIcon = true,
         .stopsSound = std::nullopt,
         .putBackShowsPanel = true,
         .putBackHidesRing = true,
         .compliments = kScissorsCompliments,
         .pickedUp = &S::pickUpScissors,
         .move = &S::cutHair,
         .putBack = &S::putBackScissors},
        {.name = "dryer",
         .iconX = 566.625183f,
         .iconY = 102.596451f,
         .page = 2,
         .anchorX = 0.57f,
         .anchorY = 0.85f,
         .hidesIcon = true,
         .stopsSound = Sound::Blower,
         .putBackShowsPanel = true,
         .putBackHidesRing = false,
         .compliments = kDryerCompliments,
         .move = &S::blowDry,
         .putBack = &S::putBackDryer},
    };
    return kTools;
}

const SalonTool& HairSalon::tool(int number) { return tools()[static_cast<size_t>(number - 1)]; }

}  // namespace plumora
