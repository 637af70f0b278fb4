/*
 * Turns a manifest entry into an ordered list of external commands, without running them.
 * planSound calls checkSound first, so its later table lookups can rely on a known recipe, tune
 * and noise style. Each recipe then adds the commands that leave a 16-bit mono sound.wav in the
 * work folder, and one shared last step encodes that to MP3. Later commands read files written by
 * earlier ones, so the list must be run in order. Tunes pass through Note values, whose beats
 * become seconds only when the sox arguments are built.
 */
#include "Sounds.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

// Kept as text because it goes straight into argument lists. The music parts are mixed by sox,
// which needs its inputs to share one rate.
const char* const kRate = "44100";

// sox's -R makes its noise and dither repeatable, so the same manifest gives the same bytes.
std::vector<std::string> soxSynth(const std::string& out) {
    // With -n there is no input file, so an effect such as synth has to supply the audio. The
    // output name comes last, which lets callers simply append effects to the returned list.
    return {"sox", "-R", "-n", "-r", kRate, "-c", "1", "-b", "16", out};
}

std::vector<std::string> lame(const std::string& in, const std::string& out) {
    return {"lame", "--quiet", "-b", "64", in, out};
}

// Four fixed decimals: 0.12 becomes "0.1200".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

struct Note {
    double hz;  // 0 = rest
    double beats;
};

// "C5/.5 E5/1 R/.5": notes with their length in beats.
std::vector<Note> parseTune(const std::string& s) {
    // Expects every token to have a slash and a length: "C5/.5" becomes about 523.25 Hz for half a
    // beat. std::stod throws on a length it cannot read, so this suits the built-in tunes and not
    // unchecked text.
    std::vector<Note> out;
    std::stringstream ss(s);
    std::string tok;
    while (ss >> tok) {
        size_t slash = tok.find('/');
        out.push_back({noteFrequency(tok.substr(0, slash)), std::stod(tok.substr(slash + 1))});
    }
    return out;
}

// Both strings use parseTune's format. One beat lasts 60 / bpm seconds.
struct Tune {
    double bpm;
    const char* melody;
    const char* bass;
};

// Two cheerful eight-bar loops. Melody and bass have the same length, so the mix loops cleanly.
const std::map<std::string, Tune>& tunes() {
    // Each part adds up to 32 beats: 12.8 seconds at 150 bpm, about 14.5 at 132. A change to one
    // part needs the same total in the other. checkSound's error message lists the names by hand,
    // so a new tune belongs there too.
    static const std::map<std::string, Tune> m = {
        {"main",
         {150,
          "C5/.5 E5/.5 G5/.5 E5/.5 C6/1 G5/1 "
          "A5/.5 G5/.5 F5/.5 E5/.5 D5/1 G4/1 "
          "F5/.5 A5/.5 C6/.5 A5/.5 G5/1 E5/1 "
          "D5/.5 E5/.5 F5/.5 D5/.5 C5/2 "
          "E5/.5 E5/.5 G5/1 A5/.5 G5/.5 E5/1 "
          "F5/.5 F5/.5 A5/1 G5/.5 F5/.5 E5/1 "
          "D5/.5 E5/.5 F5/.5 G5/.5 A5/.5 B5/.5 C6/1 "
          "G5/1 E5/.5 D5/.5 C5/1.5 R/.5",
          "C3/1 G3/1 C3/1 G3/1 F3/1 C4/1 G3/1 D4/1 F3/1 C4/1 F3/1 C4/1 G3/1 D4/1 C3/1 G3/1 "
          "C3/1 G3/1 C3/1 G3/1 F3/1 C4/1 F3/1 C4/1 G3/1 D4/1 G3/1 D4/1 C3/1 G3/1 C3/2"}},
        {"level",
         {132,
          "G4/.5 B4/.5 D5/.5 B4/.5 G5/1 D5/1 "
          "E5/.5 D5/.5 C5/.5 B4/.5 A4/1 D5/1 "
          "C5/.5 E5/.5 G5/.5 E5/.5 D5/.5 B4/.5 G4/1 "
          "A4/.5 B4/.5 C5/.5 A4/.5 D5/2 "
          "B4/.5 D5/.5 G5/.5 D5/.5 E5/1 C5/1 "
          "A4/.5 C5/.5 E5/.5 C5/.5 D5/1 B4/1 "
          "C5/.5 B4/.5 A4/.5 B4/.5 C5/.5 D5/.5 E5/.5 F#5/.5 "
          "G5/1 D5/.5 B4/.5 G4/1.5 R/.5",
          "G2/1 D3/1 G2/1 D3/1 C3/1 G3/1 D3/1 A3/1 C3/1 G3/1 G2/1 D3/1 D3/1 A3/1 D3/1 A3/1 "
          "G2/1 D3/1 C3/1 G3/1 A2/1 E3/1 D3/1 A3/1 C3/1 G3/1 D3/1 A3/1 G2/1 D3/1 G2/2"}},
    };
    return m;
}

// One sox command whose effect chains (separated by ":") are played one after another.
std::vector<std::string> sequence(const std::string& out, const std::vector<Note>& notes,
                                  double beat, const std::string& wave, double decay,
                                  double gainDb) {
    std::vector<std::string> cmd = soxSynth(out);
    bool first = true;
    for (const Note& n : notes) {
        double len = n.beats * beat;
        if (!first) cmd.push_back(":");
        first = false;
        // A rest is a muted tone of the full length, which keeps the following notes in time. A
        // negative frequency, noteFrequency's mark for a bad name, would also end up as silence
        // here.
        if (n.hz <= 0) {
            cmd.insert(cmd.end(), {"synth", num(len), "sine", "100", "vol", "0"});
            continue;
        }
        // The fade-out ends with the note and is capped at its length. Half a beat at 150 bpm
        // lasts 0.2 seconds, so a decay of 0.85 fades over the last 0.17.
        double fadeOut = std::min(len * decay, len);
        cmd.insert(cmd.end(), {"synth", num(len), wave, num(n.hz), "fade", "q", "0.005", num(len),
                               num(fadeOut), "gain", num(gainDb)});
    }
    return cmd;
}

// Builds one effect chain per eighth note, so 32 beats give 64 chains. Each hit is padded with
// silence to fill exactly one eighth; that keeps the drums level with the melody.
std::vector<std::string> percussion(const std::string& out, int beats, double beat) {
    std::vector<std::string> cmd = soxSynth(out);
    // Has to be at least 0.12, the length of the kick, or the padding turns negative; that limits
    // tunes to 250 bpm. At 150 bpm an eighth is 0.2, so the kick gets 0.08 of silence.
    double eighth = beat / 2;
    for (int i = 0; i < beats * 2; ++i) {
        if (i) cmd.push_back(":");
        int inBar = i % 8;
        if (inBar == 0 || inBar == 4) {  // soft kick on beats one and three
            // "160/45" glides from 160 Hz down to 45 Hz.
            cmd.insert(cmd.end(),
                       {"synth", num(0.12), "sine", "160/45", "fade", "q", "0.002", num(0.12),
                        num(0.1), "gain", "-2", "pad", "0", num(eighth - 0.12)});
        } else if (inBar == 2 || inBar == 6) {  // hand clap on two and four
            cmd.insert(cmd.end(), {"synth", num(0.07), "whitenoise", "bandpass", "1500", "800",
                                   "fade", "q", "0.002", num(0.07), num(0.06), "gain", "-6", "pad",
                                   "0", num(eighth - 0.07)});
        } else {  // light shaker on the off-beats
            cmd.insert(cmd.end(),
                       {"synth", num(0.03), "whitenoise", "highpass", "6000", "fade", "q", "0.001",
                        num(0.03), num(0.025), "gain", "-14", "pad", "0", num(eighth - 0.03)});
        }
    }
    return cmd;
}

// `tone` must begin with the kind of noise, because it is placed right after "synth" and the
// length.
struct Noise {
    double length;                  // default seconds
    std::vector<std::string> tone;  // sox synth arguments after the length
};

// Sounds of things rather than notes: shaped noise. The continuous ones are made to loop
// (fade in and out) and take length=.
const std::map<std::string, Noise>& noises() {
    static const std::map<std::string, Noise> m = {
        {"shower",
         {2.0, {"pinknoise", "highpass", "500", "lowpass", "7000", "tremolo", "13", "25"}}},
        {"spray", {0.8, {"whitenoise", "highpass", "3000", "lowpass", "10000"}}},
        {"blower",
         {2.0, {"brownnoise", "highpass", "120", "lowpass", "2200", "tremolo", "70", "20"}}},
        {"steam", {1.6, {"whitenoise", "bandpass", "4000", "3000", "tremolo", "3", "40"}}},
        {"rub", {0.6, {"pinknoise", "bandpass", "1300", "700", "tremolo", "9", "90"}}},
        {"snip", {0.06, {"whitenoise", "highpass", "2500"}}},
        {"pluck", {0.09, {"pinknoise", "bandpass", "2600", "900"}}},
        {"pop", {0.11, {"pinknoise", "lowpass", "900"}}},
    };
    return m;
}

std::vector<std::string> noiseCommand(const std::string& out, const std::string& style,
                                      double length) {
    const Noise& n = noises().at(style);
    std::vector<std::string> cmd = soxSynth(out);
    // Judged by the style's default length, not the requested one: a longer snip keeps its sharp
    // attack.
    bool shortOne = n.length < 0.2;
    auto one = [&](double len) {
        cmd.insert(cmd.end(), {"synth", num(len)});
        cmd.insert(cmd.end(), n.tone.begin(), n.tone.end());
        // Short sounds snap on and die away; long ones swell and fade so they can loop.
        cmd.insert(cmd.end(), {"fade", "q", num(shortOne ? 0.002 : std::min(0.12, len / 4)),
                               num(len), num(shortOne ? len * 0.85 : std::min(0.3, len / 3))});
    };
    one(length);
    if (style == "snip") {  // the two blades meeting: a second, brighter click
        cmd.push_back(":");
        one(length * 1.4);
    }
    cmd.insert(cmd.end(), {"pad", "0", "0.05", "norm", "-3"});
    return cmd;
}

// Empty parts are dropped, so "C6,,E6," gives just C6 and E6.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string part;
    while (std::getline(ss, part, sep))
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

// Reads a capital letter, an optional # or b, and one octave digit from 0 to 8; anything else but
// "R" gives -1.
double noteFrequency(const std::string& name) {
    if (name == "R") return 0;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int semi = semis[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semi;
        ++i;
    } else if (name[i] == 'b') {
        --semi;
        ++i;
    }
    // Exactly one character must be left after the accidental. For "C#" the size test fails first,
    // so nothing is read past the name.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return -1;
    // MIDI numbering, with C4 at 60. A4 gives 5 * 12 + 9 = 69, hence 440 Hz. Accidentals may cross
    // the octave: Cb4 is 59, the same as B3.
    int midi = (name[i] - '0' + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// These are the programs planSound puts first in its commands; a new one there has to be added
// here.
std::vector<std::string> soundTools() { return {"espeak-ng", "sox", "lame"}; }

bool checkSound(const Entry& e, std::string& error) {
    // The parameters each recipe accepts. One that planSound starts to read must be listed here,
    // or entries using it are refused.
    static const std::map<std::string, std::vector<std::string>> keys = {
        {"voice", {"text", "say", "pitch", "speed", "voice"}},
        {"click", {"style", "pitch"}},
        {"chime", {"notes", "step", "tail"}},
        {"music", {"tune"}},
        {"noise", {"style", "length"}},
    };
    auto it = keys.find(e.recipe);
    if (it == keys.end()) {
        error = "unknown sound recipe '" + e.recipe + "' (voice, click, chime, music, noise)";
        return false;
    }
    for (const auto& [k, v] : e.params) {
        bool ok = false;
        for (const auto& allowed : it->second) ok = ok || allowed == k;
        if (!ok) {
            error = "sound recipe '" + e.recipe + "' has no parameter '" + k + "'";
            return false;
        }
    }
    if (e.recipe == "chime") {
        // The same default notes appear in planSound and should change together. Rests are refused
        // as well, since "R" has the frequency 0.
        auto notes = split(e.text("notes", "C6,E6,G6"), ',');
        for (const auto& n : notes)
            if (noteFrequency(n) <= 0) {
                error = "'" + n + "' is not a note (like C6, F#5, Bb4)";
                return false;
            }
    }
    if (e.recipe == "music" && !tunes().count(e.text("tune"))) {
        error = "unknown tune '" + e.text("tune") + "' (main, level)";
        return false;
    }
    if (e.recipe == "noise") {
        if (!noises().count(e.text("style"))) {
            error = "unknown noise style '" + e.text("style") +
                    "' (shower, spray, blower, steam, rub, snip, pluck, pop)";
            return false;
        }
        // The default of 1 only lets an entry without length= pass the range test; planSound then
        // uses the style's own length. Zero is refused, 30 is accepted.
        double len = e.number("length", 1);
        if (len <= 0 || len > 30) {
            error = "length= must be between 0 and 30 seconds";
            return false;
        }
    }
    if (e.recipe == "click") {
        std::string style = e.text("style", "pop");
        if (style != "pop" && style != "tick" && style != "bubble") {
            error = "unknown click style '" + style + "' (pop, tick, bubble)";
            return false;
        }
    }
    return true;
}

// A failed check leaves `plan` untouched. File names inside `dir` are fixed, so two sounds planned
// into the same folder would overwrite each other.
bool planSound(const Entry& e, const std::string& dir, SoundPlan& plan, std::string& error) {
    if (!checkSound(e, error)) return false;
    plan.commands.clear();
    plan.result = dir + "/out.mp3";
    const std::string wav = dir + "/sound.wav";

    if (e.recipe == "voice") {
        std::string text = e.text("text", voiceTextFromFileName(e.file));
        // say= wins over text=, which wins over the words taken from the file name. This allows a
        // spelling meant only for the speech engine.
        std::string say = e.text("say", text);
        const std::string raw = dir + "/voice.wav";
        // A bright, friendly female voice, a little slower than the default.
        plan.commands.push_back({"espeak-ng", "-v", e.text("voice", "en-us+f4"), "-p",
                                 e.text("pitch", "72"), "-s", e.text("speed", "150"), "-a", "170",
                                 "-w", raw, say});
        // Brings the speech to the common rate and format, with 0.05 seconds of silence before it
        // and 0.15 after.
        plan.commands.push_back({"sox", "-R", raw, "-r", kRate, "-c", "1", "-b", "16", wav, "pad",
                                 "0.05", "0.15", "norm", "-2"});
    } else if (e.recipe == "click") {
        std::string style = e.text("style", "pop");
        // A factor on every frequency of the click: pitch 2 makes the pop glide from 840 to 2600
        // Hz.
        double p = e.number("pitch", 1.0);
        std::vector<std::string> cmd = soxSynth(wav);
        if (style == "pop")
            cmd.insert(cmd.end(), {"synth", "0.09", "sine", num(420 * p) + "/" + num(1300 * p),
                                   "fade", "q", "0.002", "0.09", "0.07"});
        else if (style == "tick")
            cmd.insert(cmd.end(), {"synth", "0.05", "triangle", num(1800 * p), "fade", "q", "0.001",
                                   "0.05", "0.045", "lowpass", "4000"});
        else
            cmd.insert(cmd.end(), {"synth", "0.13", "sine", num(300 * p) + "/" + num(1500 * p),
                                   "tremolo", "40", "40", "fade", "q", "0.003", "0.13", "0.09"});
        cmd.insert(cmd.end(), {"pad", "0", "0.06", "norm", "-2"});
        plan.commands.push_back(cmd);
    } else if (e.recipe == "chime") {
        std::vector<Note> notes;
        double step = e.number("step", 0.08), tail = e.number("tail", 0.9);
        for (const auto& n : split(e.text("notes", "C6,E6,G6"), ','))
            notes.push_back({noteFrequency(n), step});
        // Only the last note rings on: three notes with the defaults last 0.08 + 0.08 + 0.9 = 1.06
        // seconds.
        notes.back().beats = tail;
        const std::string dry = dir + "/dry.wav";
        // A beat of 1.0 makes the notes' beats plain seconds. The dry file is separate so that the
        // reverb, in the next command, runs across all notes instead of within each chain.
        plan.commands.push_back(sequence(dry, notes, 1.0, "pluck", 0.9, -3));
        plan.commands.push_back(
            {"sox", "-R", dry, wav, "reverb", "40", "50", "70", "pad", "0", "0.2", "norm", "-2"});
    } else if (e.recipe == "noise") {
        std::string style = e.text("style");
        plan.commands.push_back(
            noiseCommand(wav, style, e.number("length", noises().at(style).length)));
    } else {  // music
        const Tune& t = tunes().at(e.text("tune"));
        double beat = 60.0 / t.bpm;
        std::vector<Note> melody = parseTune(t.melody), bass = parseTune(t.bass);
        double beats = 0;
        for (const Note& n : melody) beats += n.beats;
        const std::string mel = dir + "/melody.wav", low = dir + "/bass.wav",
                          drums = dir + "/drums.wav";
        plan.commands.push_back(sequence(mel, melody, beat, "pluck", 0.85, -2));
        plan.commands.push_back(sequence(low, bass, beat, "triangle", 0.6, -6));
        // Rounding first keeps a sum of fractions that lands just under a whole number from losing
        // a beat in the cast.
        plan.commands.push_back(percussion(drums, static_cast<int>(std::lround(beats)), beat));
        // Each -v sets the volume of the file after it; norm then brings the mix to a peak of -3
        // dB.
        plan.commands.push_back({"sox", "-R", "-m", "-v", "1.0", mel, "-v", "0.8", low, "-v", "0.6",
                                 drums, wav, "norm", "-3"});
    }
    plan.commands.push_back(lame(wav, plan.result));
    return true;
}

}  // namespace assetgen
