/*
 * Implements Movie as an empty shell: sizes and handle read 0, both ways of obtaining a movie
 * return null, and only the destructor touches the instance.
 */
#include "graphics/media/Movie.h"

#include "support/report/FailureReport.h"

extern "C" void RuntimeMovieDestructor(RuntimeObject* self) {
  MovieInstance* movie = reinterpret_cast<MovieInstance*>(self);
  MoviePlatformObject* platform = movie->platform;
  // The field is cleared before the delete, so the movie never points at a destroyed object;
  // deleting null does nothing.
  movie->platform = nullptr;
  delete platform;
}

extern "C" int32_t movieWidthGetter(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t movieHeightGetter(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t movieBaseWidthGetter(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t movieBaseHeightGetter(RuntimeObject*, int32_t) { return 0; }
extern "C" int32_t movieHandleGetter(RuntimeObject*, int32_t) { return 0; }

extern "C" RuntimeObject* RuntimeGetMovieFromResource(int32_t) {
  QNReportAssertion(__FILE__, __LINE__, "0");
  return nullptr;
}

extern "C" RuntimeObject* openURLMovie(stringStorage*) { return nullptr; }
