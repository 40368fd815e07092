// Samples written to an OSS descriptor in the configuration the device
// accepted. OSS devices answer each setting with the value they took, which
// may differ from the one asked for (a card that plays only 48000 Hz, only
// stereo): the samples are then converted (channels mixed down or repeated,
// the rate by linear interpolation), so that nothing plays at the wrong
// speed or with its channels taken for frames.
#pragma once
#include <stdint.h>

#include "graphics/sound/SoundDevice.h"

struct OssConfiguration {
  int32_t channels;
  int32_t rate;
};

// ioctl's shape, so that the negotiation can be tried without a device.
using OssControl = int (*)(int fd, unsigned long request, void* argument);

// Sets the descriptor up for 16-bit little-endian samples of the wanted
// channels and rate and answers what the device took. False when it
// refuses a request, answers another sample format, or answers a channel
// count or rate no conversion can serve.
bool OssNegotiate(int fd, OssControl control, OssConfiguration wanted, OssConfiguration* device);

// An output writing samples of the source configuration to the descriptor
// as the device takes them; the descriptor is closed with the output.
SoundOutput* NewOssOutput(int fd, OssConfiguration source, OssConfiguration device);
