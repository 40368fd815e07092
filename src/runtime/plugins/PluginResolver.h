// The one door from a plug-in into the runtime: every function a plug-in
// calls, it first asks for by name here.
#pragma once

extern "C" {
// The entry point of that name (compared without case), or null for an
// unknown or null name; nothing is reported.
void* PluginResolveEntryPoint(const char* name);
}
