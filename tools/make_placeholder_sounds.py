#!/usr/bin/env python3
"""Writes the short placeholder clips under Resources/AudioClips and one sound template per
sound path under Resources/ (AudioSources/..., Sounds/...). Deterministic: the same files on
every run. Usage: tools/make_placeholder_sounds.py [resources folder]"""
import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050

def envelope(i, n, attack=0.01, release=0.2):
    t = i / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (n - i) / (release * RATE)) if release > 0 else 1.0
    return a * r

def tone(freqs, seconds, wave_kind="sine", volume=0.5, slide=0.0):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = 0.0
        for f in freqs:
            f = f * (1.0 + slide * t / max(seconds, 1e-6))
            ph = 2 * math.pi * f * t
            if wave_kind == "square":
                v += 1.0 if math.sin(ph) >= 0 else -1.0
            elif wave_kind == "triangle":
                v += 2 / math.pi * math.asin(math.sin(ph))
            else:
                v += math.sin(ph)
        out.append(volume * v / len(freqs) * envelope(i, n))
    return out

def noise(seconds, seed, volume=0.6, decay=3.0, lowpass=0.2):
    rng = random.Random(seed)
    n = int(seconds * RATE)
    out, prev = [], 0.0
    for i in range(n):
        prev += lowpass * (rng.uniform(-1, 1) - prev)
        out.append(volume * prev * math.exp(-decay * i / RATE) * envelope(i, n, 0.002, 0.05) * 3)
    return out

def melody(notes, step, wave_kind="triangle", volume=0.35):
    out = []
    for f in notes:
        out += tone([f, f * 2], step, wave_kind, volume) if f else [0.0] * int(step * RATE)
    return out

def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))

C4, D4, E4, F4, G4, A4, B4, C5, E5, G5 = 261.6, 293.7, 329.6, 349.2, 392.0, 440.0, 493.9, 523.3, 659.3, 784.0

CLIPS = {
    "music_home": (melody([C4, E4, G4, C5, G4, E4, F4, A4, C5, A4, G4, 0], 0.3), True),
    "music_gameplay": (melody([A4, C5, E5, C5, G4, B4, D4 * 2, B4, F4, A4, C5, A4], 0.22, "square", 0.2), True),
    "music_win": (melody([C5, E5, G5, G5], 0.18), False),
    "music_lose": (melody([G4, F4, E4, C4], 0.25), False),
    "drop_block": (noise(0.25, 1, decay=12), False),
    "cannon_fire": (noise(0.6, 2, decay=5, lowpass=0.08), False),
    "break_jewel": (tone([1800, 2400], 0.3, slide=-0.3), False),
    "explosion_firework": (noise(0.8, 3, decay=4, lowpass=0.3), False),
    "ting": (tone([1320], 0.35), False),
    "button_tick": (tone([900], 0.06, "square", 0.3), False),
    "pop": (tone([400], 0.12, slide=1.5), False),
    "whistle": (tone([1200], 0.7, slide=0.6), False),
    "ting_2": (tone([1568, 2093], 0.4), False),
    "sound_good": (melody([E5, G5], 0.12), False),
    "sound_great": (melody([C5, E5, G5], 0.12), False),
    "sound_excellent": (melody([C5, E5, G5, C5 * 2], 0.12), False),
    "soundlaser_charge": (tone([300], 1.0, "square", 0.25, slide=2.0), False),
    "soundlaser_beam": (tone([880, 890], 0.8, "square", 0.25), False),
    "thunderStrike": (noise(1.2, 4, decay=2.5, lowpass=0.5), False),
    "earthquake": (noise(2.0, 5, decay=0.8, lowpass=0.02), False),
}

TEMPLATES = {
    "AudioSources/Musics/music_home": "music_home",
    "AudioSources/Musics/music_gameplay": "music_gameplay",
    "AudioSources/Musics/music_win": "music_win",
    "AudioSources/Musics/music_lose": "music_lose",
    "AudioSources/Sounds/drop_block": "drop_block",
    "AudioSources/Sounds/cannon_fire": "cannon_fire",
    "AudioSources/Sounds/break_jewel": "break_jewel",
    "AudioSources/Sounds/explosion_firework": "explosion_firework",
    "AudioSources/Sounds/ting": "ting",
    "AudioSources/Sounds/button_tick": "button_tick",
    "AudioSources/Sounds/pop": "pop",
    "AudioSources/Sounds/whistle": "whistle",
    "AudioSources/Sounds/ting_2": "ting_2",
    "AudioSources/Sounds/sound_good": "sound_good",
    "AudioSources/Sounds/sound_great": "sound_great",
    "AudioSources/Sounds/sound_excellent": "sound_excellent",
    "Sounds/soundlaser_charge": "soundlaser_charge",
    "Sounds/soundlaser_beam": "soundlaser_beam",
    "Sounds/thunderStrike": "thunderStrike",
    "Sounds/earthquake": "earthquake",
}

def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Resources")
    for name, (samples, _) in CLIPS.items():
        write_wav(os.path.join(root, "AudioClips", name + ".wav"), samples)
    for path, clip in TEMPLATES.items():
        loop = CLIPS[clip][1]
        doc = {"name": os.path.basename(path),
               "components": [{"type": "AudioSource", "clip": "AudioClips/" + clip, "loop": loop,
                               "playOnAwake": False, "volume": 0.8 if loop else 1.0}]}
        out = os.path.join(root, path + ".json")
        os.makedirs(os.path.dirname(out), exist_ok=True)
        with open(out, "w") as f:
            json.dump(doc, f, indent=2)
            f.write("\n")

if __name__ == "__main__":
    main()
