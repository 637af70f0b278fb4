#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <set>
#include <string>
#include <vector>

// The game's layers as CMake records them (cmake/GameLayers.cmake): each layer's folder and the
// folders of the layers it links directly.
using LayerLinks = std::map<std::string, std::set<std::string>>;

// Reads the layer file: one line a layer, its folder then the folders it links.
LayerLinks ReadLayerLinks(std::istream& in);

// One #include that leaves what its layer links.
struct WrongInclude {
    std::string file;  // relative to the source root
    int line = 0;
    std::string message;  // "file:line: ..."
};

// Reads every .h and .cpp under each layer's folder under `root` (a file belongs to the deepest
// layer folder holding it) and returns each #include that names a header outside the file's own
// layer and the layers it links, directly or through others: one that runs up (into a layer that
// links the file's own), sideways (into a layer neither above nor below) or out of the game's
// layers. `filesRead` counts the files read.
std::vector<WrongInclude> FindWrongIncludes(const LayerLinks& layers,
                                            const std::filesystem::path& root, int* filesRead);
