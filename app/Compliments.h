#pragma once

namespace plumora {

// The compliments the make-up and the dress-up may speak after a pick, with how long each is
// heard: the time that keeps other praise quiet meanwhile.
struct Compliment {
    const char* file;
    float seconds;
};
inline constexpr Compliment kCompliments[] = {
    {"Drsp_BEAUTIFUL .mp3", 1.22f}, {"Drsp_COOL .mp3", 0.89f},
    {"Drsp_FUNKY .mp3", 1.02f},     {"Drsp_GOOD CHOICE .mp3", 1.09f},
    {"Drsp_GORGEOUS .mp3", 1.28f},  {"Drsp_LOVE THIS 1.mp3", 1.3f},
    {"Drsp_WONDERFUL .mp3", 1.15f}, {"Drsp_LOVELY .mp3", 1.02f},
    {"Drsp_PERFECT .mp3", 0.94f},   {"Drsp_SO STYLISH .mp3", 1.56f},
    {"Drsp_STYLISH .mp3", 1.2f},    {"Drsp_SUPERB .mp3", 1.15f},
    {"Drsp_TOO GOOD .mp3", 1.04f},  {"Drsp_VERY CUTE .mp3", 1.25f},
    {"Drsp_VERY NICE .mp3", 1.2f},
};

// Half the time a compliment picked at random, else null: two draws of the engine's random
// source, the first picking the compliment, the second deciding whether one is spoken.
const Compliment* RandomCompliment();

}  // namespace plumora
