// The class description of Movie.
#include "graphics/media/Movie.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Each property has a getter and, in the setter's place, an empty Routine().
constexpr PropertySpec kProperties[] = {
    Property("MovieWidth", gIntegerType, QN_ROUTINE(movieWidthGetter), Routine()),
    Property("MovieHeight", gIntegerType, QN_ROUTINE(movieHeightGetter), Routine()),
    Property("BaseMovieWidth", gIntegerType, QN_ROUTINE(movieBaseWidthGetter), Routine()),
    Property("BaseMovieHeight", gIntegerType, QN_ROUTINE(movieBaseHeightGetter), Routine()),
    Property("Handle", gIntegerType, QN_ROUTINE(movieHandleGetter), Routine()),
};

// The two functions that hand out movies; neither is a method of an instance.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeGetMovieFromResource),
                                    QN_ROUTINE(openURLMovie)};

}  // namespace

// The header's extern declaration gives this constexpr object external linkage. The size must
// cover the whole MovieInstance, because the finalizer reads its platform field.
constexpr ClassSpec kMovieClass = ClassSpec("Movie", MovieClassDefinition, sizeof(MovieInstance))
                                      .ConsoleSafe()
                                      .Finalizer(QN_ROUTINE(RuntimeMovieDestructor))
                                      .Properties(kProperties)
                                      .EntryPoints(kEntryPoints);

// The specification names this function and this function names the specification; the header's
// declarations make that possible.
ObjectDefinition* MovieClassDefinition() { return DefinitionOf<kMovieClass>(); }
