#!/usr/bin/python3
"""Remakes assets/loops/cassette.flac and assets/loops/old_cassette.flac.

Both loops are synthesised tape hiss: seeded Gaussian noise coloured in the
frequency domain over exactly one loop length, so every component is periodic
and the last sample runs into the first like any other pair of neighbours.
Slow level and colour wander, a faint flutter and rumble, and (for the old
tape) soft dropouts and grain are periodic modulations built the same way.

Run with Debian's /usr/bin/python3 (python3-numpy) and the flac command;
missing Debian packages are installed when run as root.
"""

import os
import shutil
import subprocess
import sys
import tempfile


def ensure_packages():
    missing = []
    try:
        import numpy  # noqa: F401
    except ImportError:
        missing.append("python3-numpy")
    if shutil.which("flac") is None or shutil.which("metaflac") is None:
        missing.append("flac")
    if not missing:
        return
    if os.geteuid() != 0:
        sys.exit("needs the Debian packages: " + " ".join(missing))
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update", "-qq"], check=True, env=env)
    subprocess.run(["apt-get", "install", "-y", "-qq"] + missing, check=True, env=env)
    os.execv(sys.executable, [sys.executable] + sys.argv)


ensure_packages()

import numpy as np  # noqa: E402

RATE = 48000
LENGTH = 1_152_000  # 24 s
TARGET_RMS_DB = -20.0
PEAK_LIMIT_DB = -3.0
FULL_SCALE = 32768.0

# Frequency of every rfft bin of one loop: bin k completes k cycles per loop.
FREQS = np.arange(LENGTH // 2 + 1) * (RATE / LENGTH)
SAFE_FREQS = np.maximum(FREQS, 1e-3)


def db(x):
    return 20.0 * np.log10(x)


def first_order(f, corner):
    """Magnitude of a one-pole low-pass."""
    return 1.0 / np.sqrt(1.0 + (f / corner) ** 2)


def butterworth_low(f, corner, order):
    return 1.0 / np.sqrt(1.0 + (f / corner) ** (2 * order))


def butterworth_high(f, corner, order):
    return 1.0 / np.sqrt(1.0 + (corner / f) ** (2 * order))


def tilt(f, low, high, slope_db_per_octave):
    """Rises by the given slope between the two corners, flat outside them."""
    six_db = np.sqrt((1.0 + (f / low) ** 2) / (1.0 + (f / high) ** 2))
    return six_db ** (slope_db_per_octave / 6.0206)


def bump(f, centre, octaves, gain_db):
    """A broad bell on a logarithmic frequency axis."""
    distance = np.log2(f / centre) / octaves
    return 10.0 ** (gain_db * np.exp(-0.5 * distance ** 2) / 20.0)


def top_loss(f, gain_db):
    """A smooth step from 0 dB below 1 kHz to gain_db above 10 kHz, centred near 3 kHz."""
    step = 1.0 / (1.0 + np.exp(-4.0 * np.log2(f / 3000.0)))
    return 10.0 ** (gain_db * step / 20.0)


def periodic_noise(rng, shape):
    """Gaussian noise with the given magnitude per rfft bin, exactly periodic over LENGTH."""
    spectrum = rng.standard_normal(shape.size) + 1j * rng.standard_normal(shape.size)
    spectrum *= shape
    spectrum[0] = 0.0
    spectrum[-1] = spectrum[-1].real
    return np.fft.irfft(spectrum, LENGTH)


def periodic_wander(rng, low_hz, high_hz, std):
    """A slow random curve with energy between low_hz and high_hz (pinkish), zero mean, given std."""
    shape = np.where((FREQS >= low_hz) & (FREQS <= high_hz), 1.0 / np.sqrt(SAFE_FREQS), 0.0)
    curve = periodic_noise(rng, shape)
    return curve * (std / np.std(curve))


def wrapped_bumps(rng, count, width_range, height_range):
    """Sum of Gaussian bumps at random places, measured around the loop so the sum stays periodic."""
    n = np.arange(LENGTH, dtype=np.float64)
    total = np.zeros(LENGTH)
    # Kept half a second clear of the loop's ends so the seam itself stays plain hiss.
    centres = rng.uniform(0.5 * RATE, LENGTH - 0.5 * RATE, count)
    widths = rng.uniform(*width_range, count) * RATE
    heights = rng.uniform(*height_range, count)
    for centre, width, height in zip(centres, widths, heights):
        distance = np.abs(n - centre)
        distance = np.minimum(distance, LENGTH - distance)
        total += height * np.exp(-0.5 * (distance / width) ** 2)
    return total


LOOPS = [
    {
        "file": "cassette.flac",
        "seed": 71_152_001,
        # Hiss rising gently through the presence range, closing above 14 kHz.
        "hiss": lambda f: (butterworth_high(f, 25.0, 2) * tilt(f, 700.0, 6500.0, 3.0)
                           * bump(f, 8000.0, 1.2, 1.5) * butterworth_low(f, 14500.0, 4)),
        "dark_db": -2.5,
        "colour": 0.3, "colour_wander": 0.12,
        "level_wander_db": 0.3,
        "flutter_db": 0.08,
        "grain_db": 0.0,
        "rumble_db": -30.0,
        "dropouts": 0,
    },
    {
        "file": "old_cassette.flac",
        "seed": 71_152_002,
        # Worn heads and tape: the top end gone early and rolled off steeply.
        "hiss": lambda f: (butterworth_high(f, 35.0, 2) * tilt(f, 500.0, 3500.0, 3.0)
                           * bump(f, 3800.0, 1.0, 1.0) * butterworth_low(f, 8500.0, 3)
                           * first_order(f, 6000.0)),
        "dark_db": -7.0,
        "colour": 0.35, "colour_wander": 0.14,
        "level_wander_db": 0.7,
        "flutter_db": 0.2,
        "grain_db": 0.3,
        "rumble_db": -22.0,
        "dropouts": 7,
    },
]


def synthesise(loop):
    rng = np.random.RandomState(loop["seed"])
    hiss_shape = loop["hiss"](SAFE_FREQS)
    white = rng.standard_normal(FREQS.size) + 1j * rng.standard_normal(FREQS.size)
    white[0] = 0.0
    white[-1] = white[-1].real

    # One noise through two colours: mixing them is a slowly moving filter, not a cross-fade of two noises.
    bright = np.fft.irfft(white * hiss_shape, LENGTH)
    dark = np.fft.irfft(white * hiss_shape * top_loss(SAFE_FREQS, loop["dark_db"]), LENGTH)
    scale = 1.0 / np.std(bright)
    bright *= scale
    dark *= scale

    colour = loop["colour"] + periodic_wander(rng, 0.04, 0.4, loop["colour_wander"])
    level_db = periodic_wander(rng, 0.04, 0.5, loop["level_wander_db"])
    level_db += periodic_wander(rng, 3.0, 12.0, loop["flutter_db"])
    if loop["grain_db"] > 0.0:
        level_db += periodic_wander(rng, 15.0, 60.0, loop["grain_db"])
    if loop["dropouts"]:
        depth = wrapped_bumps(rng, loop["dropouts"], (0.015, 0.06), (2.0, 7.0))
        level_db -= depth
        # A dropout loses the highs first.
        colour += (1.0 - colour) * np.clip(depth / 4.0, 0.0, 1.0)
    colour = np.clip(colour, 0.0, 1.0)

    hiss = ((1.0 - colour) * bright + colour * dark) * 10.0 ** (level_db / 20.0)

    rumble_shape = butterworth_high(SAFE_FREQS, 8.0, 2) * butterworth_low(SAFE_FREQS, 60.0, 2)
    rumble = periodic_noise(rng, rumble_shape)
    rumble *= 10.0 ** (loop["rumble_db"] / 20.0) / np.std(rumble)

    signal = hiss + rumble
    signal *= 10.0 ** (TARGET_RMS_DB / 20.0) / np.sqrt(np.mean(signal ** 2))
    samples = np.round(signal * FULL_SCALE)
    if np.max(np.abs(samples)) > FULL_SCALE * 10.0 ** (PEAK_LIMIT_DB / 20.0):
        sys.exit(f"{loop['file']}: peak too close to full scale")
    return samples.astype(np.int16)


def seam_report(samples):
    """How the wrap from the last sample to the first compares with the loop's own neighbours."""
    x = samples.astype(np.float64)
    step = np.diff(x)
    bend = np.diff(x, 2)
    seam_step = x[0] - x[-1]
    seam_bend = x[1] - 2.0 * x[0] + x[-1]
    # High-frequency energy (the first difference) of a 10 ms window centred on the seam,
    # against the ten windows on either side: a click would stand out here.
    window = 480
    centred = np.diff(np.roll(x, LENGTH // 2))  # the seam is now step LENGTH // 2 - 1
    first = LENGTH // 2 - 1 - window // 2 - 10 * window
    blocks = centred[first: first + 21 * window].reshape(21, window)
    window_rms = np.sqrt(np.mean(blocks ** 2, axis=1))
    return {
        "step": abs(seam_step),
        "step_rms": np.sqrt(np.mean(step ** 2)),
        "step_percentile": 100.0 * np.mean(np.abs(step) < abs(seam_step)),
        "bend": abs(seam_bend),
        "bend_rms": np.sqrt(np.mean(bend ** 2)),
        "bend_percentile": 100.0 * np.mean(np.abs(bend) < abs(seam_bend)),
        "window_ratio": window_rms[10] / np.median(np.delete(window_rms, 10)),
    }


def encode(samples, path):
    with tempfile.TemporaryDirectory() as work:
        raw = os.path.join(work, "loop.raw")
        samples.astype("<i2").tofile(raw)
        subprocess.run(["flac", "--silent", "--best", "--verify", "--no-padding", "--force",
                        "--force-raw-format", "--endian=little", "--sign=signed",
                        "--channels=1", "--bps=16", f"--sample-rate={RATE}",
                        "-o", path, raw], check=True)
        decoded = os.path.join(work, "decoded.raw")
        subprocess.run(["flac", "--silent", "--decode", "--force", "--force-raw-format",
                        "--endian=little", "--sign=signed", "-o", decoded, path], check=True)
        if not np.array_equal(np.fromfile(decoded, "<i2"), samples):
            sys.exit(f"{path}: decoded samples differ")
    info = subprocess.run(["metaflac", "--show-channels", "--show-sample-rate", "--show-bps",
                           "--show-total-samples", path],
                          check=True, capture_output=True, text=True).stdout.split()
    if info != ["1", str(RATE), "16", str(LENGTH)]:
        sys.exit(f"{path}: unexpected stream info {info}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "assets", "loops")
    os.makedirs(out, exist_ok=True)
    for loop in LOOPS:
        samples = synthesise(loop)
        seam = seam_report(samples)
        if (seam["step"] > 4.0 * seam["step_rms"] or seam["bend"] > 4.0 * seam["bend_rms"]
                or seam["window_ratio"] > 1.5):
            sys.exit(f"{loop['file']}: the seam jumps ({seam})")
        path = os.path.join(out, loop["file"])
        encode(samples, path)
        x = samples.astype(np.float64) / FULL_SCALE
        print(f"{loop['file']}: {os.path.getsize(path)} bytes, {LENGTH} samples, "
              f"RMS {db(np.sqrt(np.mean(x ** 2))):.2f} dBFS, peak {db(np.max(np.abs(x))):.2f} dBFS; "
              f"seam step {seam['step']:.0f} LSB (neighbour RMS {seam['step_rms']:.0f}, "
              f"percentile {seam['step_percentile']:.0f}), "
              f"seam bend {seam['bend']:.0f} LSB (RMS {seam['bend_rms']:.0f}, "
              f"percentile {seam['bend_percentile']:.0f}), "
              f"10 ms across the seam {seam['window_ratio']:.2f} x its neighbours")


if __name__ == "__main__":
    main()
