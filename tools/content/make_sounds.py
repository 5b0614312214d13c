#!/usr/bin/env python3
"""Writes the game's sound clips to assets/sounds/*.wav.

Every clip is synthesised here from sine, square and saw oscillators, filtered noise and simple
envelopes, with one fixed random seed, so running the script again writes the same bytes.
Clips are mono 16-bit PCM at 22050 Hz and short, to keep the repository small.

Usage: tools/content/make_sounds.py [output-folder]   (default: assets/sounds)
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
SEED = 20240611


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(*tracks):
    """Adds tracks sample by sample; the result is as long as the longest."""
    out = [0.0] * max(len(t) for t in tracks)
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def delayed(track, seconds):
    return silence(seconds) + track


def concat(*tracks):
    out = []
    for t in tracks:
        out.extend(t)
    return out


def gain(track, g):
    return [v * g for v in track]


def envelope(n, attack, release, hold=None):
    """Linear attack, then an exponential fall (or a hold then a linear release)."""
    a = max(1, int(attack * RATE))
    env = []
    for i in range(n):
        if i < a:
            env.append(i / a)
        elif hold is None:
            env.append(math.exp(-(i - a) / (release * RATE)))
        else:
            h = int(hold * RATE)
            if i < a + h:
                env.append(1.0)
            else:
                r = max(1, n - a - h)
                env.append(max(0.0, 1.0 - (i - a - h) / r))
    return env


def tone(freq, seconds, wave_kind="sine", attack=0.005, release=0.1, hold=None, freq_end=None, vibrato=0.0):
    """One note; the pitch glides exponentially from `freq` to `freq_end` when given."""
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release, hold)
    out = []
    phase = 0.0
    f_end = freq if freq_end is None else freq_end
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq * (f_end / freq) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(2 * math.pi * p)
        elif wave_kind == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif wave_kind == "saw":
            v = 2.0 * p - 1.0
        else:
            v = 4.0 * abs(p - 0.5) - 1.0
        out.append(v * env[i])
    return out


def noise(seconds, rng, cutoff_start, cutoff_end=None, attack=0.005, release=0.1, hold=None):
    """White noise through a one-pole low-pass whose cut-off glides from start to end."""
    n = int(round(seconds * RATE))
    env = envelope(n, attack, release, hold)
    out = []
    y = 0.0
    c_end = cutoff_start if cutoff_end is None else cutoff_end
    for i in range(n):
        t = i / max(1, n - 1)
        cutoff = cutoff_start + (c_end - cutoff_start) * t
        k = 1.0 - math.exp(-2 * math.pi * cutoff / RATE)
        y += k * (rng.uniform(-1.0, 1.0) - y)
        out.append(y * env[i])
    return out


def normalise(track, peak):
    top = max(abs(v) for v in track) or 1.0
    return [v * peak / top for v in track]


def fade_edges(track, seconds=0.004):
    """Short fades at both ends so no clip starts or stops with a click."""
    n = min(len(track) // 2, int(seconds * RATE))
    out = list(track)
    for i in range(n):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


NOTE = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.00, "A4": 440.00, "B4": 493.88,
        "C5": 523.25, "D5": 587.33, "E5": 659.25, "G5": 783.99, "C6": 1046.50, "Eb4": 311.13, "Gb4": 369.99,
        "Bb3": 233.08, "A3": 220.00}


def make_tap(rng):
    body = tone(620, 0.12, "triangle", attack=0.002, release=0.03, freq_end=420)
    click = noise(0.02, rng, 4000, attack=0.001, release=0.006)
    return normalise(mix(body, gain(click, 0.4)), 0.55)


def make_button(rng):
    a = tone(NOTE["C5"] * 1.5, 0.06, "sine", attack=0.002, release=0.02)
    b = tone(NOTE["C6"], 0.09, "sine", attack=0.002, release=0.03)
    return normalise(concat(a, b), 0.5)


def make_hit(rng):
    thump = tone(150, 0.32, "sine", attack=0.002, release=0.07, freq_end=55)
    crunch = noise(0.18, rng, 2600, 500, attack=0.001, release=0.04)
    rattle = tone(310, 0.12, "square", attack=0.001, release=0.03, freq_end=180)
    return normalise(mix(thump, gain(crunch, 0.8), gain(rattle, 0.25)), 0.8)


def make_sort(rng):
    return normalise(tone(480, 0.16, "sine", attack=0.004, release=0.05, freq_end=980), 0.5)


def make_full(rng):
    notes = ["C5", "E5", "G5"]
    parts = [delayed(tone(NOTE[n], 0.32, "triangle", attack=0.004, release=0.09), 0.09 * i)
             for i, n in enumerate(notes)]
    shine = delayed(tone(NOTE["C6"], 0.3, "sine", attack=0.004, release=0.08), 0.27)
    return normalise(mix(*parts, gain(shine, 0.5)), 0.6)


def make_win(rng):
    melody = [("C5", 0.0), ("E5", 0.14), ("G5", 0.28), ("C6", 0.42)]
    parts = [delayed(tone(NOTE[n], 0.36, "square", attack=0.005, release=0.12), t) for n, t in melody]
    chord = [delayed(tone(NOTE[n] / 2, 1.1, "triangle", attack=0.02, release=0.4, hold=0.6), 0.6)
             for n in ("C5", "E5", "G5")]
    top = delayed(tone(NOTE["C6"], 1.1, "sine", attack=0.02, release=0.4, hold=0.6, vibrato=0.006), 0.6)
    sparkle = [delayed(tone(2200 + 400 * i, 0.12, "sine", attack=0.002, release=0.04), 0.62 + 0.09 * i)
               for i in range(6)]
    return normalise(mix(*parts, *chord, gain(top, 0.6), *[gain(s, 0.25) for s in sparkle]), 0.7)


def make_fail(rng):
    steps = [("G4", 0.0, 0.3), ("Gb4", 0.3, 0.3), ("F4", 0.6, 0.3), ("E4", 0.9, 0.75)]
    parts = [delayed(tone(NOTE[n] / 2, d, "saw", attack=0.01, release=0.12, hold=d * 0.55,
                          vibrato=0.012 if i == 3 else 0.0), t)
             for i, (n, t, d) in enumerate(steps)]
    soft = [delayed(tone(NOTE[n], d, "sine", attack=0.01, release=0.12, hold=d * 0.55), t)
            for n, t, d in steps]
    return normalise(mix(*parts, *[gain(s, 0.5) for s in soft]), 0.6)


def make_nocoin_pop(rng):
    pop = tone(260, 0.16, "sine", attack=0.001, release=0.04, freq_end=900)
    air = noise(0.05, rng, 3000, attack=0.001, release=0.012)
    return normalise(mix(pop, gain(air, 0.3)), 0.6)


def make_moving(rng):
    whoosh = noise(0.9, rng, 300, 2400, attack=0.25, release=0.0, hold=0.25)
    rev = tone(70, 0.9, "saw", attack=0.05, release=0.0, hold=0.45, freq_end=140)
    return normalise(mix(gain(whoosh, 0.8), gain(rev, 0.35)), 0.55)


def make_engine(rng):
    # One second that loops without a seam: every frequency makes whole cycles in the loop.
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        rumble = (math.sin(2 * math.pi * 48 * t) + 0.5 * math.sin(2 * math.pi * 96 * t)
                  + 0.25 * math.sin(2 * math.pi * 144 * t + 0.7))
        putter = 0.75 + 0.25 * math.sin(2 * math.pi * 12 * t)
        out.append(rumble * putter)
    return normalise(out, 0.45)


def make_open_box(rng):
    creak = tone(180, 0.25, "saw", attack=0.02, release=0.06, freq_end=320, vibrato=0.03)
    chime = [delayed(tone(NOTE[n] * 2, 0.35, "sine", attack=0.003, release=0.1), 0.18 + 0.07 * i)
             for i, n in enumerate(("C5", "E5", "G5", "C6"))]
    return normalise(mix(gain(creak, 0.35), *chime), 0.6)


def make_item_drop(rng):
    clinks = [delayed(mix(tone(2400 - 150 * i, 0.14, "sine", attack=0.001, release=0.035),
                          gain(tone(3600 - 200 * i, 0.1, "sine", attack=0.001, release=0.02), 0.5)),
                      0.07 * i + rng.uniform(0.0, 0.02))
              for i in range(4)]
    return normalise(mix(*[gain(c, 1.0 - 0.18 * i) for i, c in enumerate(clinks)]), 0.55)


def make_button_click(rng):
    click = noise(0.03, rng, 5000, attack=0.001, release=0.008)
    knock = tone(900, 0.06, "sine", attack=0.001, release=0.015, freq_end=600)
    return normalise(mix(gain(click, 0.6), knock), 0.5)


CLIPS = {
    "tap": make_tap,
    "button": make_button,
    "hit": make_hit,
    "sort": make_sort,
    "full": make_full,
    "win": make_win,
    "fail": make_fail,
    "nocoinPOP": make_nocoin_pop,
    "moving": make_moving,
    "engine": make_engine,
    "openBox": make_open_box,
    "itemDrop": make_item_drop,
    "buttonClick": make_button_click,
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..",
                                                                   "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for name, make in CLIPS.items():
        rng = random.Random(f"{SEED}:{name}")
        samples = make(rng)
        # The engine loop must join end to start, so only the one-shots get fade edges.
        if name != "engine":
            samples = fade_edges(samples)
        write_wav(os.path.join(out_dir, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
