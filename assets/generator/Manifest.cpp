/*
 * Turns manifest text into entries and looks, and reads typed values back out of an entry's
 * parameters. Physical lines are joined where they continue, split into tokens and handed to the
 * look or the entry parser, which expands a numbered entry into one entry per index. The checks
 * that compare entries run after the last line has been read, so a look may stand before the
 * pictures it names. The first failure ends the parse with a message and can leave the output
 * partly filled. Apart from this, a sound's file name can be turned into the sentence it speaks.
 */
#include "Manifest.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// The text has its quotes and escapes already removed, so the flag is the one trace left that a
// word was written in quotes; parseEntryLine uses it to refuse a quoted word as a recipe.
struct Token {
    std::string text;
    bool quoted = false;  // the whole token was one quoted string
};

// The result is false in every case, so a parser can report an error and leave in a single return
// statement.
bool fail(std::string& error, int line, const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Splits one logical line into tokens. Double quotes group blanks; inside them \" and \\ escape.
// `key="a b"` stays one token whose text is `key=a b`.
bool tokenize(const std::string& line, int lineNo, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment where a token would begin. Inside a token it is an ordinary
        // character: `a#b` stays whole.
        if (i >= line.size() || line[i] == '#') break;
        Token tok;
        bool sawQuote = false;
        bool onlyQuoted = line[i] == '"';
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            if (line[i] != '"') {
                tok.text += line[i++];
                continue;
            }
            sawQuote = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it is, whatever it is, so \n gives a
                // plain n. A backslash that ends the line has nothing to escape and is kept, and
                // the quote then counts as unclosed.
                if (c == '\\' && i < line.size()) {
                    tok.text += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    tok.text += c;
                }
            }
            if (!closed) return fail(error, lineNo, "unclosed quote");
            // Text directly after the closing quote, as in `"a"b`, makes the token a mixed one,
            // which no longer counts as quoted.
            if (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                onlyQuoted = false;
        }
        tok.quoted = sawQuote && onlyQuoted;
        out.push_back(std::move(tok));
    }
    return true;
}

// Accepts digits, one x, digits: "640x480" gives 640 and 480. A second x fails the digit test, as
// do signs and blanks. Both sides must lie in 1 to 8192.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    w = std::atoi(s.substr(0, x).c_str());
    h = std::atoi(s.substr(x + 1).c_str());
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Replaces each %d with the plain number, without padding: "b%d.png" and 7 give "b7.png". A %
// before any other letter is copied unchanged.
std::string substituteIndex(const std::string& s, int index) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == 'd') {
            out += std::to_string(index);
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// "3..5" gives 3 and 5. Each half must be used up completely by strtol; an empty half would pass
// that test with the value 0, hence the separate check for it. The last line lets a range hold at
// most 10000 indices.
bool parseRange(const std::string& s, int& first, int& last) {
    size_t dots = s.find("..");
    if (dots == std::string::npos) return false;
    char* end = nullptr;
    std::string a = s.substr(0, dots), b = s.substr(dots + 2);
    first = static_cast<int>(std::strtol(a.c_str(), &end, 10));
    if (a.empty() || *end) return false;
    last = static_cast<int>(std::strtol(b.c_str(), &end, 10));
    if (b.empty() || *end) return false;
    return first <= last && last - first < 10000;
}

// The first token is the word "look" itself, then come the name and at least one file. The files
// are stored as written, with a possible "@X,Y"; parseManifest cuts that off and checks the names
// later.
bool parseLookLine(const std::vector<Token>& toks, int lineNo, std::vector<Look>& out,
                   std::string& error) {
    if (toks.size() < 3) return fail(error, lineNo, "expected look \"NAME\" \"FILE\" ...");
    Look look{toks[1].text, {}, lineNo};
    for (size_t i = 2; i < toks.size(); ++i) look.files.push_back(toks[i].text);
    out.push_back(std::move(look));
    return true;
}

// Reads kind, file, size for pictures, recipe and then key=value pairs, and appends one entry, or
// one per index when range= is given. Nothing is appended unless the whole line is good.
bool parseEntryLine(const std::vector<Token>& toks, int lineNo, std::vector<Entry>& out,
                    std::string& error) {
    if (toks.size() < 3) return fail(error, lineNo, "expected KIND \"FILE\" ... RECIPE");
    Entry e;
    e.line = lineNo;
    const std::string& kind = toks[0].text;
    std::string ext;
    if (kind == "picture") {
        e.kind = Kind::Picture;
        ext = ".png";
    } else if (kind == "sound") {
        e.kind = Kind::Sound;
        ext = ".mp3";
    } else if (kind == "particle") {
        e.kind = Kind::Particle;
        ext = ".plist";
    } else if (kind == "strings") {
        e.kind = Kind::Strings;
        ext = ".plist";
    } else {
        return fail(error, lineNo, "unknown kind '" + kind + "'");
    }
    e.file = toks[1].text;
    if (e.file.empty() || e.file.find('/') != std::string::npos)
        return fail(error, lineNo, "bad file name '" + e.file + "'");
    if (!endsWith(e.file, ext))
        return fail(error, lineNo, "a " + kind + " file must end in " + ext + ": '" + e.file + "'");
    size_t next = 2;
    if (e.kind == Kind::Picture) {
        if (!parseSize(toks[2].text, e.width, e.height))
            return fail(error, lineNo, "expected WIDTHxHEIGHT after '" + e.file + "'");
        next = 3;
    }
    // A quoted word or one with = in this place means the recipe was left out, as in `sound
    // "a.mp3" text=hi`. Without the test the parameter would be taken for the recipe's name.
    if (next >= toks.size() || toks[next].quoted || toks[next].text.find('=') != std::string::npos)
        return fail(error, lineNo, "missing recipe for '" + e.file + "'");
    e.recipe = toks[next++].text;
    for (; next < toks.size(); ++next) {
        const std::string& t = toks[next].text;
        // The first = divides key from value, so a value may hold further ones. An empty value is
        // allowed, an empty key is not.
        size_t eq = t.find('=');
        if (eq == std::string::npos || eq == 0)
            return fail(error, lineNo, "expected key=value, got '" + t + "'");
        std::string key = t.substr(0, eq);
        if (e.params.count(key)) return fail(error, lineNo, "key '" + key + "' given twice");
        e.params[key] = t.substr(eq + 1);
    }

    bool numbered = e.file.find("%d") != std::string::npos;
    if (!e.has("range")) {
        if (numbered) return fail(error, lineNo, "'" + e.file + "' has %d but no range=A..B");
        out.push_back(std::move(e));
        return true;
    }
    if (!numbered) return fail(error, lineNo, "range= given but '" + e.file + "' has no %d");
    int first = 0, last = 0;
    if (!parseRange(e.params["range"], first, last))
        return fail(error, lineNo, "range must be A..B with A <= B");
    // The copies must not carry the range, since it has done its work here and checkPicture
    // refuses keys that a recipe doesn't list.
    e.params.erase("range");
    // range=1..3 on "b%d.png" gives b1.png, b2.png and b3.png. The index also goes into the
    // parameter values, but not into keys or the recipe name, and all copies keep the same
    // manifest line.
    for (int i = first; i <= last; ++i) {
        Entry one = e;
        one.file = substituteIndex(e.file, i);
        for (auto& [k, v] : one.params) v = substituteIndex(v, i);
        out.push_back(std::move(one));
    }
    return true;
}

}  // namespace

std::string Entry::text(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

// The whole value must be a number: "12px" gives the fallback just as a missing key does, with no
// error reported.
double Entry::number(const std::string& key, double fallback) const {
    auto it = params.find(key);
    if (it == params.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    return (end && *end == '\0' && !it->second.empty()) ? v : fallback;
}

// Goes through number() and cuts off the fraction, so "2.9" gives 2.
int Entry::integer(const std::string& key, int fallback) const {
    return static_cast<int>(number(key, fallback));
}

std::vector<double> Entry::numbers(const std::string& key) const {
    std::vector<double> out;
    auto it = params.find(key);
    if (it == params.end()) return out;
    std::stringstream ss(it->second);
    std::string part;
    while (std::getline(ss, part, ',')) {
        char* end = nullptr;
        double v = std::strtod(part.c_str(), &end);
        // One bad or empty part discards the numbers already read: "1,,2" gives an empty list, not
        // {1, 2}. Callers therefore check the size of the result.
        if (part.empty() || *end) return {};
        out.push_back(v);
    }
    return out;
}

// Searches from the front and returns a pointer into the vector, so the result is valid only until
// entries are added, removed or moved.
const Entry* Manifest::find(const std::string& file) const {
    for (const auto& e : entries)
        if (e.file == file) return &e;
    return nullptr;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Picture:
            return "picture";
        case Kind::Sound:
            return "sound";
        case Kind::Particle:
            return "particle";
        case Kind::Strings:
            return "strings";
    }
    return "?";
}

bool parseManifest(const std::string& text, Manifest& out, std::string& error) {
    out.entries.clear();
    out.looks.clear();
    std::istringstream in(text);
    std::string raw, logical;
    int lineNo = 0, startLine = 0;
    // Handles one joined line and empties the buffer for the next. Messages carry startLine, the
    // first physical line of a continued entry. Blank and comment lines yield no tokens and are
    // skipped.
    auto flush = [&]() -> bool {
        std::vector<Token> toks;
        if (!tokenize(logical, startLine, toks, error)) return false;
        logical.clear();
        if (toks.empty()) return true;
        if (toks[0].text == "look") return parseLookLine(toks, startLine, out.looks, error);
        return parseEntryLine(toks, startLine, out.entries, error);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // The carriage return of a Windows line end has to go first, or the backslash before it
        // would not be the last character and the continuation would be missed.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (logical.empty()) startLine = lineNo;
        // A trailing backslash continues the entry on the next line.
        if (!raw.empty() && raw.back() == '\\') {
            // The added blank keeps the last word of this line apart from the first word of the
            // next. As # is looked for after joining, a comment line that ends in a backslash
            // takes the next line with it.
            logical += raw.substr(0, raw.size() - 1) + " ";
            continue;
        }
        logical += raw;
        if (!flush()) return false;
    }
    // Text whose last line ends in a backslash leaves the loop with an unparsed entry in the
    // buffer.
    if (!logical.empty() && !flush()) return false;

    std::set<std::string> seen;
    // Holds the first member's values, against which later members are compared. All but the size
    // are compared as text, so squash=1 and squash=1.0 count as different.
    struct Family {
        int w, h;
        std::string view, squash, below, figure, at;
        int line;
    };
    std::map<std::string, Family> families;
    for (const auto& e : out.entries) {
        // Runs on the expanded entries, so two overlapping ranges with the same name pattern are
        // caught too.
        if (!seen.insert(e.file).second)
            return fail(error, e.line, "'" + e.file + "' is listed twice");
        if (e.kind != Kind::Picture || !e.has("family")) continue;
        // The layers of one family are swapped on one sprite, so they must line up exactly.
        Family f{e.width,         e.height,         e.text("view"), e.text("squash"),
                 e.text("below"), e.text("figure"), e.text("at"),   e.line};
        // emplace leaves an existing family untouched, so the iterator leads to the first member
        // in either case; for the first member itself there is nothing to compare.
        auto [it, inserted] = families.emplace(e.text("family"), f);
        const Family& first = it->second;
        if (!inserted &&
            (first.w != f.w || first.h != f.h || first.view != f.view || first.squash != f.squash ||
             first.below != f.below || first.figure != f.figure || first.at != f.at))
            return fail(error, e.line,
                        "'" + e.file +
                            "' differs in size, view, squash, below, figure or at= from family '" +
                            e.text("family") + "' (first seen on line " +
                            std::to_string(first.line) + ")");
    }
    for (const Look& look : out.looks) {
        std::string figure;
        for (const auto& item : look.files) {
            // "a.png@10,20" gives "a.png". Without an @, find returns npos and substr keeps the
            // whole item.
            std::string file = item.substr(0, item.find('@'));
            const Entry* e = out.find(file);
            if (!e || e->kind != Kind::Picture)
                return fail(error, look.line,
                            "look '" + look.name + "': no picture '" + file + "'");
            if (!e->has("figure")) continue;
            if (!figure.empty() && e->text("figure") != figure)
                return fail(error, look.line,
                            "look '" + look.name + "' mixes figures " + figure + " and " +
                                e->text("figure"));
            figure = e->text("figure");
        }
    }
    return true;
}

bool loadManifest(const std::string& path, Manifest& out, std::string& error) {
    // Binary mode passes line ends on unchanged; parseManifest strips the carriage returns itself.
    // Its message gets the path in front, giving "path: line N: what".
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (!parseManifest(ss.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string voiceTextFromFileName(const std::string& file) {
    std::string base = file;
    size_t dot = base.rfind('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    // "HS_GOOD JOB ", "Drsp_COOL ": a tag before the first underscore of a name whose words are
    // set apart by blanks names the screen, not a word to say.
    size_t tag = base.find('_');
    // The blank after the underscore decides: "HS_GOOD JOB" loses its tag, while "GOOD_JOB" has no
    // blank and keeps both words.
    if (tag != std::string::npos && base.find(' ', tag) != std::string::npos)
        base = base.substr(tag + 1);
    std::vector<std::string> words;
    std::string cur;
    for (char c : base) {
        if (c == ' ' || c == '_' || c == '-') {
            // Runs of separators add no empty words, which is what makes reading w[0] below valid.
            if (!cur.empty()) words.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (!cur.empty()) words.push_back(cur);
    static const std::set<std::string> interjections = {
        "hey", "wow", "yay", "oh", "hi", "hello", "ok", "okay", "yes", "great", "awesome", "ooh"};
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string w = words[i];
        if (w == "i") w = "I";
        if (w.rfind("i'", 0) == 0) w[0] = 'I';
        if (i == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
        if (i > 0) out += ' ';
        out += w;
        // The lookup uses words[0], still in lower case, as w already has its capital. "WOW SO
        // NICE.mp3" becomes "Wow, so nice", and a lone "WOW.mp3" gets no comma.
        if (i == 0 && words.size() > 1 && interjections.count(words[0])) out += ',';
    }
    return out;
}

}  // namespace assetgen
