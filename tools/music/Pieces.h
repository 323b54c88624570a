// Pieces: the game's own music and sound effects, written as note data. Four loops, one per mood of the
// game (the menu, the run, the pause, the finish), and the short effects of a run.
#pragma once

#include <string>
#include <vector>

#include "tools/music/Master.h"
#include "tools/music/Score.h"

namespace loomtools {

struct Piece {
    std::string file;  // under the audio folder: "music/Run.ogg", "sfx/Yarn.ogg"
    Score score;
    MixSettings mix;
    bool loop = false;
};

std::vector<Piece> MusicPieces();
std::vector<Piece> EffectPieces();

}  // namespace loomtools
