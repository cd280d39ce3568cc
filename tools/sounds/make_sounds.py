#!/usr/bin/env python3
"""Synthesises the game's music and sound effects as WAV files.

Python 3 standard library only; the output is the same on every run (the
noise comes from a seeded generator). Writes mono 16-bit 22050 Hz WAVs to
content/Sounds/ and prints each file's length, peak and loudness.

    python3 tools/sounds/make_sounds.py [--out DIR] [--only NAME ...]
    python3 tools/sounds/make_sounds.py --check     # levels of what is there

The voice lines are made by make_voices.sh (espeak-ng and sox).
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "content", "Sounds"))

NOTE_INDEX = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
              "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def hz(note):
    """'A4' -> 440.0, 'C#5' -> 554.37."""
    name, octave = note[:-1], int(note[-1])
    semitones = NOTE_INDEX[name] + 12 * (octave + 1) - 69
    return 440.0 * 2 ** (semitones / 12)


# ---------------------------------------------------------------- buffers

def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def add(buf, start_seconds, samples, gain=1.0, wrap=False):
    """Adds samples into buf at a time; with wrap, what runs past the end
    comes round to the start (for loops)."""
    n = len(buf)
    start = int(round(start_seconds * RATE))
    for i, s in enumerate(samples):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += s * gain


def loudness(buf, rms_db, peak_max=0.7):
    """Scales to a loudness (RMS in dBFS), but never above a peak, so that
    short bright sounds and long soft ones sit at the same level."""
    rms = math.sqrt(sum(x * x for x in buf) / len(buf))
    top = max(abs(x) for x in buf)
    gain = min(10 ** (rms_db / 20) / rms, peak_max / top)
    return [x * gain for x in buf]


def fade(buf, fade_in=0.0, fade_out=0.0):
    n_in, n_out = int(fade_in * RATE), int(fade_out * RATE)
    for i in range(min(n_in, len(buf))):
        buf[i] *= i / n_in
    for i in range(min(n_out, len(buf))):
        buf[-1 - i] *= i / n_out
    return buf


def one_pole_lowpass(buf, cutoff, circular=False):
    """A gentle low-pass. Circular runs it round twice so that a loop's end
    flows into its start."""
    a = math.exp(-TAU * cutoff / RATE)
    y = 0.0
    if circular:
        for s in buf:
            y = (1 - a) * s + a * y
    out = []
    for s in buf:
        y = (1 - a) * s + a * y
        out.append(y)
    return out


def reverb(buf, wet=0.18, circular=False):
    """A small room: four feedback combs and two all-passes (Schroeder)."""
    def comb(x, delay_s, feedback):
        d = int(delay_s * RATE)
        line = [0.0] * d
        out = [0.0] * len(x)
        passes = 2 if circular else 1
        k = 0
        for p in range(passes):
            for i, s in enumerate(x):
                y = line[k]
                line[k] = s + y * feedback
                k = (k + 1) % d
                if p == passes - 1:
                    out[i] = y
        return out

    def allpass(x, delay_s, g):
        d = int(delay_s * RATE)
        line = [0.0] * d
        out = [0.0] * len(x)
        passes = 2 if circular else 1
        k = 0
        for p in range(passes):
            for i, s in enumerate(x):
                b = line[k]
                y = -g * s + b
                line[k] = s + g * y
                k = (k + 1) % d
                if p == passes - 1:
                    out[i] = y
        return out

    combs = [comb(buf, d, f) for d, f in ((0.0297, 0.77), (0.0371, 0.75), (0.0411, 0.73), (0.0437, 0.71))]
    mixed = [sum(c[i] for c in combs) * 0.25 for i in range(len(buf))]
    mixed = allpass(allpass(mixed, 0.005, 0.7), 0.0017, 0.7)
    return [d * (1 - wet) + w * wet for d, w in zip(buf, mixed)]


# ---------------------------------------------------------------- instruments

def envelope(n, attack, release, total):
    """Linear attack and release (seconds) over a note of n samples."""
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    env = []
    for i in range(n):
        e = 1.0
        if i < a:
            e = i / a
        if i > n - r:
            e = min(e, (n - i) / r)
        env.append(e)
    return env


def pluck(freq, seconds, amp=1.0):
    """A soft plucked string: harmonics that die away, the high ones first."""
    n = int(seconds * RATE)
    parts = [(k, amp / k ** 1.6, 2.5 + 1.8 * k) for k in range(1, 7) if freq * k < RATE / 2.2]
    out = []
    for i in range(n):
        t = i / RATE
        out.append(sum(a * math.exp(-d * t) * math.sin(TAU * freq * k * t) for k, a, d in parts))
    attack = int(0.004 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    for i in range(min(int(0.02 * RATE), n)):  # no click at the cut
        out[-1 - i] *= i / (0.02 * RATE)
    return out


def marimba(freq, seconds, amp=1.0):
    """A wooden bar: the fundamental and a quickly fading fourth partial."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(amp * (math.exp(-4.0 * t) * math.sin(TAU * freq * t) +
                          0.3 * math.exp(-18.0 * t) * math.sin(TAU * 3.93 * freq * t)))
    attack = int(0.003 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    for i in range(min(int(0.02 * RATE), n)):
        out[-1 - i] *= i / (0.02 * RATE)
    return out


def flute(freq, seconds, amp=1.0, rng=None):
    """A breathy whistle: mostly fundamental, a slow vibrato, a little air."""
    n = int(seconds * RATE)
    env = envelope(n, 0.07, 0.18, seconds)
    rng = rng or random.Random(1)
    breath = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(n)], 2500)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        depth = 0.005 * min(1.0, max(0.0, (t - 0.15) / 0.3))
        f = freq * (1 + depth * math.sin(TAU * 5.0 * t))
        phase += TAU * f / RATE
        tone = math.sin(phase) + 0.18 * math.sin(2 * phase) + 0.06 * math.sin(3 * phase)
        out.append(amp * env[i] * (tone + 0.05 * breath[i]))
    return out


BELL_PARTIALS = [(1.0, 1.0, 2.2), (2.0, 0.55, 3.4), (2.76, 0.35, 4.8), (5.4, 0.2, 7.5), (8.93, 0.1, 11.0)]


def bell(freq, seconds, amp=1.0):
    """A small bell: inharmonic partials, the high ones fading first."""
    n = int(seconds * RATE)
    parts = [(r, a, d) for r, a, d in BELL_PARTIALS if freq * r < RATE / 2.2]
    out = []
    for i in range(n):
        t = i / RATE
        out.append(amp * sum(a * math.exp(-d * t) * math.sin(TAU * freq * r * t) for r, a, d in parts))
    attack = int(0.002 * RATE)
    for i in range(min(attack, n)):
        out[i] *= i / attack
    for i in range(min(int(0.03 * RATE), n)):
        out[-1 - i] *= i / (0.03 * RATE)
    return out


def soft_square(freq, seconds, amp=1.0, glide_to=None, vibrato=0.0):
    """Odd harmonics, rounded off: a muted horn for the sad sounds."""
    n = int(seconds * RATE)
    env = envelope(n, 0.02, 0.12, seconds)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / n)
        f *= 1 + vibrato * math.sin(TAU * 5.5 * t)
        phase += TAU * f / RATE
        tone = math.sin(phase) + math.sin(3 * phase) / 5 + math.sin(5 * phase) / 14
        out.append(amp * env[i] * tone)
    return out


# ---------------------------------------------------------------- the sounds

# The music: a gentle seaside waltz in C, 16 bars of 3/4 at 90 beats a minute
# (32 s), written to loop without a seam: every note's tail and the reverb
# run round from the end to the start, and the waves swell four times.
BEAT = 60.0 / 90.0
BAR = 3 * BEAT
CHORDS = ["C", "Am", "F", "G", "C", "Em", "F", "G", "Am", "F", "C", "G", "F", "G", "C", "G7"]
CHORD_NOTES = {  # root, fifth, octave, tenth (for the arpeggio)
    "C": ["C3", "G3", "C4", "E4"], "Am": ["A2", "E3", "A3", "C4"], "F": ["F2", "C3", "F3", "A3"],
    "G": ["G2", "D3", "G3", "B3"], "Em": ["E2", "B2", "E3", "G3"], "G7": ["G2", "D3", "F3", "B3"],
}
MELODY = [  # (note, beats) per bar
    [("E5", 2), ("G5", 1)], [("A5", 2), ("G5", 1)], [("F5", 1), ("E5", 1), ("D5", 1)], [("D5", 3)],
    [("E5", 2), ("G5", 1)], [("B5", 2), ("G5", 1)], [("A5", 1), ("G5", 1), ("F5", 1)], [("G5", 3)],
    [("A5", 1), ("C6", 1), ("A5", 1)], [("G5", 2), ("F5", 1)], [("E5", 1), ("G5", 1), ("E5", 1)], [("D5", 3)],
    [("C5", 1), ("D5", 1), ("F5", 1)], [("E5", 1), ("D5", 1), ("B4", 1)], [("C5", 3)],
    [("D5", 1), ("B4", 1), ("G4", 1)],
]


def background_music():
    length = BAR * len(CHORDS)
    buf = silence(length)
    rng = random.Random(7)
    for bar, chord in enumerate(CHORDS):
        start = bar * BAR
        root, fifth, octave, tenth = (hz(n) for n in CHORD_NOTES[chord])
        add(buf, start, pluck(root, BAR * 1.1), 0.42, wrap=True)
        # Eighths: root, fifth, octave, tenth, octave, fifth.
        for k, f in enumerate([root * 2, fifth, octave, tenth, octave, fifth]):
            accent = 1.0 if k == 0 else 0.75
            add(buf, start + k * BEAT / 2, marimba(f, 1.2), 0.16 * accent, wrap=True)
        t = start
        for note, beats in MELODY[bar]:
            add(buf, t + 0.01, flute(hz(note), beats * BEAT * 0.95, rng=rng), 0.20, wrap=True)
            t += beats * BEAT
    buf = reverb(buf, wet=0.22, circular=True)
    # Waves on the shore: soft noise swelling and ebbing every 8 s.
    noise = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(len(buf))], 500, circular=True)
    noise = one_pole_lowpass(noise, 900, circular=True)
    period = len(buf) / 4
    for i in range(len(buf)):
        swell = 0.5 - 0.5 * math.cos(TAU * i / period)
        buf[i] += noise[i] * (0.05 + 0.35 * swell ** 2)
    return loudness(buf, -18, 0.6)


def gull(seconds=0.34, start_hz=2300.0, end_hz=1500.0):
    """One gull's cry: a bright falling chirp with a raspy flutter."""
    n = int(seconds * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / n
        f = start_hz + (end_hz - start_hz) * t ** 0.7
        phase += TAU * f / RATE
        tone = math.sin(phase) + 0.35 * math.sin(2 * phase) + 0.12 * math.sin(3 * phase)
        flutter = 0.75 + 0.25 * math.sin(TAU * 38 * i / RATE)
        out.append(tone * flutter * math.sin(math.pi * t) ** 1.5)
    return out


def ambient_harbour():
    """The quay in the morning, 16 s that loop: waves lapping at the stones
    three times, rigging clinking now and then, gulls far off."""
    length = 16.0
    buf = silence(length)
    rng = random.Random(11)
    noise = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(len(buf))], 380, circular=True)
    noise = one_pole_lowpass(noise, 700, circular=True)
    hiss = one_pole_lowpass([rng.uniform(-1, 1) for _ in range(len(buf))], 2600, circular=True)
    period = len(buf) / 3
    for i in range(len(buf)):
        swell = 0.5 - 0.5 * math.cos(TAU * i / period)
        buf[i] += noise[i] * (0.12 + 0.55 * swell ** 3) + hiss[i] * 0.05 * swell ** 4
    for when, note, gain in [(1.3, "A6", 0.05), (1.55, "E7", 0.03), (6.8, "G6", 0.04), (11.9, "A6", 0.045),
                             (12.1, "D7", 0.03)]:
        add(buf, when, bell(hz(note), 1.2), gain, wrap=True)
    for when, high, low, gain in [(3.2, 2300, 1500, 0.07), (3.55, 2200, 1450, 0.055), (9.4, 2500, 1700, 0.045),
                                  (9.75, 2400, 1600, 0.04), (10.1, 2350, 1500, 0.035)]:
        add(buf, when, gull(0.34, high, low), gain, wrap=True)
    buf = reverb(buf, wet=0.3, circular=True)
    return loudness(buf, -26, 0.4)


def button_click():
    """A short wooden tock, 70 ms."""
    n = int(0.07 * RATE)
    rng = random.Random(3)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = 700 + 900 * math.exp(-t * 90)
        phase += TAU * f / RATE
        out.append(math.exp(-t * 70) * math.sin(phase) + 0.25 * math.exp(-t * 600) * rng.uniform(-1, 1))
    return fade(loudness(out, -20, 0.5), 0.0005, 0.01)


def level_complete():
    """A happy jingle: a quick run up the C major chord, then the chord rings."""
    buf = silence(2.0)
    for k, note in enumerate(["C5", "E5", "G5", "C6"]):
        add(buf, k * 0.11, bell(hz(note), 0.6), 0.5)
        add(buf, k * 0.11, marimba(hz(note) / 2, 0.4), 0.3)
    for note in ["C5", "E5", "G5", "C6", "E6"]:
        add(buf, 0.48, bell(hz(note), 1.5), 0.28)
    add(buf, 0.48, pluck(hz("C3"), 1.5), 0.5)
    return fade(loudness(reverb(buf, 0.2), -17), 0.0, 0.25)


def level_failed():
    """Three falling notes and a long sigh of a fourth."""
    buf = silence(1.9)
    for k, note in enumerate(["G4", "F#4", "F4"]):
        add(buf, k * 0.28, soft_square(hz(note), 0.26), 0.5)
    add(buf, 0.84, soft_square(hz("E4"), 0.95, glide_to=hz("D#4"), vibrato=0.012), 0.5)
    return fade(loudness(reverb(buf, 0.15), -17), 0.0, 0.2)


def task_complete():
    """Two bright dings, up a fourth."""
    buf = silence(0.9)
    add(buf, 0.0, bell(hz("E6"), 0.5), 0.5)
    add(buf, 0.12, bell(hz("A6"), 0.75), 0.55)
    return fade(loudness(reverb(buf, 0.15), -17), 0.0, 0.1)


def correct_answer():
    """A quick rising chime, a fifth up."""
    buf = silence(0.55)
    add(buf, 0.0, bell(hz("C6"), 0.3), 0.5)
    add(buf, 0.09, bell(hz("G6"), 0.45), 0.5)
    return fade(loudness(buf, -17), 0.0, 0.08)


def wrong_answer():
    """A low bonk-bonk, falling."""
    buf = silence(0.5)
    add(buf, 0.0, soft_square(hz("A3"), 0.16), 0.5)
    add(buf, 0.19, soft_square(hz("F3"), 0.3, glide_to=hz("E3")), 0.5)
    return fade(loudness(one_pole_lowpass(buf, 2500), -17), 0.0, 0.05)


SOUNDS = {
    "BackgroundMusic_default": background_music,
    "SFX_ButtonClick": button_click,
    "SFX_LevelComplete": level_complete,
    "SFX_LevelFailed": level_failed,
    "SFX_TaskComplete": task_complete,
    "SFX_correctAnswer": correct_answer,
    "SFX_wrongAnswer": wrong_answer,
    "Ambient_Harbour": ambient_harbour,
}

# Sounds that play as loops: their ends must meet without a seam.
LOOPS = ("BackgroundMusic", "Ambient")


# ---------------------------------------------------------------- files and checks

def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        channels, rate, raw = w.getnchannels(), w.getframerate(), w.readframes(w.getnframes())
    values = struct.unpack(f"<{len(raw) // 2}h", raw)
    return [v / 32768 for v in values[::channels]], rate, channels


def db(x):
    return 20 * math.log10(x) if x > 0 else -float("inf")


def report(name, samples, rate, channels=1, loop=False):
    peak = max(abs(s) for s in samples)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples))
    clipped = sum(1 for s in samples if abs(s) >= 32767 / 32768)
    line = (f"{name:26s} {len(samples) / rate:6.2f} s  {rate} Hz {channels} ch  peak {db(peak):6.1f} dBFS"
            f"  rms {db(rms):6.1f} dBFS  clipped {clipped}")
    problems = []
    if clipped:
        problems.append("clipped samples")
    if peak > 0.9:
        problems.append("peak above -1 dBFS")
    if db(rms) < -36:
        problems.append("very quiet")
    if loop:
        # The jump from the last sample to the first, against the usual step.
        steps = sorted(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
        seam = abs(samples[0] - samples[-1])
        line += f"  loop seam {seam:.4f} (99th percentile step {steps[int(len(steps) * 0.99)]:.4f})"
        if seam > steps[int(len(steps) * 0.99)]:
            problems.append("audible seam at the loop point")
    print(line + ("  <-- " + ", ".join(problems) if problems else ""))
    return not problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder for the WAV files (default: content/Sounds)")
    parser.add_argument("--only", nargs="*", help="make only these sounds")
    parser.add_argument("--check", action="store_true", help="only report the levels of every WAV in --out")
    args = parser.parse_args()

    ok = True
    if args.check:
        for file in sorted(os.listdir(args.out)):
            if file.endswith(".wav"):
                samples, rate, channels = read_wav(os.path.join(args.out, file))
                ok &= report(file[:-4], samples, rate, channels, loop=file.startswith(LOOPS))
        return 0 if ok else 1

    unknown = set(args.only or []) - set(SOUNDS)
    if unknown:
        parser.error("no such sound: " + ", ".join(sorted(unknown)) + " (choose from " + ", ".join(SOUNDS) + ")")
    os.makedirs(args.out, exist_ok=True)
    for name, make in SOUNDS.items():
        if args.only and name not in args.only:
            continue
        samples = make()
        write_wav(os.path.join(args.out, name + ".wav"), samples)
        samples, rate, channels = read_wav(os.path.join(args.out, name + ".wav"))
        ok &= report(name, samples, rate, channels, loop=name.startswith(LOOPS))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
