/*
 * Checks how a two-letter language code is taken from a locale string, and that a code set by the
 * host overrides the environment until reset.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

TEST(Device, LanguageCodeFromLocale) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Exactly two leading letters count, in lower case: "PT_br" gives "pt". One letter, three or
    // more, a digit or no locale falls back to "en".
    const Case cases[] = {
        {nullptr, "en"},    {"", "en"},       {"C", "en"},
        {"C.UTF-8", "en"},  {"POSIX", "en"},  {"fr_FR.UTF-8", "fr"},
        {"de", "de"},       {"PT_br", "pt"},  {"ja.eucJP", "ja"},
        {"sr@latin", "sr"}, {"fil_PH", "en"},  // not a two-letter code
        {"e", "en"},        {"1x", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Device::languageCodeFromLocale(c.locale), c.code)
            << (c.locale ? c.locale : "(unset)");
}

TEST(Device, TheHostsCodeWinsUntilReset) {
    const char* saved = std::getenv("LANG");
    // Copied because the setenv below may invalidate the pointer getenv returned.
    std::string savedLang = saved ? saved : "";
    setenv("LANG", "it_IT.UTF-8", 1);
    Device::reset();
    EXPECT_EQ(Device::currentLanguageCode(), "it");
    Device::setCurrentLanguageCode("FR");
    EXPECT_EQ(Device::currentLanguageCode(), "fr");
    Device::reset();
    EXPECT_EQ(Device::currentLanguageCode(), "it");
    if (saved)
        setenv("LANG", savedLang.c_str(), 1);
    else
        unsetenv("LANG");
}

}  // namespace
}  // namespace engine
