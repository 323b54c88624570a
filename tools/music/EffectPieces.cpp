// The run's sound effects, each under a second or two, written at 60 bpm so a beat is a second:
//   Yarn      a soft wooden "bloop" up a fifth — friendly, heard often;
//   Diamond   a bright bell sparkle climbing an octave and a fifth;
//   Hit       a dull thud with a short scrape and a falling tone;
//   DoorRight a quick rising major chime;
//   DoorWrong a low buzz bending down;
//   Scissors  two quick metal snips;
//   Won       a short brass fanfare with a bell on top;
//   Lost      a slow falling "wah-wah" line.
#include "tools/music/Pieces.h"

namespace loomtools {

namespace {

Piece Effect(std::string file, Score s, float loudness, float reverb = 0.15f) {
    return {std::move(file), std::move(s), {reverb, loudness}, false};
}

Piece Yarn() {
    Score s(60, 1);
    s.Melody(Instrument::Marimba, 0.8f, "G5:.07 D6:.25");
    s.Melody(Instrument::Pluck, 0.25f, "G6:.07 D7:.2");
    return Effect("sfx/Yarn.ogg", s, 0.16f);
}

Piece Diamond() {
    Score s(60, 1);
    s.Melody(Instrument::Bell, 0.7f, "E6:.06 B6:.06 E7:.4");
    s.Melody(Instrument::Bell, 0.3f, "-:.09 G#7:.3");
    return Effect("sfx/Diamond.ogg", s, 0.15f, 0.25f);
}

Piece Hit() {
    Score s(60, 1);
    s.Add({0.0, 0.05, 60, 0, 1.0f, Instrument::Kick}, 1.0f);
    s.Add({0.0, 0.12, 50, 38, 0.9f, Instrument::Noise}, 0.6f);
    s.Add({0.0, 0.22, 45, 33, 0.9f, Instrument::Bass}, 0.7f);
    return Effect("sfx/Hit.ogg", s, 0.22f, 0.08f);
}

Piece DoorRight() {
    Score s(60, 1);
    s.Melody(Instrument::Bell, 0.5f, "C6:.06 E6:.06 G6:.06 C7:.45");
    s.Melody(Instrument::Marimba, 0.6f, "C5:.06 E5:.06 G5:.06 C6:.3");
    return Effect("sfx/DoorRight.ogg", s, 0.16f, 0.25f);
}

Piece DoorWrong() {
    Score s(60, 1);
    s.Add({0.0, 0.16, 51, 50, 1.0f, Instrument::Brass}, 0.6f);
    s.Add({0.0, 0.16, 39, 38, 1.0f, Instrument::Bass}, 0.6f);
    s.Add({0.2, 0.35, 50, 44, 1.0f, Instrument::Brass}, 0.6f);
    s.Add({0.2, 0.35, 38, 32, 1.0f, Instrument::Bass}, 0.6f);
    return Effect("sfx/DoorWrong.ogg", s, 0.18f, 0.1f);
}

Piece Scissors() {
    Score s(60, 1);
    for (double t : {0.0, 0.14}) {
        s.Add({t, 0.03, 103, 96, 1.0f, Instrument::Noise}, 0.9f);
        s.Add({t + 0.03, 0.02, 96, 0, 0.6f, Instrument::HiHat}, 0.5f);
        s.Add({t + 0.01, 0.05, 100, 0, 0.5f, Instrument::Bell}, 0.12f);
    }
    return Effect("sfx/Scissors.ogg", s, 0.16f, 0.05f);
}

Piece Won() {
    Score s(60, 1);
    s.Melody(Instrument::Brass, 0.5f, "G4:.13 C5:.13 E5:.13 G5:.3 E5:.12 G5:.8");
    s.Melody(Instrument::Brass, 0.35f, "-:.39 C5:.3 C5:.12 E5:.8");
    s.Melody(Instrument::Bell, 0.25f, "-:.81 G6:.1 C7:.1 E7:.6");
    s.Add({0.81, 0.1, 60, 0, 1.0f, Instrument::Kick}, 0.5f);
    s.Add({0.81, 0.1, 60, 0, 1.0f, Instrument::Clap}, 0.4f);
    return Effect("sfx/Won.ogg", s, 0.17f, 0.25f);
}

Piece Lost() {
    Score s(60, 1);
    s.Melody(Instrument::Brass, 0.5f, "G4:.3 F#4:.3 F4:.3");
    s.Add({0.9, 0.7, 64, 62.5, 1.0f, Instrument::Brass}, 0.5f);
    s.Melody(Instrument::Bass, 0.4f, "G2:.3 F#2:.3 F2:.3 E2:.7");
    return Effect("sfx/Lost.ogg", s, 0.16f, 0.2f);
}

}  // namespace

std::vector<Piece> EffectPieces() { return {Yarn(), Diamond(), Hit(), DoorRight(), DoorWrong(), Scissors(), Won(), Lost()}; }

}  // namespace loomtools
