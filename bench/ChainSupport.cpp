#include "bench/ChainSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace bench {

bool readScriptFiles(const std::vector<std::string>& names, std::string& text, std::string& error) {
    const std::filesystem::path scripts = PLUMORA_SCRIPTS_DIR;
    for (const std::string& name : names) {
        std::ifstream file(scripts / name, std::ios::binary);
        if (!file) {
            error = "cannot read " + (scripts / name).string();
            return false;
        }
        std::ostringstream content;
        content << file.rdbuf();
        text += content.str();
        // A file without a final newline must not run its last line into the next file's first.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    return true;
}

bool loadChainScripts(const std::vector<std::string>& names, const std::string& outDir,
                      host::Script& script, std::string& error) {
    std::string text;
    if (!readScriptFiles(names, text, error)) return false;
    host::ScriptError scriptError;
    if (!host::parseScript(text, script, scriptError) ||
        !host::resolveScriptFiles(script, outDir, scriptError)) {
        error = scriptError.text();
        return false;
    }
    return true;
}

ScratchFolder::ScratchFolder(const std::string& name) {
    // The process id keeps two runs of a benchmark on one machine apart.
    path_ = (std::filesystem::temp_directory_path() /
             (name + "-" + std::to_string(static_cast<long>(getpid()))))
                .string();
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bench
