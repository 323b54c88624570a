// LevelTemplateSaver: writes the track laid out under the level editing tool's "Level" root as a level
// template in the format the game loads: a root named after the file with its end marker, a start
// platform where the character stands, the laid platforms and the props placed on them (written beside
// the platforms, since an instance of a template is written as the template plus its overrides). The
// same text, loaded in memory, is what the editor plays when the designer tries the track.
//
// A file already there is never overwritten without a copy: it is first renamed to the first free
// "<file>.bak", "<file>.bak2", ... name. The new text goes to a temporary file first, so a failed write
// leaves the old file (or its copy) whole.
#pragma once

#include <filesystem>
#include <string>

#include "platform/math/Vector3.h"

namespace loom {
class GameObject;
}

namespace loomline {

struct LevelSaveTemplates {
    const loom::GameObject* platform = nullptr;       // what the laid platforms are clones of
    const loom::GameObject* startPlatform = nullptr;  // the ground the character starts on
    const loom::GameObject* endMarker = nullptr;      // what stands after the last platform
};

class LevelTemplateSaver {
public:
    // How far behind the character (who starts at z = 0) the start platform reaches.
    static constexpr float kStartGroundBack = -6.0f;
    // A fall zone (a drop's, the end marker) reaches across the whole track, 3 units up and 1.2 along it,
    // as the shipped levels' do: the character starts to fall only inside one, so a zone narrower than
    // the track would let it walk on over the edge in the lanes it leaves out.
    static constexpr loom::Vector3 kFallZoneScale{14.0f, 3.0f, 1.2f};

    // The text of `level` (its children are the laid platforms, in order, with the props placed on them)
    // as a level template named after `name` (a file name; errors name it): "" with `text` set, else the
    // one line that says why not. The track is left as it was.
    static std::string Compose(loom::GameObject& level, const LevelSaveTemplates& templates, const std::string& name,
                               std::string& text);

    // Saves `level` to `file` as Compose writes it. "" when saved, else the one line that says why not
    // (nothing written then). `backup` is set to the copy of an earlier file.
    static std::string Save(loom::GameObject& level, const LevelSaveTemplates& templates,
                            const std::filesystem::path& file, std::filesystem::path& backup);

    // Whether `go` was cloned from `original`, directly or through clones of clones (a platform of an
    // opened template is a clone of the file's object, itself an instance of the platform template).
    static bool IsCloneOf(const loom::GameObject& go, const loom::GameObject* original);

    // The first free backup name for `file`.
    static std::filesystem::path FreeBackupName(const std::filesystem::path& file);
};

}  // namespace loomline
