// ScriptedInput: an input backend that plays an input script (see InputScript for the format), one line
// per frame, for headless runs (`--input FILE`) and tests. The whole script is checked when it is
// loaded, so a bad line stops the run before its first frame. After the last line every frame is idle:
// whatever is still held stays held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"

namespace loom {

class ScriptedInput final : public InputSource {
public:
    // Throws InputScriptError for a file that cannot be read or holds a bad line.
    static ScriptedInput FromFile(const std::string& path) { return ScriptedInput(InputScript::Load(path)); }
    static ScriptedInput FromText(std::string_view text, const std::string& name = "<input>") {
        return ScriptedInput(InputScript::Parse(text, name));
    }
    explicit ScriptedInput(InputScript script) : script_(std::move(script)) {}

    void PollInput() override;

    // Whether every frame of the script has been played.
    bool finished() const { return line_ >= script_.lines().size(); }
    std::int64_t framesPlayed() const { return played_; }
    const InputScript& script() const { return script_; }

private:
    InputScript script_;
    std::size_t line_ = 0;
    int repeatDone_ = 0;  // frames of the current line already played
    std::int64_t played_ = 0;
};

}  // namespace loom
