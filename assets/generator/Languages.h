#pragma once

// The game's 55 languages in language-id order: the code the game matches device languages
// against, the language's own name in its own script, and the game's title written in it.

#include <array>

namespace assetgen {

struct Language {
    const char* code;
    const char* nativeName;
    const char* title;
};

extern const std::array<Language, 55> kLanguages;

}  // namespace assetgen
