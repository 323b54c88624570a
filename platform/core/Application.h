// Application-wide facts the game reads (platform, target frame rate, data folder) and requests it makes
// (quit). The frame loop itself is Engine. The platform, frame rate, pause and quit belong to a run (each
// engine context has its own); where the files are belongs to the process.
#pragma once

#include <string>

#include "platform/core/EngineContext.h"

namespace loom {

enum class RuntimePlatform { Editor, Desktop, Android, IPhone, WebGL };

class Application {
public:
    static int targetFrameRate() { return s_->targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_->targetFrameRate = fps; }
    static RuntimePlatform platform() { return s_->platform; }
    static void setPlatform(RuntimePlatform p) { s_->platform = p; }
    static bool isEditor() { return s_->platform == RuntimePlatform::Editor; }
    static bool isMobilePlatform() {
        return s_->platform == RuntimePlatform::Android || s_->platform == RuntimePlatform::IPhone;
    }
    static bool isFocused() { return !s_->paused; }
    static bool isPaused() { return s_->paused; }
    static void setPaused(bool p) { s_->paused = p; }
    static void Quit() { s_->quitRequested = true; }
    static bool quitRequested() { return s_->quitRequested; }
    static void clearQuit() { s_->quitRequested = false; }
    // Where the game keeps its files (store, analytics log); empty when there is no usable folder.
    static const std::string& dataPath() { return dataPath_; }
    static void setDataPath(std::string p) { dataPath_ = std::move(p); }
    static const std::string& assetsPath() { return assetsPath_; }
    static void setAssetsPath(std::string p) { assetsPath_ = std::move(p); }
    // The assets folder to use when none is found from the working folder or the program's own place
    // (the source folder of the build the program was made by); empty: none.
    static const std::string& assetsFallback() { return assetsFallback_; }
    static void setAssetsFallback(std::string p) { assetsFallback_ = std::move(p); }

private:
    struct State {
        int targetFrameRate = -1;
        RuntimePlatform platform = RuntimePlatform::Desktop;
        bool paused = false;
        bool quitRequested = false;
    };
    static inline PerContext<State> s_;
    // The process's, read by every context.
    static inline std::string dataPath_ = ".";
    static inline std::string assetsPath_ = "assets";
    static inline std::string assetsFallback_;
};

}  // namespace loom
