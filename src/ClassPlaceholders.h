// The classes that the control-class registration names but whose layers
// have not built them yet: each is the least definition that carries its
// name (ClassPlaceholderList.h, one line each), so that the real class
// replaces its row in ClassLibrary.cpp and its line in the list when it
// lands.
#pragma once
#include "objects/classes/ClassSpec.h"

#define QN_PLACEHOLDER_CLASS(Id, Name) extern const ClassSpec kPlaceholder##Id;
#include "ClassPlaceholderList.h"
#undef QN_PLACEHOLDER_CLASS
