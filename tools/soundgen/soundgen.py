#!/usr/bin/env python3
"""Synthesises every sound and music loop of Tube Sort.

    python3 tools/soundgen/soundgen.py           write the WAV files into assets/Audio/
    python3 tools/soundgen/soundgen.py --check   regenerate in memory and compare with
                                                 the committed files
    python3 tools/soundgen/soundgen.py --stat    print peak and RMS levels of each sound

All sounds are mono, 22050 Hz, 16-bit PCM. They are built from sine, FM and noise
voices with envelopes (no samples). Noise comes from a seeded generator, so the
output is the same on every run. Music loops are seamless: every note tail and echo
that runs past the end of the loop is folded back onto its start.

Standard library only.
"""

import argparse
import math
import os
import struct
import sys
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RATE = 22050
TAU = 2.0 * math.pi

# Peak levels (dBFS) the finished sounds are scaled to.
PEAK_SFX = -3.0
PEAK_SOFT = -6.0  # the click and the wheel tick are heard very often
PEAK_MUSIC = -3.0


class Noise:
    """Seeded white noise in -1..1 (a 32-bit LCG), so every run is identical."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        base += 1
        rest = rest[1:]
    elif rest[0] == "b":
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


# ---------------------------------------------------------------------------
# Voices: each returns a list of samples for one note.
# ---------------------------------------------------------------------------


def attack(i, samples):
    return 1.0 if i >= samples else i / float(samples)


def release(out, seconds=0.012):
    """Brings the last few milliseconds of a voice down to silence: a note cut
    off at any other level clicks."""
    count = min(len(out), int(seconds * RATE))
    size = len(out)
    for k in range(count):
        out[size - 1 - k] *= k / float(count)
    return out


def bell(freq, dur, ratio=3.5, index=2.5, decay=0.6, vel=1.0):
    """FM bell: a sine carrier whose brightness fades faster than its level."""
    count = int(dur * RATE)
    out = [0.0] * count
    a = int(0.004 * RATE)
    for i in range(count):
        t = i / RATE
        mod = index * math.exp(-t / (decay * 0.35)) * math.sin(TAU * freq * ratio * t)
        out[i] = vel * attack(i, a) * math.exp(-t / decay) * math.sin(TAU * freq * t + mod)
    return release(out)


def epiano(freq, dur, vel=1.0):
    return bell(freq, dur, ratio=1.0, index=1.6, decay=0.9, vel=vel)


def pluck(freq, dur, vel=1.0, bright=6):
    count = int(dur * RATE)
    out = [0.0] * count
    a = int(0.003 * RATE)
    for i in range(count):
        t = i / RATE
        s = 0.0
        for k in range(1, bright + 1):
            s += math.exp(-t * (2.5 + 2.2 * k)) * math.sin(TAU * freq * k * t) / k
        out[i] = vel * attack(i, a) * s
    return release(out)


def pad(freq, dur, vel=1.0, rise=0.8, fall=1.0):
    """A soft chord voice: three detuned rounded-triangle oscillators."""
    count = int((dur + fall) * RATE)
    out = [0.0] * count
    hold = dur * RATE
    for i in range(count):
        t = i / RATE
        if t < rise:
            e = t / rise
        elif i < hold:
            e = 1.0
        else:
            e = max(0.0, 1.0 - (i - hold) / (fall * RATE))
        s = 0.0
        for det in (-0.004, 0.0, 0.005):
            ph = TAU * freq * (1.0 + det) * t
            s += math.sin(ph) + math.sin(3 * ph) / 9.0 + math.sin(5 * ph) / 25.0
        out[i] = vel * e * e * s / 3.0
    return out


def bass(freq, dur, vel=1.0):
    count = int((dur + 0.15) * RATE)
    out = [0.0] * count
    a = int(0.01 * RATE)
    hold = dur * RATE
    for i in range(count):
        t = i / RATE
        e = math.exp(-t * 1.6)
        if i > hold:
            e *= max(0.0, 1.0 - (i - hold) / (0.15 * RATE))
        ph = TAU * freq * t
        out[i] = vel * attack(i, a) * e * (math.sin(ph) + 0.25 * math.sin(2 * ph))
    return release(out)


def glide(f0, f1, dur, vel=1.0, decay=None, shape="sine"):
    """A tone whose pitch slides exponentially from f0 to f1."""
    count = int(dur * RATE)
    out = [0.0] * count
    ph = 0.0
    a = int(0.003 * RATE)
    for i in range(count):
        t = i / RATE
        fr = f0 * (f1 / f0) ** (t / dur)
        ph += TAU * fr / RATE
        e = math.exp(-t / decay) if decay else (1.0 - t / dur)
        s = math.sin(ph)
        if shape == "soft_square":
            s = math.tanh(3.0 * s)
        out[i] = vel * attack(i, a) * e * s
    return release(out)


def noise_burst(dur, seed, vel=1.0, decay=0.05, low=200.0, high=8000.0, rise=0.0):
    """Noise kept between two one-pole filters (low..high Hz), with an optional
    rise before the exponential decay (a swish rather than a tick)."""
    count = int(dur * RATE)
    out = [0.0] * count
    rnd = Noise(seed)
    kHigh = 1.0 - math.exp(-TAU * high / RATE)
    kLow = 1.0 - math.exp(-TAU * low / RATE)
    first = smooth = 0.0
    floor = 0.0
    for i in range(count):
        t = i / RATE
        first += (rnd.next() - first) * kHigh  # two poles drop what is above `high`
        smooth += (first - smooth) * kHigh
        floor += (smooth - floor) * kLow        # follows what is below `low`
        if rise > 0.0 and t < rise:
            e = t / rise
        else:
            e = math.exp(-(t - rise) / decay)
        out[i] = vel * e * (smooth - floor)
    return release(out)


def kick(vel=1.0):
    return glide(130.0, 45.0, 0.28, vel=vel, decay=0.09)


# ---------------------------------------------------------------------------
# Mixing
# ---------------------------------------------------------------------------


class Track:
    def __init__(self, seconds, loop=False):
        self.buf = [0.0] * int(round(seconds * RATE))
        self.loop = loop

    def add(self, samples, at, gain=1.0):
        start = int(round(at * RATE))
        size = len(self.buf)
        buf = self.buf
        if self.loop:
            for i, s in enumerate(samples):
                buf[(start + i) % size] += gain * s
        else:
            end = min(size, start + len(samples))
            for i in range(start, end):
                buf[i] += gain * samples[i - start]

    def echo(self, delay, feedback, mix):
        """Feedback echo. For a loop the echo is solved as if the loop had been
        playing forever, so the seam carries the same echoes as the rest."""
        d = int(delay * RATE)
        dry = self.buf
        size = len(dry)
        wet = [0.0] * size
        # Each pass runs the delay line once round the buffer; for a loop the
        # later passes pick up the echoes that crossed the seam.
        for _ in range(4 if self.loop else 1):
            for i in range(size):
                j = i - d
                if j < 0:
                    if not self.loop:
                        continue
                    j += size
                wet[i] = feedback * (dry[j] + wet[j])
        self.buf = [dry[i] + mix * wet[i] for i in range(size)]

    def lowpass(self, cutoff):
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        state = 0.0
        passes = 2 if self.loop else 1  # the second pass starts from the loop's end state
        out = self.buf
        for _ in range(passes):
            res = [0.0] * len(out)
            src = self.buf
            for i, x in enumerate(src):
                state += (x - state) * k
                res[i] = state
            out = res
        self.buf = out

    def fade_out(self, seconds):
        count = int(seconds * RATE)
        size = len(self.buf)
        for i in range(max(0, size - count), size):
            self.buf[i] *= (size - i) / float(count)

    def pcm(self, peakDb):
        peak = max(1e-9, max(abs(x) for x in self.buf))
        scale = (10.0 ** (peakDb / 20.0)) * 32767.0 / peak
        return [int(round(x * scale)) for x in self.buf]


# ---------------------------------------------------------------------------
# Sound effects
# ---------------------------------------------------------------------------


def sfx_click():
    t = Track(0.09)
    t.add(glide(1500.0, 900.0, 0.05, decay=0.012), 0)
    t.add(noise_burst(0.02, 11, vel=0.25, decay=0.004, low=1500.0, high=9000.0), 0)
    t.add(glide(700.0, 500.0, 0.08, vel=0.4, decay=0.02), 0.004)
    return t, PEAK_SOFT


def sfx_ball_up():
    t = Track(0.3)
    t.add(glide(380.0, 980.0, 0.16, vel=1.0, decay=0.12), 0)
    t.add(glide(760.0, 1960.0, 0.16, vel=0.18, decay=0.08), 0)
    t.add(bell(1320.0, 0.2, ratio=2.0, index=0.8, decay=0.06, vel=0.25), 0.1)
    return t, PEAK_SFX


def sfx_ball_fly():
    # A short swish to the mouth of the tube (0.15 s), then the ball lands. The
    # landing follows the drop's out-bounce easing over 0.5 s: first contact at
    # 0.364 of it, smaller bounces at 0.727 and 0.909.
    t = Track(0.85)
    t.add(noise_burst(0.2, 23, vel=0.5, decay=0.05, low=700.0, high=3500.0, rise=0.09), 0)
    t.add(glide(900.0, 420.0, 0.15, vel=0.5, decay=0.1), 0)
    for k, (at, vel) in enumerate(((0.364, 1.0), (0.727, 0.35), (0.909, 0.15))):
        when = 0.15 + 0.5 * at
        t.add(glide(240.0, 110.0, 0.12, vel=vel, decay=0.035), when)
        t.add(noise_burst(0.05, 29 + k, vel=0.35 * vel, decay=0.01, low=60.0, high=600.0), when)
        t.add(bell(1760.0, 0.4, ratio=2.76, index=1.2, decay=0.12, vel=0.22 * vel), when)
    return t, PEAK_SFX


def sfx_game_win():
    # A bottle is complete: a bright rising chime.
    t = Track(1.3)
    for i, name in enumerate(("C6", "E6", "G6", "C7")):
        t.add(bell(midi(n(name)), 0.9, ratio=3.5, index=1.8, decay=0.35, vel=0.8), i * 0.07)
    t.add(glide(2000.0, 4000.0, 0.3, vel=0.1, decay=0.1), 0.2)
    t.echo(0.12, 0.3, 0.5)
    return t, PEAK_SFX


def sfx_star():
    t = Track(0.9)
    t.add(bell(midi(n("G6")), 0.6, ratio=4.0, index=1.5, decay=0.2, vel=0.8), 0)
    t.add(bell(midi(n("D7")), 0.6, ratio=4.0, index=1.5, decay=0.25, vel=0.7), 0.09)
    t.echo(0.1, 0.35, 0.6)
    return t, PEAK_SFX


def sfx_win_dialog():
    # The level is won: an arpeggio up a major chord and a held chord under it.
    t = Track(2.2)
    arp = ("C5", "E5", "G5", "C6", "E6")
    for i, name in enumerate(arp):
        t.add(pluck(midi(n(name)), 0.6, vel=0.7), i * 0.09)
        t.add(bell(midi(n(name)) * 2, 0.5, ratio=3.5, index=1.0, decay=0.2, vel=0.2), i * 0.09)
    for name in ("C4", "E4", "G4", "C5"):
        t.add(pad(midi(n(name)), 0.9, vel=0.35, rise=0.08, fall=0.8), 0.45)
    t.add(bass(midi(n("C3")), 1.0, vel=0.6), 0.45)
    t.add(bell(midi(n("G6")), 1.2, ratio=3.5, index=1.5, decay=0.4, vel=0.45), 0.5)
    t.echo(0.15, 0.3, 0.4)
    return t, PEAK_SFX


def sfx_get_coin():
    t = Track(0.5)
    t.add(glide(midi(n("B5")), midi(n("B5")), 0.08, vel=0.6, decay=0.06, shape="soft_square"), 0)
    t.add(glide(midi(n("E6")), midi(n("E6")), 0.35, vel=0.6, decay=0.12, shape="soft_square"), 0.07)
    t.lowpass(5000.0)
    return t, PEAK_SFX


def sfx_open_box():
    t = Track(1.2)
    t.add(glide(160.0, 70.0, 0.2, vel=0.9, decay=0.06), 0)
    t.add(noise_burst(0.08, 41, vel=0.4, decay=0.02, low=60.0, high=600.0), 0)
    for i in range(8):
        t.add(bell(midi(n("C6")) * 2 ** (i / 6.0), 0.5, ratio=3.0, index=1.2, decay=0.15,
                   vel=0.35), 0.12 + i * 0.05)
    t.echo(0.11, 0.3, 0.5)
    return t, PEAK_SFX


def sfx_popup():
    t = Track(0.35)
    t.add(noise_burst(0.25, 53, vel=0.4, decay=0.06, low=600.0, high=4000.0, rise=0.07), 0)
    t.add(glide(300.0, 700.0, 0.14, vel=0.8, decay=0.08), 0.02)
    return t, PEAK_SOFT


def sfx_tick():
    t = Track(0.05)
    t.add(glide(2400.0, 1800.0, 0.04, vel=1.0, decay=0.006), 0)
    t.add(noise_burst(0.01, 61, vel=0.3, decay=0.002, low=1500.0, high=9000.0), 0)
    return t, PEAK_SOFT


def sfx_reward():
    t = Track(1.5)
    for i, name in enumerate(("G5", "C6", "E6", "G6")):
        t.add(epiano(midi(n(name)), 0.9, vel=0.6), i * 0.06)
    for i in range(10):
        t.add(bell(midi(n("E7")) * (1 + 0.06 * (i % 3)), 0.3, ratio=4.0, index=1.0, decay=0.08,
                   vel=0.15), 0.3 + i * 0.06)
    t.echo(0.13, 0.3, 0.5)
    return t, PEAK_SFX


def sfx_error():
    t = Track(0.4)
    t.add(glide(330.0, 250.0, 0.15, vel=0.8, decay=0.1, shape="soft_square"), 0)
    t.add(glide(260.0, 200.0, 0.2, vel=0.8, decay=0.12, shape="soft_square"), 0.14)
    t.lowpass(2200.0)
    return t, PEAK_SOFT


def sfx_unlock():
    t = Track(0.9)
    t.add(noise_burst(0.03, 71, vel=0.5, decay=0.006, low=1500.0, high=9000.0), 0)
    t.add(glide(900.0, 600.0, 0.05, vel=0.6, decay=0.015), 0)
    t.add(bell(midi(n("A5")), 0.6, ratio=3.0, index=1.4, decay=0.2, vel=0.6), 0.1)
    t.add(bell(midi(n("E6")), 0.7, ratio=3.0, index=1.4, decay=0.25, vel=0.6), 0.2)
    t.echo(0.1, 0.3, 0.4)
    return t, PEAK_SFX


# ---------------------------------------------------------------------------
# Music loops
# ---------------------------------------------------------------------------


def chord_notes(root, kind):
    return [root + i for i in ((0, 4, 7) if kind == "maj" else (0, 3, 7))]


def music_menu():
    """Calm and airy: pad chords, a bell melody and a slow bass (F major, 80 bpm)."""
    bpm = 80.0
    beat = 60.0 / bpm
    bars = 8
    t = Track(bars * 4 * beat, loop=True)
    prog = [("F3", "maj"), ("D3", "min"), ("Bb2", "maj"), ("C3", "maj"),
            ("F3", "maj"), ("A2", "min"), ("Bb2", "maj"), ("C3", "maj")]
    for bar, (root, kind) in enumerate(prog):
        r = n(root)
        at = bar * 4 * beat
        for note in chord_notes(r + 12, kind):
            t.add(pad(midi(note), 4 * beat - 0.3, vel=0.16, rise=1.0, fall=1.2), at)
        t.add(bass(midi(r - 12 if r >= n("C3") else r), 2 * beat, vel=0.5), at)
        t.add(bass(midi((r - 12 if r >= n("C3") else r) + 7), 1.5 * beat, vel=0.35), at + 2.5 * beat)
        # Gentle broken chord on the off beats.
        for i, step in enumerate((1, 2, 1, 0)):
            note = chord_notes(r + 24, kind)[step]
            t.add(epiano(midi(note), 1.2, vel=0.16), at + (i + 0.5) * beat)
    # Melody in beats (start, length, note); pentatonic so it sits on every chord.
    melody = [
        (0, 1.5, "A5"), (1.5, 0.5, "G5"), (2, 2, "F5"),
        (4, 1, "D5"), (5, 1, "F5"), (6, 2, "A5"),
        (8, 1.5, "C6"), (9.5, 0.5, "A5"), (10, 2, "G5"),
        (12, 1, "F5"), (13, 1, "G5"), (14, 2, "E5"),
        (16, 1.5, "A5"), (17.5, 0.5, "C6"), (18, 2, "D6"),
        (20, 1, "C6"), (21, 1, "A5"), (22, 2, "E5"),
        (24, 1.5, "F5"), (25.5, 0.5, "G5"), (26, 2, "A5"),
        (28, 1, "G5"), (29, 1, "E5"), (30, 2, "C5"),
    ]
    for start, length, name in melody:
        t.add(bell(midi(n(name)), length * beat + 0.8, ratio=2.0, index=0.9, decay=0.7, vel=0.3),
              start * beat)
    t.echo(beat * 0.75, 0.35, 0.45)
    t.lowpass(6000.0)
    return t, PEAK_MUSIC


def music_game():
    """Light and steady for thinking: plucked arpeggios, soft kick and shaker (G major, 84 bpm)."""
    bpm = 84.0
    beat = 60.0 / bpm
    bars = 8
    t = Track(bars * 4 * beat, loop=True)
    prog = [("G3", "maj"), ("E3", "min"), ("C3", "maj"), ("D3", "maj"),
            ("G3", "maj"), ("B2", "min"), ("C3", "maj"), ("D3", "maj")]
    for bar, (root, kind) in enumerate(prog):
        r = n(root)
        at = bar * 4 * beat
        tones = chord_notes(r + 12, kind) + [r + 24]
        order = (0, 1, 2, 3, 2, 1, 2, 3)
        for i, step in enumerate(order):
            t.add(pluck(midi(tones[step]), 0.9, vel=0.22, bright=5), at + i * 0.5 * beat)
        for note in chord_notes(r + 12, kind):
            t.add(pad(midi(note), 4 * beat - 0.2, vel=0.07, rise=0.5, fall=0.8), at)
        low = r - 12 if r >= n("C3") else r
        for b, vel in ((0, 0.5), (1.5, 0.3), (2, 0.45), (3.5, 0.3)):
            t.add(bass(midi(low), 0.45 * beat, vel=vel), at + b * beat)
        for b in (0, 2):
            t.add(kick(0.35), at + b * beat)
        for i in range(8):
            t.add(noise_burst(0.06, 1000 + bar * 8 + i, vel=0.05 if i % 2 else 0.03, decay=0.015,
                              low=1500.0, high=9000.0), at + (i * 0.5 + 0.0) * beat)
    melody = [
        (1, 1, "B5"), (2, 1, "D6"), (3, 1, "B5"),
        (5, 1, "G5"), (6, 2, "B5"),
        (9, 1, "E6"), (10, 1, "D6"), (11, 1, "B5"),
        (13, 1, "A5"), (14, 2, "F#5"),
        (17, 1, "B5"), (18, 1, "D6"), (19, 1, "G6"),
        (21, 1, "F#6"), (22, 2, "D6"),
        (25, 1, "E6"), (26, 1, "D6"), (27, 1, "B5"),
        (29, 1, "A5"), (30, 2, "D6"),
    ]
    for start, length, name in melody:
        t.add(epiano(midi(n(name)), length * beat + 0.6, vel=0.22), start * beat)
    t.echo(beat * 0.5, 0.3, 0.35)
    t.lowpass(7000.0)
    return t, PEAK_MUSIC


# Resource path -> maker. The names are the resource paths the game plays
# ("Audio/click" is the default button sound); the scene's sound table maps the
# eight named clips to the first block.
SOUNDS = {
    "Audio/BallUp": sfx_ball_up,
    "Audio/BallFly": sfx_ball_fly,
    "Audio/GameWin": sfx_game_win,
    "Audio/Star": sfx_star,
    "Audio/WinDialog": sfx_win_dialog,
    "Audio/GetCoin": sfx_get_coin,
    "Audio/OpenBox": sfx_open_box,
    "Audio/click": sfx_click,
    "Audio/Popup": sfx_popup,
    "Audio/Tick": sfx_tick,
    "Audio/Reward": sfx_reward,
    "Audio/Error": sfx_error,
    "Audio/Unlock": sfx_unlock,
    "Audio/Bgm": music_menu,
    "Audio/Bgm_Game": music_game,
}


# ---------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------


def render(maker):
    track, peak = maker()
    if not track.loop:
        track.fade_out(0.02)  # whatever still rings at the end stops without a click
    return track.pcm(peak)


def wav_bytes(samples):
    import io

    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))
    return buf.getvalue()


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            return None
        data = w.readframes(w.getnframes())
    return list(struct.unpack("<%dh" % (len(data) // 2), data))


def stat(name, samples):
    peak = max(abs(s) for s in samples) / 32768.0
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768.0
    clipped = sum(1 for s in samples if abs(s) >= 32767)
    print("%-18s %6.2f s  peak %6.2f dBFS  rms %6.2f dBFS  clipped %d" % (
        name, len(samples) / float(RATE), 20 * math.log10(peak), 20 * math.log10(max(rms, 1e-9)),
        clipped))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "assets"), help="asset folder")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    ap.add_argument("--stat", action="store_true", help="print levels")
    ap.add_argument("--only", help="make only the sounds whose path contains this text")
    args = ap.parse_args()
    bad = 0
    for path, maker in SOUNDS.items():
        if args.only and args.only not in path:
            continue
        samples = render(maker)
        target = os.path.join(args.out, path + ".wav")
        if args.stat:
            stat(path, samples)
        if args.check:
            old = read_wav(target) if os.path.exists(target) else None
            # One step of rounding is allowed: the maths library may differ in
            # the last bit between machines.
            if old is None or len(old) != len(samples) or any(
                    abs(a - b) > 1 for a, b in zip(old, samples)):
                print("soundgen: differs or missing " + path)
                bad += 1
            continue
        if not args.stat:
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as fh:
                fh.write(wav_bytes(samples))
    if args.check:
        print("soundgen: %d sounds checked, %d problems" % (len(SOUNDS), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
