#pragma once

// Sounds: voice lines spoken by espeak-ng, clicks, chimes and music loops synthesised by sox,
// all encoded to MP3 by lame. A sound is planned as a list of commands run one after another in
// the job's own work folder.

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

struct SoundPlan {
    std::vector<std::vector<std::string>> commands;
    std::string result;  // the MP3 the last command writes, inside the work folder
};

bool checkSound(const Entry& e, std::string& error);
bool planSound(const Entry& e, const std::string& workDir, SoundPlan& plan, std::string& error);

// The tools the sound recipes need, for a check before any work starts.
std::vector<std::string> soundTools();

// "A4" → 440, "C#5", "Bb3"; 0 for a rest ("R"); negative when the name is not a note.
double noteFrequency(const std::string& name);

}  // namespace assetgen
