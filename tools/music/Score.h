// Score: a piece written as note data — tempo, length in bars, and parts written in a compact text:
//   Melody("E5:1 G5:.5 -:.5 A5:2")  note:beats, "-" a rest, "~" ties onto the previous note;
//   Chords("Am F C G", ...)         one chord per bar (or "Am/2" for two beats) for pads, arpeggios, bass;
//   Drums("x...x...x...x...")       sixteen steps a bar, "x" a hit, "o" a soft one.
// Parts collect NoteEvents in seconds; a piece's loop length is its bars, and whatever rings past the
// end is folded onto the start when the track is mastered, so the loop has no seam.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/music/Synth.h"

namespace loomtools {

struct Chord {
    double beats = 4;
    std::vector<int> notes;  // MIDI, root first, in the octave given to Chords
};

class Score {
public:
    Score(double bpm, int bars, int beatsPerBar = 4) : bpm_(bpm), bars_(bars), beatsPerBar_(beatsPerBar) {}

    double beatSeconds() const { return 60.0 / bpm_; }
    double loopSeconds() const { return bars_ * beatsPerBar_ * beatSeconds(); }
    int bars() const { return bars_; }
    int beatsPerBar() const { return beatsPerBar_; }
    const std::vector<NoteEvent>& notes() const { return notes_; }
    const std::vector<float>& gains() const { return gains_; }

    // A tune from `atBeat`; returns the beat after its last note.
    double Melody(Instrument inst, float gain, std::string_view text, double atBeat = 0, int transpose = 0);
    // Chord names ("C", "Am", "F#m7", "Bbmaj7", "Gsus4", "D/2" for two beats) from `atBeat`, rooted in
    // the octave of `rootOctave` (C4 = MIDI 60 for octave 4).
    static std::vector<Chord> Chords(std::string_view text, int rootOctave);
    // Each chord held whole (pads).
    void Held(Instrument inst, float gain, const std::vector<Chord>& chords, double atBeat = 0, float velocity = 0.8f);
    // Chord tones picked by `pattern`: one digit per step of `stepBeats` (0 the root, 1 the next tone
    // up..., with tones beyond the chord climbing an octave), "." a rest.
    void Arpeggio(Instrument inst, float gain, const std::vector<Chord>& chords, std::string_view pattern,
                  double stepBeats, double atBeat = 0, int octaveShift = 0);
    // A bass line per chord: "R" root, "O" its octave, "F" its fifth, "." a rest, one per `stepBeats`.
    void BassLine(Instrument inst, float gain, const std::vector<Chord>& chords, std::string_view pattern,
                  double stepBeats, double atBeat = 0);
    // A drum pattern repeated over bars [fromBar, toBar).
    void Drums(Instrument inst, float gain, std::string_view steps, int fromBar, int toBar, double pitch = 60);

    void Add(const NoteEvent& e, float gain);

private:
    double Seconds(double beat) const { return beat * beatSeconds(); }

    double bpm_;
    int bars_;
    int beatsPerBar_;
    std::vector<NoteEvent> notes_;
    std::vector<float> gains_;
};

// "C#5" -> 73; -1 for text that is no note name.
int NoteNumber(std::string_view name);

}  // namespace loomtools
