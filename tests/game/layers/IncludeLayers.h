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

// One #include, or one forward declaration, that leaves what its layer links.
struct WrongReference {
    std::string file;  // relative to the source root
    int line = 0;
    std::string message;  // "file:line: ..."
};

// Reads every .h and .cpp under each layer's folder under `root` (a file belongs to the deepest
// layer folder holding it) and returns each #include that names a header outside the file's own
// layer and the layers it links, directly or through others: one that runs up (into a layer that
// links the file's own), sideways (into a layer neither above nor below) or out of the game's
// layers. `filesRead` counts the files read.
std::vector<WrongReference> FindWrongIncludes(const LayerLinks& layers,
                                              const std::filesystem::path& root, int* filesRead);

// Reads the same files and returns each forward declaration (`class X;`, `struct X;`, also inside
// a namespace or a class) of a type that only layers the file's own does not link define: a
// declaration that names a type from above or beside without an include. A type is defined by a
// header's `class X` or `struct X` with a body or a base list; a name no layer's header defines
// (a library's type, one of a source file) is not looked at.
std::vector<WrongReference> FindWrongDeclarations(const LayerLinks& layers,
                                                  const std::filesystem::path& root);
