#pragma once

#include <string>

namespace engine {

// Facts about the device that the host supplies.
class Device {
public:
    // The device language as a lower-case two-letter code. Until the host sets one: the language
    // part of $LANG ("fr" for "fr_FR.UTF-8"), or "en" when LANG is unset, "C", "POSIX" or its
    // language part is not two letters.
    static std::string currentLanguageCode();
    static void setCurrentLanguageCode(const std::string& code);
    // Forgets the host's code; the next query reads LANG again.
    static void reset();

    // The rule above applied to a LANG value (null for unset).
    static std::string languageCodeFromLocale(const char* locale);
};

}  // namespace engine
