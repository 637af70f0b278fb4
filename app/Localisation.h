#pragma once

#include <array>
#include <string>

namespace plumora {

// The 55 languages: a language id is the position of its code in this table.
inline constexpr int kLanguageCount = 55;
inline constexpr int kEnglishLanguageID = 13;
extern const std::array<const char*, kLanguageCount> kLanguageCodes;

// The id of the first code equal to `code`; 13 (English) when none is.
int LanguageIdForCode(const std::string& code);

// The device language id: the host's current-language code through the table.
int DeviceLanguageId();

// The language that counts now: the stored choice when the player made one, else the device
// language. A stored choice that is not an integer id of the table counts as none: one warning,
// and the store forgets it.
int CurrentLanguageChoice();

// The current language's text for `key` in "MultiLanguage.plist"; also refreshes LanguageID by
// the rule of CurrentLanguageChoice. Empty when the table, the key or the entry is missing.
std::string LocalisedString(const std::string& key);

}  // namespace plumora
