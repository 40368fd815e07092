// The runtime's side of the object model's registrations: the object model
// reaches the entry-point table (the class and function registries add and
// look up entry points) and the image's code range (the exception walk)
// through objects/core/EntryPointHooks.h. Called once at start-up
// (src/Startup.cpp).
#pragma once

void InstallObjectModelHooks();
