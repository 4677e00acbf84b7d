#!/usr/bin/env python3
"""Synthesises the game's sound clips (shots, reload, hits, explosions, footsteps, zombie and
soldier voices, pickups, supplies, the mine's beep, the interface click) as short mono 16-bit
WAV files at 22050 Hz into assets/sounds/.

Run from anywhere: python3 tools/make_sounds.py [output folder]
Only the standard library is used, and every clip draws its noise from its own generator with a
fixed seed, so running it again writes the same bytes.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


# ---- building blocks: each returns a list of floats in -1..1 -------------------------------------

def silence(seconds):
    return [0.0] * int(seconds * RATE)


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * RATE))]


def tone(freq, seconds, shape="sine", freq_end=None, vibrato=0.0, vibrato_rate=5.0):
    """A tone gliding from freq to freq_end; shapes: sine, saw, square, triangle."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    end = freq if freq_end is None else freq_end
    for i in range(n):
        t = i / max(1, n - 1)
        f = freq + (end - freq) * t
        f *= 1.0 + vibrato * math.sin(2 * math.pi * vibrato_rate * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "saw":
            v = 2.0 * p - 1.0
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "triangle":
            v = 4.0 * abs(p - 0.5) - 1.0
        else:
            v = math.sin(2 * math.pi * p)
        out.append(v)
    return out


def lowpass(samples, cutoff, cutoff_end=None):
    """One-pole low-pass; the cutoff may glide (Hz)."""
    out = []
    y = 0.0
    n = len(samples)
    end = cutoff if cutoff_end is None else cutoff_end
    for i, x in enumerate(samples):
        c = cutoff + (end - cutoff) * (i / max(1, n - 1))
        a = 1.0 - math.exp(-2.0 * math.pi * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def bandpass(samples, low, high):
    return highpass(lowpass(samples, high), low)


def envelope(samples, attack=0.002, decay=0.2, sustain=0.0, release=0.0):
    """Attack, then exponential decay towards `sustain`, then a linear release to 0."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = int(release * RATE)
    out = []
    for i, x in enumerate(samples):
        if i < a:
            g = i / a
        else:
            t = (i - a) / RATE
            g = sustain + (1.0 - sustain) * math.exp(-t / max(decay, 1e-4))
            if r and i > n - r:
                g *= (n - i) / r
        out.append(x * g)
    return out


def mix(*parts):
    """Sums (samples, gain, offset seconds) triples."""
    n = max(int(off * RATE) + len(s) for s, _, off in parts)
    out = [0.0] * n
    for s, gain, off in parts:
        o = int(off * RATE)
        for i, v in enumerate(s):
            out[o + i] += v * gain
    return out


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def normalise(samples, peak=0.89):
    top = max((abs(v) for v in samples), default=0.0)
    if top <= 0:
        return samples
    return [v * peak / top for v in samples]


def fade_out(samples, seconds=0.01):
    n = min(len(samples), int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[len(out) - n + i] *= 1.0 - (i + 1) / n
    return out


def distort(samples, drive):
    return [math.tanh(v * drive) for v in samples]


# ---- the clips ------------------------------------------------------------------------------------

def gunshot(seed, body_hz, crack_decay, body_decay, length, tail_cutoff=900.0, crack_gain=1.0, body_gain=0.8):
    rng = random.Random(seed)
    crack = envelope(highpass(noise(rng, length), 1800.0), attack=0.0005, decay=crack_decay)
    body = envelope(lowpass(noise(rng, length), tail_cutoff, 150.0), attack=0.001, decay=body_decay)
    thump = envelope(tone(body_hz, length, freq_end=body_hz * 0.4), attack=0.001, decay=body_decay * 0.6)
    return distort(mix((crack, crack_gain, 0), (body, body_gain, 0), (thump, 0.7, 0)), 1.6)


def explosion(seed, length, cutoff, rumble_hz, crack=True):
    rng = random.Random(seed)
    boom = envelope(lowpass(noise(rng, length), cutoff, 120.0), attack=0.004, decay=length * 0.3)
    rumble = envelope(tone(rumble_hz, length, freq_end=rumble_hz * 0.5), attack=0.01, decay=length * 0.35)
    parts = [(boom, 1.0, 0), (rumble, 0.8, 0)]
    if crack:
        parts.append((envelope(highpass(noise(rng, 0.12), 1500.0), attack=0.0005, decay=0.03), 0.6, 0))
    # Debris falling after the blast.
    for k in range(8):
        at = 0.15 + rng.random() * (length * 0.6)
        bit = envelope(bandpass(noise(rng, 0.05), 800.0, 3000.0), attack=0.001, decay=0.012)
        parts.append((bit, 0.15 + 0.15 * rng.random(), at))
    return fade_out(distort(mix(*parts), 2.0), 0.05)


def mechanical_click(seed, freq, length=0.03, gain=1.0):
    rng = random.Random(seed)
    tick = envelope(bandpass(noise(rng, length), freq * 0.5, freq * 2.0), attack=0.0003, decay=length * 0.2)
    ring = envelope(tone(freq, length), attack=0.0003, decay=length * 0.15)
    return [v * gain for v in mix((tick, 1.0, 0), (ring, 0.5, 0))]


def swing(seed, length, low, high):
    rng = random.Random(seed)
    s = bandpass(noise(rng, length), low, high)
    n = len(s)
    return [v * math.sin(math.pi * i / n) ** 2 for i, v in enumerate(s)]


def voice(seed, base, end, length, vibrato, rough, formant_low, formant_high, shape="saw"):
    """A throat: a buzzing tone through a formant band, with breath noise roughening it."""
    rng = random.Random(seed)
    buzz = tone(base, length, shape=shape, freq_end=end, vibrato=vibrato, vibrato_rate=7.0 + rng.random() * 3)
    breath = lowpass(noise(rng, length), 1500.0)
    src = [b * (1.0 + rough * r) for b, r in zip(buzz, breath)]
    shaped = bandpass(src, formant_low, formant_high)
    n = len(shaped)
    swell = [math.sin(math.pi * min(1.0, i / (0.15 * n))) ** 0.5 * (1.0 - max(0.0, (i - 0.7 * n) / (0.3 * n)))
             for i in range(n)]
    return [v * g for v, g in zip(shaped, swell)]


def footstep(seed, cutoff, length=0.12):
    rng = random.Random(seed)
    scuff = envelope(lowpass(noise(rng, length), cutoff), attack=0.003, decay=0.03)
    thud = envelope(tone(90.0 + rng.random() * 20, length, freq_end=60.0), attack=0.002, decay=0.025)
    return mix((scuff, 1.0, 0), (thud, 0.8, 0))


def clips():
    c = {}
    # One shot per weapon of the catalogue; knives and axes swing, the bow twangs.
    c["shot_pistol"] = gunshot(1, 180.0, 0.015, 0.05, 0.35)
    c["shot_assault_rifle"] = gunshot(2, 140.0, 0.012, 0.07, 0.4, tail_cutoff=1200.0)
    c["shot_shotgun"] = gunshot(3, 90.0, 0.02, 0.12, 0.6, tail_cutoff=700.0, body_gain=1.0)
    c["shot_submachine_gun"] = gunshot(4, 200.0, 0.01, 0.035, 0.22, tail_cutoff=1400.0)
    c["shot_sniper_rifle"] = mix((gunshot(5, 120.0, 0.01, 0.09, 0.8, tail_cutoff=1000.0), 1.0, 0),
                                 (lowpass(envelope(noise(random.Random(55), 0.8), decay=0.35), 400.0), 0.4, 0.08))
    rocket_rng = random.Random(6)
    c["shot_rocket_launcher"] = fade_out(mix(
        (envelope(lowpass(noise(rocket_rng, 0.9), 2500.0, 300.0), attack=0.01, decay=0.4), 1.0, 0),
        (envelope(tone(70.0, 0.9, freq_end=40.0), attack=0.005, decay=0.2), 0.8, 0),
        (envelope(bandpass(noise(rocket_rng, 0.9), 1500.0, 6000.0), attack=0.02, decay=0.5), 0.3, 0.05)), 0.05)
    c["swing_knife"] = swing(7, 0.2, 1500.0, 6000.0)
    c["swing_axe"] = swing(8, 0.35, 300.0, 1800.0)
    twang = envelope(tone(110.0, 0.45, shape="triangle", freq_end=104.0), attack=0.001, decay=0.12)
    c["shot_bow"] = mix((twang, 1.0, 0), (swing(9, 0.25, 2000.0, 7000.0), 0.4, 0.02))
    # Handling the weapon.
    c["reload"] = concat(mechanical_click(10, 1800.0, 0.05), silence(0.18), mechanical_click(11, 1200.0, 0.06),
                         silence(0.22), mechanical_click(12, 2400.0, 0.04), silence(0.05),
                         mechanical_click(13, 900.0, 0.08, 1.2))
    c["empty_click"] = concat(mechanical_click(14, 2600.0, 0.035), silence(0.02))
    # Bullets landing.
    rng = random.Random(15)
    c["hit_flesh"] = mix((envelope(lowpass(noise(rng, 0.18), 700.0), attack=0.001, decay=0.03), 1.0, 0),
                         (envelope(tone(140.0, 0.18, freq_end=70.0), attack=0.001, decay=0.04), 0.9, 0))
    rng = random.Random(16)
    c["hit_ground"] = mix((envelope(bandpass(noise(rng, 0.25), 300.0, 4000.0), attack=0.0005, decay=0.02), 1.0, 0),
                          (envelope(lowpass(noise(rng, 0.25), 600.0), attack=0.004, decay=0.08), 0.6, 0.01))
    # Explosions: the grenade's sharp, the mine's deep, the barrel's long with a metal clang.
    c["explosion_grenade"] = explosion(17, 1.2, 3000.0, 55.0)
    c["explosion_mine"] = explosion(18, 1.4, 1800.0, 42.0)
    clang = envelope(mix((tone(310.0, 1.2), 0.5, 0), (tone(467.0, 1.2), 0.35, 0), (tone(731.0, 1.2), 0.2, 0)),
                     attack=0.001, decay=0.25)
    c["explosion_barrel"] = fade_out(mix((explosion(19, 1.6, 2200.0, 48.0), 1.0, 0), (clang, 0.35, 0.0)), 0.05)
    # Feet on ground, two alternating steps and a running one.
    c["footstep_1"] = footstep(20, 900.0)
    c["footstep_2"] = footstep(21, 1100.0)
    c["footstep_run"] = footstep(22, 1500.0, 0.1)
    # Zombies: a low wavering groan, a snarling lunge, a dying gurgle.
    c["zombie_groan"] = voice(23, 95.0, 80.0, 1.3, 0.06, 1.5, 200.0, 900.0)
    c["zombie_attack"] = distort(voice(24, 160.0, 120.0, 0.55, 0.1, 2.5, 300.0, 1600.0), 2.5)
    c["zombie_death"] = concat(voice(25, 120.0, 55.0, 1.1, 0.12, 2.0, 180.0, 700.0), silence(0.05))
    # Soldiers: a barked shout, a short cry as they fall.
    c["soldier_shout"] = concat(voice(26, 210.0, 180.0, 0.22, 0.02, 0.5, 500.0, 2200.0), silence(0.05),
                                voice(27, 230.0, 160.0, 0.3, 0.02, 0.5, 450.0, 2000.0))
    c["soldier_death"] = voice(28, 260.0, 110.0, 0.7, 0.04, 0.8, 400.0, 1800.0)
    c["player_hurt"] = voice(29, 200.0, 150.0, 0.3, 0.03, 0.7, 400.0, 1900.0)
    # Taking things.
    c["pickup"] = mix((envelope(tone(660.0, 0.12, shape="triangle"), decay=0.05), 0.6, 0),
                      (envelope(tone(990.0, 0.16, shape="triangle"), decay=0.07), 0.6, 0.07))
    c["pickup_ammo"] = concat(mechanical_click(30, 1500.0, 0.05), silence(0.04), mechanical_click(31, 1900.0, 0.05))
    gulp = [envelope(tone(300.0 + 40 * k, 0.12, freq_end=180.0, vibrato=0.03), attack=0.01, decay=0.05)
            for k in range(3)]
    c["drink"] = concat(gulp[0], silence(0.08), gulp[1], silence(0.08), gulp[2])
    rng = random.Random(32)
    crunch = [envelope(bandpass(noise(rng, 0.09), 600.0, 3500.0), attack=0.002, decay=0.02) for _ in range(3)]
    c["eat"] = concat(crunch[0], silence(0.12), crunch[1], silence(0.12), crunch[2])
    c["grenade_throw"] = swing(33, 0.3, 400.0, 2500.0)
    # The mine arming and ticking, and the interface.
    c["mine_beep"] = envelope(tone(1760.0, 0.12, shape="square"), attack=0.002, decay=0.5, release=0.01)
    c["ui_click"] = mechanical_click(34, 3200.0, 0.025, 0.8)
    return c


def write(path, samples):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "assets", "sounds")
    os.makedirs(out, exist_ok=True)
    made = clips()
    for name, samples in sorted(made.items()):
        write(os.path.join(out, name + ".wav"), normalise(fade_out(samples, 0.005)))
    print(f"wrote {len(made)} sounds to {os.path.normpath(out)}")


if __name__ == "__main__":
    main()
