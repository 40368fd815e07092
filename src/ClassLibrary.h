// The class library's registration: every intrinsic class that is not a
// control, in a fixed order of ten groups (the Application class comes
// last). It names classes of every layer, so it sits at the top of the
// tree; src/Startup.cpp hands it to the runtime (RegisterClassLibrary),
// which calls it from RuntimeInitExternalClasses.
#pragma once

void RegisterIntrinsicClasses();
