// Score: the note-data parsers. A malformed token stops the tool with the token named: the music is
// ours to write, and a typo must not become a silent wrong note.
#include "tools/music/Score.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace loomtools {

namespace {

// The precision arguments are needed because a string_view need not end in a zero byte. As this
// never returns, callers can use the value they have just checked without another branch.
[[noreturn]] void Bad(std::string_view what, std::string_view token) {
    std::fprintf(stderr, "compose_audio: bad %.*s: \"%.*s\"\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(token.size()), token.data());
    std::exit(2);
}

// The tokens are views into the caller's text and hold only as long as it does. Runs of blanks
// count as one separator, and blanks at the end add no empty token, so pieces can space their bars
// freely.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

double Number(std::string_view s, std::string_view token) {
    // strtod needs a terminated string, and a view into the middle of a token has no terminator of
    // its own.
    std::string copy(s);
    char* end = nullptr;
    const double v = std::strtod(copy.c_str(), &end);
    // The end check refuses trailing text such as "1x", and zero or negative lengths are refused
    // as well. The message shows the whole token, not just the number.
    if (copy.empty() || *end != '\0' || v <= 0) Bad("duration", token);
    return v;
}

// The letter with its sharp or flat, in semitones above C (Cb is -1, B# is 12); `used` is its length.
int Semitones(std::string_view s, std::size_t& used) {
    static constexpr int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    // On a bad letter `used` is left untouched, so callers set it to 0 first; Chords relies on
    // that to spot the failure.
    if (s.empty() || s[0] < 'A' || s[0] > 'G') return -100;
    used = 1;
    int n = kBase[s[0] - 'A'];
    if (s.size() > 1 && (s[1] == '#' || s[1] == 'b')) {
        n += s[1] == '#' ? 1 : -1;
        used = 2;
    }
    return n;
}

}  // namespace

int NoteNumber(std::string_view name) {
    std::size_t used = 0;
    const int semis = Semitones(name, used);
    // The limit is -1 and not 0 because Cb is a valid -1; only the -100 of a bad letter falls
    // below it. The second test refuses a name with no octave, such as "C#".
    if (semis < -1 || used >= name.size()) return -1;
    int octave = 0;
    auto [p, ec] = std::from_chars(name.data() + used, name.data() + name.size(), octave);
    if (ec != std::errc() || p != name.data() + name.size() || octave < 0 || octave > 8) return -1;
    // Cb4 gives 5 * 12 - 1 = 59, the same key as B3. The lowest result is 11, for Cb0, so -1 can't
    // be mistaken for a note.
    return (octave + 1) * 12 + semis;
}

// The two lists run in parallel: the mixer reads the gain at the same index as the note, so they
// must grow together, and only here.
void Score::Add(const NoteEvent& e, float gain) {
    notes_.push_back(e);
    gains_.push_back(gain);
}

double Score::Melody(Instrument inst, float gain, std::string_view text, double atBeat, int transpose) {
    double beat = atBeat;
    for (std::string_view tok : Tokens(text)) {
        const std::size_t colon = tok.find(':');
        if (colon == std::string_view::npos) Bad("melody note (want NOTE:BEATS)", tok);
        const std::string_view name = tok.substr(0, colon);
        const double beats = Number(tok.substr(colon + 1), tok);
        if (name == "~") {
            if (notes_.empty()) Bad("tie with nothing before it", tok);
            // Stretches the last note added to the score, so a tie belongs straight after a note
            // of its own melody. A one-beat note tied for one more lasts 1.92 beats, as the gap
            // left at its end is kept.
            notes_.back().length += Seconds(beats);
        } else if (name != "-") {
            float vel = 0.85f;
            std::string_view pitchName = name;
            // A trailing "!" is an accent: full velocity instead of 0.85. It has to come off
            // before the name is parsed, since NoteNumber refuses anything after the octave.
            if (!pitchName.empty() && pitchName.back() == '!') vel = 1.0f, pitchName.remove_suffix(1);
            const int n = NoteNumber(pitchName);
            if (n < 0) Bad("note name", tok);
            // Sounding for 92% of the written time leaves a small gap, so repeated notes stay
            // apart. The beat below still advances by the full length, which keeps the parts in
            // step.
            Add({Seconds(beat), Seconds(beats) * 0.92, static_cast<double>(n + transpose), 0, vel, inst}, gain);
        }
        beat += beats;
    }
    return beat;
}

std::vector<Chord> Score::Chords(std::string_view text, int rootOctave) {
    std::vector<Chord> out;
    for (std::string_view tok : Tokens(text)) {
        Chord c;
        std::string_view name = tok;
        // Without a slash the chord keeps the default of four beats from its struct.
        if (const std::size_t slash = tok.find('/'); slash != std::string_view::npos) {
            c.beats = Number(tok.substr(slash + 1), tok);
            name = tok.substr(0, slash);
        }
        std::size_t used = 0;
        // Adding 12 before the remainder folds Cb from -1 to 11 and B# from 12 to 0, so the root
        // stays within the octave asked for.
        const int pc = (Semitones(name, used) + 12) % 12;
        if (used == 0) Bad("chord", tok);
        const std::string_view q = name.substr(used);
        std::vector<int> shape;
        if (q.empty()) shape = {0, 4, 7};
        else if (q == "m") shape = {0, 3, 7};
        else if (q == "7") shape = {0, 4, 7, 10};
        else if (q == "m7") shape = {0, 3, 7, 10};
        else if (q == "maj7") shape = {0, 4, 7, 11};
        else if (q == "6") shape = {0, 4, 7, 9};
        else if (q == "sus4") shape = {0, 5, 7};
        else if (q == "sus2") shape = {0, 2, 7};
        else if (q == "add9") shape = {0, 4, 7, 14};
        else Bad("chord quality", tok);
        // "Am" with octave 4 has pitch class 9, so its root is 60 + 9 = 69 and its notes are 69,
        // 72 and 76. The root goes in first, which BassLine and Arpeggio count on.
        const int root = (rootOctave + 1) * 12 + pc;
        for (int s : shape) c.notes.push_back(root + s);
        out.push_back(c);
    }
    return out;
}

void Score::Held(Instrument inst, float gain, const std::vector<Chord>& chords, double atBeat, float velocity) {
    double beat = atBeat;
    for (const Chord& c : chords) {
        // All notes of a chord share one start, and the 2% cut off the end separates it from the
        // next chord.
        for (int n : c.notes) Add({Seconds(beat), Seconds(c.beats) * 0.98, static_cast<double>(n), 0, velocity, inst}, gain);
        beat += c.beats;
    }
}

void Score::Arpeggio(Instrument inst, float gain, const std::vector<Chord>& chords, std::string_view pattern,
                     double stepBeats, double atBeat, int octaveShift) {
    double beat = atBeat;
    for (const Chord& c : chords) {
        // Adding a half rounds to the nearest step, so a quotient that lands just under a whole
        // number doesn't lose its last one.
        const int steps = static_cast<int>(c.beats / stepBeats + 0.5);
        for (int s = 0; s < steps; ++s) {
            // The pattern starts again with each chord and repeats when it is shorter: "0212" in
            // quarter-beat steps runs four times over a four-beat chord. It must not be empty, as
            // its size is the divisor.
            const char ch = pattern[static_cast<std::size_t>(s) % pattern.size()];
            if (ch == '.') continue;
            if (ch < '0' || ch > '9') Bad("arpeggio step", pattern);
            const int idx = ch - '0';
            const int size = static_cast<int>(c.notes.size());
            // Digits past the last tone wrap round and climb. On a triad, 3 gives index 0 and one
            // octave up, so a root of 69 becomes 81; on a four-note chord, 3 is simply the top
            // tone.
            const int note = c.notes[static_cast<std::size_t>(idx % size)] + 12 * (idx / size + octaveShift);
            const float vel = s % 4 == 0 ? 0.9f : 0.7f;
            Add({Seconds(beat + s * stepBeats), Seconds(stepBeats) * 0.9, static_cast<double>(note), 0, vel, inst}, gain);
        }
        beat += c.beats;
    }
}

void Score::BassLine(Instrument inst, float gain, const std::vector<Chord>& chords, std::string_view pattern,
                     double stepBeats, double atBeat) {
    double beat = atBeat;
    for (const Chord& c : chords) {
        const int steps = static_cast<int>(c.beats / stepBeats + 0.5);
        for (int s = 0; s < steps; ++s) {
            const char ch = pattern[static_cast<std::size_t>(s) % pattern.size()];
            // The first note is the root, so the octave and fifth are measured from it and the
            // chord's quality plays no part.
            int note = c.notes[0];
            if (ch == '.') continue;
            if (ch == 'O') note += 12;
            else if (ch == 'F') note += 7;
            else if (ch != 'R') Bad("bass step", pattern);
            // Even steps are a little louder than odd ones, which gives the line its pulse.
            Add({Seconds(beat + s * stepBeats), Seconds(stepBeats) * 0.8, static_cast<double>(note), 0,
                 s % 2 == 0 ? 0.95f : 0.8f, inst}, gain);
        }
        beat += c.beats;
    }
}

void Score::Drums(Instrument inst, float gain, std::string_view steps, int fromBar, int toBar, double pitch) {
    // The length of the text sets the grid: sixteen characters over four beats make steps of a
    // quarter beat, while eight would make half beats.
    const double step = beatsPerBar_ / static_cast<double>(steps.size());
    // toBar is not played, so a pattern over bars 0 to 15 and a fill over 15 to 16 meet without
    // overlapping.
    for (int bar = fromBar; bar < toBar; ++bar)
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (steps[s] == '.') continue;
            if (steps[s] != 'x' && steps[s] != 'o') Bad("drum step", steps);
            // Bars count from 0: step 4 of bar 15 in sixteenths falls on beat 15 * 4 + 1 = 61.
            const double beat = bar * beatsPerBar_ + static_cast<double>(s) * step;
            Add({Seconds(beat), Seconds(step) * 0.5, pitch, 0, steps[s] == 'x' ? 1.0f : 0.55f, inst}, gain);
        }
}

}  // namespace loomtools
