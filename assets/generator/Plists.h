#pragma once

// Property-list files of the pack: particle definitions in our own keys, and the two string
// tables. Written as XML through libplist, so they are exactly what the engine's reader expects.

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

enum class ParticleType { String, Integer, Real, Bool, Color };

struct ParticleKey {
    const char* name;
    ParticleType type;
    const char* fallback;  // used when the manifest does not give the key
};

// Every key of a particle definition, in the order they are written.
const std::vector<ParticleKey>& particleKeys();

bool checkParticle(const Entry& e, const Manifest& m, std::string& error);
bool checkStrings(const Entry& e, std::string& error);
bool writeParticle(const Entry& e, const std::string& path, std::string& error);
bool writeStrings(const Entry& e, const std::string& path, std::string& error);

}  // namespace assetgen
