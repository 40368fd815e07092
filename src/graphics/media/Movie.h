// The dialect's Movie: it loads and plays nothing on this platform (no
// movie toolkit); its sizes and handle read 0.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

// A platform object a movie may own; destroyed with the movie.
class MoviePlatformObject {
 public:
  virtual ~MoviePlatformObject() {}
};

struct MovieInstance {
  RuntimeObject header;
  uint32_t movieHandle;
  uint32_t platformValue;
  uint8_t flag1;
  uint8_t flag2;
  MoviePlatformObject* platform;  // owned; null here
};
QN_ASSERT_OFFSET(MovieInstance, movieHandle, 24);
QN_ASSERT_OFFSET(MovieInstance, platformValue, 28);
QN_ASSERT_OFFSET(MovieInstance, flag1, 32);
QN_ASSERT_OFFSET(MovieInstance, platform, 36);
static_assert(sizeof(MovieInstance) == 40, "Movie layout");

ObjectDefinition* MovieClassDefinition();
extern const ClassSpec kMovieClass;

extern "C" {
void RuntimeMovieDestructor(RuntimeObject* self);
int32_t movieWidthGetter(RuntimeObject* self, int32_t parameter);
int32_t movieHeightGetter(RuntimeObject* self, int32_t parameter);
int32_t movieBaseWidthGetter(RuntimeObject* self, int32_t parameter);
int32_t movieBaseHeightGetter(RuntimeObject* self, int32_t parameter);
int32_t movieHandleGetter(RuntimeObject* self, int32_t parameter);
// A movie from the application's resources: none here (a failure report).
RuntimeObject* RuntimeGetMovieFromResource(int32_t id);
// A movie from a URL: none here.
RuntimeObject* openURLMovie(stringStorage* url);
}
