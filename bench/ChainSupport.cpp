/*
 * Gives benchmarks their game scripts, a way to run another program and a place for its files.
 * Script names go through readScriptFiles, which joins the texts, and loadChainScripts then parses
 * the result and resolves its output files against a folder, often the path() of a ScratchFolder.
 * That folder has to outlive whatever still writes into it.
 */
#include "bench/ChainSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
        // Appends to what the caller passed in; after a failure the text of the earlier files is
        // still there.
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
    // Resolving works on the parsed script, so it comes second, and a failed parse skips it. Both
    // report through scriptError.
    if (!host::parseScript(text, script, scriptError) ||
        !host::resolveScriptFiles(script, outDir, scriptError)) {
        error = scriptError.text();
        return false;
    }
    return true;
}

bool runProgram(const std::vector<std::string>& words, long* peakKb, const std::string& input) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!input.empty()) posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable strings, and its pointers stay good only while copies is not resized.
    std::vector<std::string> copies = words;
    std::vector<char*> argv;
    for (std::string& word : copies) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    rusage usage{};
    // The chain stops at the first failure, so nothing is waited for unless a child was started.
    // Death by a signal fails WIFEXITED and counts as failure too.
    bool ok = !words.empty() &&
              posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ) == 0 &&
              wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
              WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&files);
    // Still zero when no child was started; filled even when the child exits with an error.
    if (peakKb) *peakKb = usage.ru_maxrss;
    return ok;
}

// Objects alive together in one process need different names, or the first to end removes the
// other's folder.
ScratchFolder::ScratchFolder(const std::string& name) {
    // The process id keeps two runs of a benchmark on one machine apart.
    path_ = (std::filesystem::temp_directory_path() /
             (name + "-" + std::to_string(static_cast<long>(getpid()))))
                .string();
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bench
