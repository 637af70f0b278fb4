#include "engine/platform/Device.h"

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

std::optional<std::string>& hostCode() {
    static std::optional<std::string> code;
    return code;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char toLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string text) {
    for (char& c : text) c = toLower(c);
    return text;
}

}  // namespace

std::string Device::languageCodeFromLocale(const char* locale) {
    // A locale is language[_territory][.codeset][@modifier]. "C" and "POSIX" name no language,
    // and a three-letter language cut to two would name a different one.
    if (!locale) return "en";
    size_t letters = 0;
    while (isAsciiLetter(locale[letters])) ++letters;
    char next = locale[letters];
    bool endsPart = next == '\0' || next == '_' || next == '.' || next == '@';
    if (letters != 2 || !endsPart) return "en";
    return lowered(std::string(locale, 2));
}

std::string Device::currentLanguageCode() {
    if (hostCode()) return *hostCode();
    return languageCodeFromLocale(std::getenv("LANG"));
}

void Device::setCurrentLanguageCode(const std::string& code) { hostCode() = lowered(code); }

void Device::reset() { hostCode().reset(); }

}  // namespace engine
