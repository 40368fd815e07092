// The byte stream that a text or binary stream object owns: it is closed
// and deleted once, and its last error outlives it.
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionConverter.h"
#include "support/streams/RandomAccessMechanism.h"

// Closes and deletes *stream (nothing when it is null), keeps its last
// error in *savedError and clears the field.
void CloseOwnedStream(RandomAccessMechanism** stream, int32_t* savedError);
// The open stream's last error, else the one saved when it closed.
inline int32_t OwnedStreamLastError(const RandomAccessMechanism* stream, int32_t savedError) {
  return stream ? stream->errorCode : savedError;
}

// A new stream object of the class (the caller's reference) whose record
// T holds stream in its field "stream"; null, and the stream deleted, when
// no object can be made.
template <typename T>
RuntimeObject* NewStreamObject(ObjectDefinition* definition, RandomAccessMechanism* stream) {
  RuntimeObject* object = DefinitionNewInstance(definition);
  if (!object) {
    delete stream;
    return nullptr;
  }
  reinterpret_cast<T*>(object)->stream = stream;
  return object;
}
