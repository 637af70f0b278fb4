#include "app/Localisation.h"

#include "app/GameState.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Plist.h"
#include "engine/platform/UserDefault.h"

namespace plumora {

// Saved ids are positions in this table, so inserting or moving a code would change the meaning of
// a stored choice.
const std::array<const char*, kLanguageCount> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de",  // 0-10
    "el", "em", "en", "eo", "es", "et", "fa", "fi", "fr", "he", "hi",  // 11-21
    "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk",  // 22-32
    "mr", "nl", "no", "pa", "pl", "pt", "px", "ro", "ru", "sk", "sl",  // 33-43
    "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh",  // 44-54
};

// Compares whole codes in table order: "fr" gives 19, while a code with a region added matches
// nothing and gives 13.
int LanguageIdForCode(const std::string& code) {
    for (int id = 0; id < kLanguageCount; ++id)
        if (code == kLanguageCodes[static_cast<size_t>(id)]) return id;
    return kEnglishLanguageID;
}

int DeviceLanguageId() { return LanguageIdForCode(engine::Device::currentLanguageCode()); }

int CurrentLanguageChoice() {
    engine::UserDefault& settings = engine::UserDefault::shared();
    if (!settings.getBool(kKeyIsLocalAppLanguage, false)) return DeviceLanguageId();
    // Only what a pick stores counts: an integer id of the table. Anything else (a settings file
    // damaged or edited outside the game, a save cut short) is no choice at all.
    const engine::PlistValue& stored = settings.entries()[kKeyMyMultiLanguageID];
    if (stored.type() == engine::PlistValue::Type::Integer && stored.asInt() >= 0 &&
        stored.asInt() < kLanguageCount)
        return static_cast<int>(stored.asInt());
    engine::Log::warning(
        "the stored language choice \"%s\" is not a language id from 0 to %d: "
        "the device's language is used",
        kKeyMyMultiLanguageID, kLanguageCount - 1);
    // Forgotten in the store (a later save writes that too), so the warning comes once.
    settings.setBool(kKeyIsLocalAppLanguage, false);
    return DeviceLanguageId();
}

std::string LocalisedString(const std::string& key) {
    LanguageID = CurrentLanguageChoice();
    // A missing or unreadable table is reported by the loader.
    std::optional<engine::PlistValue> table =
        engine::loadPlist("MultiLanguage.plist", engine::PlistRoot::Dictionary);
    if (!table) return {};
    return (*table)[key].at(static_cast<size_t>(LanguageID)).asString();
}

}  // namespace plumora
