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

// For every layer, the layers it reaches.
std::map<std::string, std::set<std::string>> AllBelow(const LayerLinks& layers) {
    std::map<std::string, std::set<std::string>> below;
    for (const auto& [folder, links] : layers) below[folder] = Below(layers, folder);
    return below;
}

// How `target` lies from `layer`, which does not reach it, for `what` ("an include").
std::string Direction(const std::map<std::string, std::set<std::string>>& below,
                      const std::string& layer, const std::string& target,
                      const std::string& what) {
    return below.at(target).contains(layer)
               ? "a layer above " + layer + " (" + what + " that runs up)"
               : "a layer beside " + layer + " (" + what + " that runs sideways)";
}

// Every .h and .cpp of the layers' folders under `root`, relative to it, sorted.
std::vector<std::string> LayerFiles(const LayerLinks& layers, const fs::path& root) {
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
    return files;
}

// Calls `visit(number, text)` for each line of the file `name` under `root`, counted from 1.
template <typename Visit>
void ForEachLine(const fs::path& root, const std::string& name, Visit visit) {
    std::ifstream in(root / name);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) visit(number, text);
}

// The fault `what` at line `number` of the file `name`.
WrongReference Fault(const std::string& name, int number, const std::string& what) {
    return {name, number, name + ":" + std::to_string(number) + ": " + what};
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

std::vector<WrongReference> FindWrongIncludes(const LayerLinks& layers, const fs::path& root,
                                              int* filesRead) {
    static const std::regex include(R"(^\s*#\s*include\s*(["<])([^">]+)[">])");
    const std::map<std::string, std::set<std::string>> below = AllBelow(layers);
    const std::vector<std::string> files = LayerFiles(layers, root);

    std::vector<WrongReference> wrong;
    for (const std::string& name : files) {
        const std::string layer = LayerOf(layers, name);
        ForEachLine(root, name, [&](int number, const std::string& text) {
            std::smatch match;
            if (!std::regex_search(text, match, include)) return;
            const bool quoted = match[1] == "\"";
            const std::string header = match[2];
            const std::string target = LayerOf(layers, header);
            std::string why;
            if (target.empty()) {
                // Angle brackets name libraries; a quoted name is one of the project's headers.
                if (quoted) why = "which is in none of the game's layers";
            } else if (target != layer && !below.at(layer).contains(target)) {
                why = "from " + target + ", " + Direction(below, layer, target, "an include");
            }
            if (!why.empty())
                wrong.push_back(Fault(name, number, "includes " + header + ", " + why));
        });
    }
    if (filesRead) *filesRead = static_cast<int>(files.size());
    return wrong;
}

std::vector<WrongReference> FindWrongDeclarations(const LayerLinks& layers, const fs::path& root) {
    // A type's definition starts a line: `class X {`, `struct X : Base`, `class X final`, the head
    // alone (its base list or body on the next line), also after a template head.
    static const std::regex definition(
        R"(^\s*(?:template\s*<.*>\s*)?(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:\{|:(?!:)|$))");
    // A declaration without a body, anywhere on a line: `class X;`, `namespace a { class X; }`.
    static const std::regex declaration(R"((^|[^\w])(class|struct)\s+(\w+)\s*;)");
    const std::map<std::string, std::set<std::string>> below = AllBelow(layers);
    const std::vector<std::string> files = LayerFiles(layers, root);

    std::map<std::string, std::set<std::string>> definedIn;  // type name -> layers
    for (const std::string& name : files) {
        if (!name.ends_with(".h")) continue;
        ForEachLine(root, name, [&](int, const std::string& text) {
            std::smatch match;
            if (std::regex_search(text, match, definition))
                definedIn[match[1]].insert(LayerOf(layers, name));
        });
    }

    std::vector<WrongReference> wrong;
    for (const std::string& name : files) {
        const std::string layer = LayerOf(layers, name);
        ForEachLine(root, name, [&](int number, const std::string& text) {
            const std::string code = text.substr(0, text.find("//"));
            for (auto it = std::sregex_iterator(code.begin(), code.end(), declaration);
                 it != std::sregex_iterator(); ++it) {
                const std::string type = (*it)[3];
                // `enum class X;` declares an enumeration, which no header here defines apart.
                if (code.substr(0, static_cast<size_t>(it->position(2))).ends_with("enum "))
                    continue;
                auto defined = definedIn.find(type);
                if (defined == definedIn.end()) continue;
                const std::set<std::string>& owners = defined->second;
                const bool reachable = std::any_of(owners.begin(), owners.end(), [&](auto& owner) {
                    return owner == layer || below.at(layer).contains(owner);
                });
                if (reachable) continue;
                const std::string& owner = *owners.begin();
                wrong.push_back(Fault(name, number,
                                      "declares " + type + ", a type of " + owner + ", " +
                                          Direction(below, layer, owner, "a declaration")));
            }
        });
    }
    return wrong;
}
