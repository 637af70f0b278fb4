/*
 * Turns a font name, a size and a text into a measured size or a rendered surface. Both go through
 * prepare(), where resolve() maps the name to a font file, openFace() opens it, and coveringFace()
 * looks for another installed face when glyphs are missing; script and direction are set last.
 * Results are cached in one FontState shared by all calls. The open fonts belong to that cache,
 * which closes them all when it is full, so callers must neither close nor store them.
 */
#include "engine/media/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr const char* kFallbackFamily = "Liberation Sans";
constexpr int kMaxFontSize = 512;
// Each size of a face is opened separately and counts towards this limit.
constexpr size_t kMaxOpenFaces = 64;
// The coverage key holds the whole text, so a label that keeps changing, such as a counter, would
// otherwise grow the map without end.
constexpr size_t kMaxCoverageEntries = 512;

struct Style {
    bool bold = false, italic = false;
};

struct Face {
    std::string path;  // empty: no font
    int index = 0;
    Style style;
};

struct FontState {
    std::map<std::string, Face> resolved;   // by font name
    std::map<std::string, TTF_Font*> open;  // by "path#index@size"
    std::map<std::string, Face> coverage;   // by "path#index|text": a face having every glyph
    // Holds font names, font file paths and the "(no font)" mark, each warned about once.
    // purgeCache() leaves it alone, so a purge does not repeat warnings.
    std::set<std::string> warned;
    // Once set it stays set: openFace() then returns null without trying again.
    bool ttfFailed = false;

    ~FontState() { closeAll(); }
    void closeAll() {
        // After a TTF_Quit the faces are gone with FreeType: forget them rather than close them.
        if (TTF_WasInit() > 0)
            for (auto& [key, font] : open) TTF_CloseFont(font);
        open.clear();
    }
};

FontState& state() {
    static FontState s;
    return s;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool hasFontExtension(const std::string& name) {
    std::string ext = lower(std::filesystem::path(name).extension().string());
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// "Arial Bold Italic" → family "Arial", bold, italic. "Arial-BoldMT" is understood as well.
std::string splitStyle(const std::string& name, Style& style) {
    // Style words are peeled off the end, one per round, until a word is not one. "Noto Sans Bold"
    // loses "Bold" and sets bold; "sans" then breaks out before the resize, so the family stays
    // "Noto Sans".
    std::string family = name;
    for (;;) {
        size_t cut = family.find_last_of(" -");
        if (cut == std::string::npos) break;
        std::string word = lower(family.substr(cut + 1));
        // The length test keeps a bare "mt" whole: "Arial MT" stays a family name, while "boldmt"
        // becomes "bold".
        if (word.size() > 2 && word.ends_with("mt")) word.resize(word.size() - 2);
        if (word == "bold")
            style.bold = true;
        else if (word == "italic" || word == "oblique")
            style.italic = true;
        else if (word == "bolditalic" || word == "boldoblique")
            style.bold = style.italic = true;
        else if (word != "regular" && word != "normal" && word != "roman")
            break;
        // Cuts at the separator, then drops those before it, so "Arial - Bold" ends as "Arial" and
        // not "Arial -".
        family.resize(cut);
        while (!family.empty() && (family.back() == ' ' || family.back() == '-')) family.pop_back();
    }
    // A name such as "-Bold" is used up entirely; it is then returned as it came, with the style
    // still set.
    return family.empty() ? name : family;
}

// The installed face fontconfig gives for the family; `exact` tells whether it is that family
// (or one the configuration declares a stand-in for it, as Liberation Sans for Arial) rather
// than a last-resort default.
Face fontconfigFace(const std::string& family, Style style, bool* exact) {
    // Each early return gives a face with an empty path, which callers read as no font.
    Face face;
    face.style = style;
    if (exact) *exact = false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return face;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Matching expects the configuration's rules and then the defaults to have been applied to the
    // pattern, in this order.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // The string belongs to the match, so it is copied before the match is destroyed.
        face.path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    }
    if (exact) {
        FcChar8* got = nullptr;
        // A font may list several family names, for example in different languages; one that
        // agrees, ignoring ASCII case, is enough.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &got) == FcResultMatch; ++i)
            if (lower(reinterpret_cast<const char*>(got)) == lower(family)) *exact = true;
        FcPatternIter iter;
        // With no name in common, the binding of the first family value decides: strong counts as
        // exact, while weak, the starting value, does not.
        if (!*exact && FcPatternFindIter(match, &iter, FC_FAMILY)) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            if (FcPatternIterGetValue(match, &iter, 0, &value, &binding) == FcResultMatch)
                *exact = binding == FcValueBindingStrong;
        }
    }
    FcPatternDestroy(match);
    return face;
}

Face fallbackFace(Style style) {
    bool exact = false;
    Face face = fontconfigFace(kFallbackFamily, style, &exact);
    // The generic family is the second try, asked for when the first gave no file at all.
    if (face.path.empty()) face = fontconfigFace("sans-serif", style, nullptr);
    if (face.path.empty() && state().warned.insert("(no font)").second)
        Log::warning("no font is installed: labels stay empty");
    return face;
}

Face resolve(const std::string& name) {
    FontState& s = state();
    // Fallbacks are cached like real matches, so a font installed later is not noticed until
    // purgeCache() runs.
    auto found = s.resolved.find(name);
    if (found != s.resolved.end()) return found->second;
    Face face;
    if (name.empty()) {
        face = fallbackFace({});
    } else if (hasFontExtension(name)) {
        // A miss is recorded (and warned about, once) by FileUtils.
        std::string path = FileUtils::shared().locate(name, "font");
        Style style;
        // Only the style is wanted here. It guides the choice of a fallback now and of a covering
        // face later.
        splitStyle(std::filesystem::path(name).stem().string(), style);
        if (!path.empty())
            face = {path, 0, style};
        else
            face = fallbackFace(style);
    } else {
        Style style;
        std::string family = splitStyle(name, style);
        bool exact = false;
        face = fontconfigFace(family, style, &exact);
        // Fontconfig offers some font for nearly any name, so an inexact match says nothing about
        // the family being installed; it is dropped for the common fallback, in the requested
        // style.
        if (!exact) {
            Face fallback = fallbackFace(style);
            if (s.warned.insert(name).second)
                Log::warning(
                    "missing font \"%s\" (no font file of that name and no installed "
                    "family); using %s",
                    name.c_str(), fallback.path.empty() ? "nothing" : fallback.path.c_str());
            face = fallback;
        }
    }
    s.resolved[name] = face;
    return face;
}

TTF_Font* openFace(const Face& face, int size) {
    FontState& s = state();
    if (face.path.empty() || s.ttfFailed) return nullptr;
    // SDL_ttf starts when a face is first needed, so resolving a name alone does not start it.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        s.ttfFailed = true;
        Log::warning("cannot start SDL_ttf: %s", TTF_GetError());
        return nullptr;
    }
    // For example, index 0 of "a.ttf" at size 24 has the key "a.ttf#0@24".
    std::string key = face.path + "#" + std::to_string(face.index) + "@" + std::to_string(size);
    auto found = s.open.find(key);
    if (found != s.open.end()) return found->second;
    // Closes every open font, not just the oldest, so pointers returned earlier become invalid
    // here.
    if (s.open.size() >= kMaxOpenFaces) s.closeAll();
    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
    if (!font) {
        // Keyed by path, so the warning comes once whatever the size. The failure itself is not
        // cached, and the next call tries the file again.
        if (s.warned.insert(face.path).second)
            Log::warning("unreadable font \"%s\": %s", face.path.c_str(), TTF_GetError());
        return nullptr;
    }
    s.open[key] = font;
    return font;
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the number of bytes that follow: 0 for 0xxxxxxx, 1 for
        // 110, 2 for 1110, 3 for 11110. 0xC3 shifted right by 5 is 6, so one byte follows.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        ++i;
        if (extra < 0) continue;  // a stray continuation byte
        uint32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1Fu)
                      : extra == 2 ? (c & 0x0Fu)
                                   : (c & 0x07u);
        // Each further byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9. A
        // sequence cut off by the end of the text yields the bits read so far.
        for (int k = 0; k < extra && i < text.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
        out.push_back(cp);
    }
    return out;
}

// Characters that need no glyph of their own (controls, spaces, joiners, variation selectors).
bool ignorable(uint32_t cp) {
    // Counting these as missing would make a newline or a joiner send coveringFace() searching for
    // another font.
    return cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0x200B || cp == 0x200C ||
           cp == 0x200D || cp == 0x200E || cp == 0x200F || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           cp == 0xFEFF;
}

struct ScriptRange {
    uint32_t first, last;
    const char* script;  // ISO 15924
    bool rtl;
};

// The ranges are inclusive and do not overlap, so their order does not affect the result. Code
// points in the gaps, such as 0x0300, have no script here, and scriptOf() goes on to the next
// character.
constexpr ScriptRange kScripts[] = {
    {0x0041, 0x024F, "Latn", false}, {0x0370, 0x03FF, "Grek", false},
    {0x0400, 0x052F, "Cyrl", false}, {0x0530, 0x058F, "Armn", false},
    {0x0590, 0x05FF, "Hebr", true},  {0x0600, 0x06FF, "Arab", true},
    {0x0750, 0x077F, "Arab", true},  {0x08A0, 0x08FF, "Arab", true},
    {0x0900, 0x097F, "Deva", false}, {0x0980, 0x09FF, "Beng", false},
    {0x0A00, 0x0A7F, "Guru", false}, {0x0A80, 0x0AFF, "Gujr", false},
    {0x0B00, 0x0B7F, "Orya", false}, {0x0B80, 0x0BFF, "Taml", false},
    {0x0C00, 0x0C7F, "Telu", false}, {0x0C80, 0x0CFF, "Knda", false},
    {0x0D00, 0x0D7F, "Mlym", false}, {0x0D80, 0x0DFF, "Sinh", false},
    {0x0E00, 0x0E7F, "Thai", false}, {0x0E80, 0x0EFF, "Laoo", false},
    {0x10A0, 0x10FF, "Geor", false}, {0x1100, 0x11FF, "Hang", false},
    {0x1200, 0x139F, "Ethi", false}, {0x1E00, 0x1EFF, "Latn", false},
    {0x3040, 0x309F, "Hira", false}, {0x30A0, 0x30FF, "Kana", false},
    {0x3400, 0x9FFF, "Hani", false}, {0xAC00, 0xD7AF, "Hang", false},
    {0xFB1D, 0xFB4F, "Hebr", true},  {0xFB50, 0xFDFF, "Arab", true},
    {0xFE70, 0xFEFF, "Arab", true},
};

// The script of the first character that has one (digits and punctuation have none).
const ScriptRange* scriptOf(const std::vector<uint32_t>& cps) {
    for (uint32_t cp : cps) {
        // The bounds leave out the ASCII and Latin-1 signs that lie inside the first Latn range,
        // such as "[" at 0x5B. In a text of digits followed by Hebrew, the Hebrew therefore
        // decides.
        if (cp < 0x41 || (cp > 0x5A && cp < 0x61) || (cp > 0x7A && cp < 0xC0)) continue;
        for (const ScriptRange& range : kScripts)
            if (cp >= range.first && cp <= range.last) return &range;
    }
    return nullptr;
}

// A face that has every glyph of the text: the named one when it does, else an installed one.
Face coveringFace(const Face& primary, TTF_Font* font, const std::string& text,
                  const std::vector<uint32_t>& cps) {
    bool complete = true;
    for (uint32_t cp : cps)
        if (!ignorable(cp) && !TTF_GlyphIsProvided32(font, cp)) {
            complete = false;
            break;
        }
    // The usual case ends here, without a cache lookup or a fontconfig search.
    if (complete) return primary;
    FontState& s = state();
    // Size is not in the key, because the glyphs a face has do not depend on it.
    std::string key = primary.path + "#" + std::to_string(primary.index) + "|" + text;
    auto found = s.coverage.find(key);
    if (found != s.coverage.end()) return found->second;
    // Stays the answer when no installed face has every glyph, and is cached as such, so the
    // costly search is not repeated for this text.
    Face best = primary;
    FcCharSet* need = FcCharSetCreate();
    for (uint32_t cp : cps)
        if (!ignorable(cp)) FcCharSetAddChar(need, cp);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, need);
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        primary.style.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, primary.style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The fonts come back ordered by closeness to the pattern, so the first that passes is the
    // best match. Trimming is off because it drops fonts that add nothing to those before them:
    // after one with Latin and one with Greek, a font with both would go, though it alone covers a
    // mixed text.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcCharSet* have = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) != FcResultMatch ||
                !FcCharSetIsSubset(need, have) ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            std::string path = reinterpret_cast<const char*>(file);
            if (!hasFontExtension(path)) continue;  // bitmap or Type 1 faces
            // Path and index change together, since one collection file can hold several faces;
            // the style stays the one requested.
            best.path = path;
            best.index = 0;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &best.index);
            break;
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    FcCharSetDestroy(need);
    if (s.coverage.size() >= kMaxCoverageEntries) s.coverage.clear();
    s.coverage[key] = best;
    return best;
}

// The face to set `text` with at `size`, prepared for its script.
TTF_Font* prepare(const std::string& name, int size, const std::string& text) {
    size = std::clamp(size, 1, kMaxFontSize);
    Face primary = resolve(name);
    TTF_Font* font = openFace(primary, size);
    if (!font) return nullptr;
    std::vector<uint32_t> cps = decodeUtf8(text);
    Face face = coveringFace(primary, font, text, cps);
    if (face.path != primary.path || face.index != primary.index) {
        if (TTF_Font* other = openFace(face, size)) font = other;
    }
    const ScriptRange* script = scriptOf(cps);
    // Set on every call, because the cached font is shared and still carries the script and
    // direction of the last text. "Zyyy" is the ISO 15924 code for an undetermined script.
    TTF_SetFontScriptName(font, script ? script->script : "Zyyy");
    TTF_SetFontDirection(font, script && script->rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    return font;
}

}  // namespace

// This is the face for the name alone; a text with glyphs it lacks may be set in another. Empty
// when no font was found.
std::string Font::pathFor(const std::string& name) { return resolve(name).path; }

Size Font::measure(const std::string& name, int size, const std::string& text) {
    if (text.empty()) return {};
    TTF_Font* font = prepare(name, size, text);
    if (!font) return {};
    int widest = 0, lines = 0, height = 0;
    size_t start = 0;
    for (;;) {
        // Lines are split at newlines only. A trailing newline counts as one more, empty line, so
        // "a\n" has two.
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        // The first line gives the height of a one-line text; the font's own height stands in when
        // that line is empty or cannot be measured.
        if (lines == 0) height = h > 0 ? h : TTF_FontHeight(font);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Several lines use the line spacing instead: three lines with a skip of 30 give 90.
    if (lines > 1) height = TTF_FontLineSkip(font) * lines;
    return {float(widest), float(height)};
}

SDL_Surface* Font::render(const std::string& name, int size, const std::string& text, Color3B color,
                          int wrapWidth, TextAlign align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = prepare(name, size, text);
    if (!font) return nullptr;
    // The alignment also stays on the shared font, so it is set for each text.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color c{color.r, color.g, color.b, 255};
    // The plain renderer makes a single line, so a newline needs the wrapping one even without a
    // width; width 0 there breaks at newlines only.
    bool wrapped = wrapWidth > 0 || text.find('\n') != std::string::npos;
    SDL_Surface* surface =
        wrapped ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c,
                                                 static_cast<Uint32>(std::max(0, wrapWidth)))
                : TTF_RenderUTF8_Blended(font, text.c_str(), c);
    if (!surface) return nullptr;  // e.g. nothing but spaces
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // The original is freed whether or not the conversion worked; if it failed, the caller
        // gets null. Otherwise the caller owns the surface and must free it.
        SDL_FreeSurface(surface);
        surface = converted;
    }
    return surface;
}

// Fontconfig would otherwise load its configuration at first use, in the middle of setting a text.
void Font::loadConfiguration() { FcInit(); }

void Font::purgeCache() {
    FontState& s = state();
    s.closeAll();
    s.resolved.clear();
    s.coverage.clear();
}

bool Font::addFontDirectory(const std::string& directory) {
    bool added =
        FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(directory.c_str()));
    if (!added) Log::warning("cannot add the fonts of \"%s\"", directory.c_str());
    // Names that had settled for a fallback may match one of the new fonts, so they have to be
    // resolved afresh.
    purgeCache();
    return added;
}

}  // namespace engine

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 leaks a few hundred bytes once while it parses its configuration; every
// program that sets text would fail LeakSanitizer's exit check for it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
