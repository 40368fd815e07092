// Registers every intrinsic class that is not a control, in a fixed order
// of ten groups; the Application class comes last.
#pragma once

void RegisterIntrinsicClasses();
