#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes `bytes` as the file `path` so that readers see the old file or the new one, never a
// mix, and the new one survives a power cut once this returns true: a freshly created temporary
// file beside it (exclusive create, never through a link), synced, renamed over whatever stands
// at `path` (a link there is replaced, its target never written), then the folder synced. False
// with `why` set (what failed and the system's reason) when it cannot; the temporary file is
// then removed and `path` left as it was. Safe to call from any thread.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* why);

// The same with what `write` puts into the file it is given (a stream over the temporary file;
// it neither closes nor syncs it): false from it fails the write, with `why` set by it or, left
// empty, to the stream's error.
using FileWriter = std::function<bool(std::FILE* file, std::string* why)>;
bool writeFileAtomically(const std::string& path, const FileWriter& write, std::string* why);

// The temporary file writeFileAtomically uses for `path`; a write cut short (the process killed)
// leaves it behind, and the next write replaces it.
std::string temporaryPath(const std::string& path);

}  // namespace engine
