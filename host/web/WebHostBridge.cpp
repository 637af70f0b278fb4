/*
 * Passes each host call to the recording base class and logs it, then acts on two of them: saving
 * an image offers the file to the page, and getInstance runs the title's back handler. The result
 * is the base class's own.
 */
#include "host/web/WebHostBridge.h"

#include <emscripten.h>

#include "app/HostClasses.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace host {

bool WebHostBridge::callStatic(const std::string& cls, const std::string& method,
                               const std::string& signature, const std::vector<std::string>& args) {
    bool found = RecordingHost::callStatic(cls, method, signature, args);
    std::string joined;
    for (const std::string& arg : args) joined += (joined.empty() ? "" : ", ") + arg;
    engine::Log::debug("host call %s.%s(%s)", cls.c_str(), method.c_str(), joined.c_str());
    if (cls == plumora::host_classes::kNativeBridge && method == "SaveImageAndroidJNI" &&
        !args.empty()) {
        // args[0] is the picture's file name; the page gets both its full writable path and this
        // name.
        std::string path = engine::FileUtils::shared().writableFilePath(args[0]);
        // The page answers later, through plumora_share_done (see main.cpp).
        EM_ASM({ Module.plumoraOfferSharedPicture(UTF8ToString($0), UTF8ToString($1)); },
               path.c_str(), args[0].c_str());
    }
    if (cls == plumora::host_classes::kHostActivity && method == "getInstance" && titleBack_)
        titleBack_();
    return found;
}

}  // namespace host
