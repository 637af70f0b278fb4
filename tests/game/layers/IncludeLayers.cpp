#include "tests/game/layers/IncludeLayers.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The layer `path` lies in: the deepest layer folder that holds it; empty when none does.
std::string LayerOf(const LayerLinks& layers, const std::string& path) {
    std::string best;
    for (const auto& [folder, links] : layers)
        if (path.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
    return best;
}

// Every layer `layer` reaches through its links.
std::set<std::string> Below(const LayerLinks& layers, const std::string& layer) {
    std::set<std::string> reached;
    std::vector<std::string> todo = {layer};
    while (!todo.empty()) {
        std::string next = todo.back();
        todo.pop_back();
        auto found = layers.find(next);
        if (found == layers.end()) continue;
        for (const std::string& link : found->second)
            if (reached.insert(link).second) todo.push_back(link);
    }
    return reached;
}

}  // namespace

LayerLinks ReadLayerLinks(std::istream& in) {
    LayerLinks layers;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string folder, link;
        if (!(words >> folder)) continue;
        std::set<std::string>& links = layers[folder];
        while (words >> link) links.insert(link);
    }
    return layers;
}

std::vector<WrongInclude> FindWrongIncludes(const LayerLinks& layers, const fs::path& root,
                                            int* filesRead) {
    static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    std::map<std::string, std::set<std::string>> below;
    for (const auto& [folder, links] : layers) below[folder] = Below(layers, folder);

    std::vector<std::string> files;
    for (const auto& [folder, links] : layers) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() ||
                (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            std::string name = fs::relative(path, root).generic_string();
            if (LayerOf(layers, name) == folder) files.push_back(name);
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<WrongInclude> wrong;
    for (const std::string& name : files) {
        const std::string layer = LayerOf(layers, name);
        std::ifstream in(root / name);
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(text, match, include)) continue;
            const bool quoted = match[1] == "\"";
            const std::string header = match[2];
            const std::string target = LayerOf(layers, header);
            std::string why;
            if (target.empty()) {
                // Angle brackets name libraries; a quoted name is one of the project's headers.
                if (quoted) why = "which is in none of the game's layers";
            } else if (target != layer && !below.at(layer).contains(target)) {
                why = below.at(target).contains(layer)
                          ? "a layer above " + layer + " (an include that runs up)"
                          : "a layer beside " + layer + " (an include that runs sideways)";
                why = "from " + target + ", " + why;
            }
            if (why.empty()) continue;
            wrong.push_back(
                {name, number,
                 name + ":" + std::to_string(number) + ": includes " + header + ", " + why});
        }
    }
    if (filesRead) *filesRead = static_cast<int>(files.size());
    return wrong;
}
