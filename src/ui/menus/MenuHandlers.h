// The menu handlers of a window and of the application, by item name: the
// dispatch calls them, and the enabling pass enables an item that has one.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// A window's menu handler for the name, or null.
void* MenuWindowHandler(RuntimeObject* window, const string& name);
// The application's menu handler for the name, or null.
void* MenuApplicationHandler(const string& name);
