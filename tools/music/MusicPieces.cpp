// The four music loops. Each is written in bars, ends on a chord that leads back into its first bar,
// and has its own tempo, key and instruments, so a player hears at once where they are:
//   Menu     100 bpm, F major — marimba and bells over a bouncy pluck bass, easy-going;
//   Run      128 bpm, A minor — four-on-the-floor, driving octave bass, a hooky lead, busy arpeggio;
//   Paused    76 bpm, C major sevenths — a warm pad and a music box, no drums: time stands still;
//   Finished 116 bpm, G major — a brass fanfare with claps and sparkling bells: you made it.
#include "tools/music/Pieces.h"

namespace loomtools {

namespace {

Piece Menu() {
    Score s(100, 12);
    const auto chords = Score::Chords("F Am Bb C F Am Bb C Dm Bb Gm C", 4);
    const auto bass = Score::Chords("F Am Bb C F Am Bb C Dm Bb Gm C", 2);
    s.Melody(Instrument::Bell, 0.32f,
             "A5:1 C6:1 A5:.5 G5:.5 F5:1  E5:1.5 C5:.5 E5:1 A5:1  D6:1 C6:.5 Bb5:.5 A5:1 F5:1  G5:3 -:1 "
             "A5:1 C6:1 A5:.5 G5:.5 F5:1  E5:1 G5:.5 A5:.5 C6:2  D6:1 F6:1 D6:.5 C6:.5 Bb5:1  G5:2 -:2 "
             "F5:.5 A5:.5 D6:1 C6:.5 A5:.5 F5:1  D5:.5 F5:.5 Bb5:1 A5:.5 F5:.5 D5:1 "
             "G5:1 Bb5:1 D6:1 C6:.5 Bb5:.5  A5:1 G5:1 E5:1 C5:1");
    s.Arpeggio(Instrument::Marimba, 0.45f, chords, "02120212", 0.5);
    s.BassLine(Instrument::Pluck, 0.55f, bass, "R.F.O.F.", 0.5);
    s.Held(Instrument::Pad, 0.10f, chords, 0, 0.6f);
    s.Drums(Instrument::Kick, 0.55f, "x.......x.......", 0, 12);
    s.Drums(Instrument::Shaker, 0.18f, "o.x.o.x.o.x.o.x.", 0, 12);
    s.Drums(Instrument::Clap, 0.18f, "....o.......o...", 4, 12);
    return {"music/Menu.ogg", s, {0.22f, 0.15f}, true};
}

Piece Run() {
    Score s(128, 16);
    const char* progression = "Am F C G Am F C G F G Em Am F G E7 E7";
    const auto chords = Score::Chords(progression, 4);
    const auto low = Score::Chords(progression, 2);
    s.Melody(Instrument::Lead, 0.30f,
             "E5:.5 E5:.5 A5:.5 E5:.5 G5:1 E5:.5 D5:.5  C5:.5 C5:.5 F5:.5 C5:.5 E5:1 D5:.5 C5:.5 "
             "G4:.5 C5:.5 E5:.5 G5:.5 A5:.5 G5:.5 E5:.5 C5:.5  D5:1 B4:.5 D5:.5 G5:1.5 -:.5 "
             "E5:.5 E5:.5 A5:.5 E5:.5 G5:1 A5:.5 B5:.5  C6:1 A5:.5 F5:.5 A5:1 G5:.5 F5:.5 "
             "E5:.5 G5:.5 C6:.5 G5:.5 E5:.5 G5:.5 A5:.5 G5:.5  B5:1.5 A5:.5 G5:1 -:1 "
             "A5:.75 G5:.75 F5:.5 G5:1 A5:1  B5:.75 A5:.75 G5:.5 D5:1 G5:1 "
             "B5:1 G5:.5 E5:.5 B5:.5 C6:.5 B5:1  A5:2 E5:.5 A5:.5 C6:1 "
             "C6:.75 A5:.75 F5:.5 A5:1 C6:1  D6:.75 B5:.75 G5:.5 B5:1 D6:1 "
             "E6:1 D6:.5 B5:.5 G#5:1 E5:1  G#5:.5 A5:.5 B5:.5 D6:.5 E6:1 -:1");
    s.Arpeggio(Instrument::Pluck, 0.26f, chords, "0212", 0.25, 0, 1);
    s.BassLine(Instrument::Bass, 0.50f, low, "RORORORO", 0.5);
    s.Held(Instrument::Pad, 0.08f, chords, 0, 0.6f);
    s.Drums(Instrument::Kick, 0.80f, "x...x...x...x...", 0, 16);
    s.Drums(Instrument::Snare, 0.42f, "....x.......x...", 0, 15);
    s.Drums(Instrument::Snare, 0.42f, "....x...x.x.xxxx", 15, 16);
    s.Drums(Instrument::HiHat, 0.22f, "o.x.o.x.o.x.o.x.", 0, 16);
    s.Drums(Instrument::Clap, 0.20f, "....x.......x...", 8, 16);
    s.Drums(Instrument::Shaker, 0.14f, "oxooxoxooxooxoxo", 8, 16);
    return {"music/Run.ogg", s, {0.16f, 0.17f}, true};
}

Piece Paused() {
    Score s(76, 8);
    const char* progression = "Fmaj7 Em7 Dm7 Cmaj7 Fmaj7 Em7 Dm7 Gsus4";
    const auto chords = Score::Chords(progression, 4);
    const auto low = Score::Chords(progression, 2);
    s.Held(Instrument::Pad, 0.30f, chords, 0, 0.7f);
    s.Melody(Instrument::Bell, 0.30f,
             "E6:2 C6:1 G5:1  D6:3 -:1  C6:2 A5:1 F5:1  G5:3 -:1 "
             "E6:1 F6:1 G6:2  D6:3 -:1  C6:1 D6:1 A5:2  G5:2 -:2");
    s.Arpeggio(Instrument::Marimba, 0.16f, chords, "0123", 1.0, 0, 1);
    s.BassLine(Instrument::Pluck, 0.40f, low, "R...F...", 0.5);
    return {"music/Paused.ogg", s, {0.35f, 0.11f}, true};
}

Piece Finished() {
    Score s(116, 12);
    const char* progression = "G D Em C G D C D G Bm C D";
    const auto chords = Score::Chords(progression, 4);
    const auto low = Score::Chords(progression, 2);
    s.Melody(Instrument::Brass, 0.30f,
             "D5:.5 G5:.5 B5:.5 D6:1.5 B5:.5 D6:.5  A5:1.5 F#5:.5 A5:1 D6:1 "
             "B5:.5 G5:.5 E5:.5 G5:.5 B5:1 E6:1  C6:1.5 B5:.5 A5:1 G5:1 "
             "D6:.5 B5:.5 G5:.5 B5:.5 D6:1 G6:1  F#6:1.5 E6:.5 D6:1 A5:1 "
             "E6:1 D6:.5 C6:.5 B5:1 A5:1  A5:2 F#5:1 D5:1 "
             "G5:1 B5:1 D6:1 G6:1  F#6:1.5 D6:.5 B5:2 "
             "E6:.5 D6:.5 C6:.5 B5:.5 C6:1 E6:1  D6:1 A5:1 F#5:.5 A5:.5 D5:1");
    s.Arpeggio(Instrument::Bell, 0.14f, chords, "0.2.1.3.", 0.5, 0, 1);
    s.BassLine(Instrument::Bass, 0.45f, low, "R.ORF.OR", 0.5);
    s.Held(Instrument::Pad, 0.10f, chords, 0, 0.6f);
    s.Drums(Instrument::Kick, 0.70f, "x.......x.x.....", 0, 12);
    s.Drums(Instrument::Clap, 0.32f, "....x.......x...", 0, 12);
    s.Drums(Instrument::HiHat, 0.18f, "x.o.x.o.x.o.x.o.", 0, 12);
    s.Drums(Instrument::Snare, 0.30f, "..........x.xxxx", 11, 12);
    return {"music/Finished.ogg", s, {0.22f, 0.16f}, true};
}

}  // namespace

std::vector<Piece> MusicPieces() { return {Menu(), Run(), Paused(), Finished()}; }

}  // namespace loomtools
