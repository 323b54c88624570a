// Application-wide facts the game reads (platform, target frame rate, data folder) and requests it makes
// (quit). The frame loop itself is Engine.
#pragma once

#include <string>

namespace loom {

enum class RuntimePlatform { Editor, Desktop, Android, IPhone, WebGL };

class Application {
public:
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static RuntimePlatform platform() { return platform_; }
    static void setPlatform(RuntimePlatform p) { platform_ = p; }
    static bool isEditor() { return platform_ == RuntimePlatform::Editor; }
    static bool isMobilePlatform() {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone;
    }
    static bool isFocused() { return !paused_; }
    static bool isPaused() { return paused_; }
    static void setPaused(bool p) { paused_ = p; }
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void clearQuit() { quitRequested_ = false; }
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
    static inline int targetFrameRate_ = -1;
    static inline RuntimePlatform platform_ = RuntimePlatform::Desktop;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
    static inline std::string dataPath_ = ".";
    static inline std::string assetsPath_ = "assets";
    static inline std::string assetsFallback_;
};

}  // namespace loom
