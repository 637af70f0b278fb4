#pragma once

// The content-pack manifest: one entry per generated file. The format is described at the top of
// assets/manifest.txt; this parser is shared by the generator and by the content tests, so that
// both read exactly the same list.

#include <map>
#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Picture, Sound, Particle, Strings };

struct Entry {
    Kind kind = Kind::Picture;
    std::string file;  // output file name, exactly as the game names it (blanks and capitals kept)
    int width = 0;     // pictures only
    int height = 0;
    std::string recipe;                         // how the file is made (see the manifest header)
    std::map<std::string, std::string> params;  // ordered, so that every run reads them alike
    int line = 0;                               // manifest line, for messages

    bool has(const std::string& key) const { return params.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
    int integer(const std::string& key, int fallback) const;
    // "a,b,c" → {a, b, c}; empty when the key is missing or a value is not a number.
    std::vector<double> numbers(const std::string& key) const;
};

// A look: pictures of one girl figure shown stacked as a screen would show them, first at the
// bottom. Only the contact sheet reads looks. A picture without a figure is the backdrop, unless
// it is written "FILE.png@X,Y": then its centre sits at (X, Y) of the character layer.
struct Look {
    std::string name;
    std::vector<std::string> files;
    int line = 0;
};

struct Manifest {
    std::vector<Entry> entries;
    std::vector<Look> looks;

    const Entry* find(const std::string& file) const;
};

// Parses manifest text. On failure returns false and sets `error` to "line N: what".
bool parseManifest(const std::string& text, Manifest& out, std::string& error);
bool loadManifest(const std::string& path, Manifest& out, std::string& error);

const char* kindName(Kind kind);

// The words a voice line says, taken from its file name: "HEY I AM COMPLETELY READY NOW .mp3"
// becomes "Hey, I am completely ready now"; a screen's tag in front ("HS_GOOD JOB .mp3") is not
// said.
std::string voiceTextFromFileName(const std::string& file);

}  // namespace assetgen
