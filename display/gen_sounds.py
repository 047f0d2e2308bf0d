#!/usr/bin/env python3
"""Writes the input layer's eight sounds as 16-bit mono PCM WAV files into each
folder given: chimes of three lengths (and one rising), the classic beep, two
clicks and a silent none.wav."""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(freqs, seconds, decay, volume=0.5):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = math.exp(-decay * t) * min(1.0, i / 64.0)
        v = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(volume * env * v)
    return out


def click(seconds):
    n = int(RATE * seconds)
    return [0.8 * math.exp(-i / 40.0) * (1 if (i // 3) % 2 == 0 else -1) for i in range(n)]


SOUNDS = {
    "chime50.wav": tone([880, 1320, 1760], 1.2, 3.0),
    "chime10.wav": tone([880, 1320], 0.35, 8.0),
    "chime10r.wav": tone([660, 990], 0.18, 6.0) + tone([880, 1320], 0.2, 8.0),
    "chime5.wav": tone([1320], 0.15, 14.0),
    "classic.wav": tone([750], 0.25, 0.5, 0.4),
    "click.wav": click(0.03),
    "click_s.wav": click(0.012),
    "none.wav": [0.0] * int(RATE * 0.01),
}


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    for folder in sys.argv[1:]:
        os.makedirs(folder, exist_ok=True)
        for name, samples in SOUNDS.items():
            write(os.path.join(folder, name), samples)


if __name__ == "__main__":
    main()
