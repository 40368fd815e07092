// libsndfile, bound at run time: the program runs, silently, where it is
// not installed. Only the six functions the sound task needs are bound;
// their records are libsndfile's public ABI, declared here.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct SndFileHandle;  // the library's SNDFILE

typedef int64_t SndFileCount;  // sf_count_t

// sf_open_fd fills this (SF_INFO); the count is 64 bits in every i386 build of the
// library (it is built with large-file support).
struct SndFileInfo {
  SndFileCount frames;
  int32_t samplerate;
  int32_t channels;
  int32_t format;
  int32_t sections;
  int32_t seekable;
};
static_assert(offsetof(SndFileInfo, samplerate) == 8, "SF_INFO layout");
static_assert(offsetof(SndFileInfo, seekable) == 24, "SF_INFO layout");
static_assert(sizeof(SndFileInfo) == 28, "SF_INFO layout (i386)");

enum {
  kSndFileRead = 0x10,          // SFM_READ
  kSndFileCalcSignalMax = 0x1040,  // SFC_CALC_SIGNAL_MAX
  kSndFileSubtypeMask = 0xFFFF,
  kSndFileSubtypeFloat = 6,
  kSndFileSubtypeDouble = 7,
};

struct SndFileFunctions {
  SndFileHandle* (*open_fd)(int fd, int mode, SndFileInfo* info, int closeDescriptor);
  int (*close)(SndFileHandle* file);
  int (*command)(SndFileHandle* file, int command, void* data, int size);
  SndFileCount (*seek)(SndFileHandle* file, SndFileCount frames, int whence);
  SndFileCount (*read_float)(SndFileHandle* file, float* items, SndFileCount count);
  SndFileCount (*read_short)(SndFileHandle* file, int16_t* items, SndFileCount count);
};

// Binds the library on the first call (later calls answer the remembered
// result): the functions, or null when the library or one of them is
// missing.
const SndFileFunctions* SndFileBind();

// Test seams: bind from these names instead (null-terminated list), and
// forget the remembered result.
const SndFileFunctions* SndFileBindFrom(const char* const* names);
void SndFileForgetBinding();
