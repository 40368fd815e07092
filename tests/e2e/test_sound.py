#!/usr/bin/env python3
"""End-to-end tests of Sound: the "sound" application is linked with three
'WAVE' resources written here (16-bit PCM, so the samples libsndfile reads
are the bytes of the data chunk) and run with the test sound device
(QN_SOUND_TEST_DEVICE): every output it opens is a file dspN.raw with a line
"N CHANNELS RATE" in devices.txt, and the mixer words written go to
mixer.txt.

    test_sound.py --emulator QEMU_OR_EMPTY --apprunner PATH --apps FOLDER
                  --imagelink PATH --object PATH [CASE...]
"""
import os
import struct
import sys
import wave

from e2e import Runner, driver_main, driver_parser, expect_end, link_image, read_file


def wav(path, rate, channels, frames, seed):
    samples = [((i * seed) % 4001 - 2000) * 7 for i in range(frames * channels)]
    data = struct.pack("<%dh" % len(samples), *samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data)
    return data


EXPECTED = """volume 75 pan 0
volume 150 reads 100
volume -5 reads 0
pan -300 reads -100
a sound without a file: playing 0
clone: volume 60 pan 50
both playing: 1 1
both ended: 0 0
done
"""


def play(args, folder):
    a = wav(os.path.join(folder, "a.wav"), 8000, 1, 6000, 13)
    b = wav(os.path.join(folder, "b.wav"), 22050, 2, 5000, 29)
    c = wav(os.path.join(folder, "c.wav"), 16000, 1, 3000, 71)
    program = link_image(args, folder, options=[
        "--rsrc", "WAVE:128:a.wav", "--rsrc", "WAVE:129:b.wav", "--rsrc", "WAVE:130:c.wav"])
    device = os.path.join(folder, "device")
    os.mkdir(device)
    result = Runner(args.emulator).run(program, cwd=folder,
                                       env={"QN_SOUND_TEST_DEVICE": device})
    expect_end(result, 0, exact_stdout=EXPECTED)

    def dsp(n):
        return read_file(os.path.join(device, "dsp%d.raw" % n))
    devices = read_file(os.path.join(device, "devices.txt")).decode()
    assert devices == ("1 1 8000\n2 2 22050\n3 1 8000\n4 1 8000\n5 1 16000\n6 2 22050\n"), \
        devices
    assert dsp(1) == a, "the first sound's samples differ"
    assert dsp(2) == b, "the second sound's samples differ"
    assert len(dsp(3)) < len(a) and a.startswith(dsp(3)), "the cut start is not a prefix"
    assert dsp(4) == a, "the restarted sound did not play from its start to its end"
    assert dsp(5) == c, "the released sound did not play to its end"
    assert dsp(6) == b
    mixer = read_file(os.path.join(device, "mixer.txt")).decode().split()
    # Volume 150, -5, 60 on both channels; pan -100 and then 50 of volume 60.
    assert mixer == ["0x6464", "0x0000", "0x3C3C", "0x003C", "0x3C1E"], mixer


def no_device(args, folder):
    """Without a sound device (the test device's folder cannot be written)
    nothing plays and the application goes on."""
    for n, rate in ((128, 8000), (129, 22050), (130, 16000)):
        wav(os.path.join(folder, "%d.wav" % n), rate, 1, 100, 3)
    program = link_image(args, folder, options=[
        "--rsrc", "WAVE:128:128.wav", "--rsrc", "WAVE:129:129.wav", "--rsrc",
        "WAVE:130:130.wav"])
    result = Runner(args.emulator).run(program, cwd=folder,
                                       env={"QN_SOUND_TEST_DEVICE": "/nonexistent/device"})
    expect_end(result, 0, stdout=["both playing: 0 0", "done"])


if __name__ == "__main__":
    sys.exit(driver_main(
        lambda args: [("play", lambda folder: play(args, folder)),
                      ("no_device", lambda folder: no_device(args, folder))],
        driver_parser(imagelink=True)))
