// GTK functions that the installed GTK may lack, bound at run time.
// Library 0 is GTK, 1 GDK; each is opened once, on first request (a
// failure is remembered too). Callers keep the pointer; null means the
// installed GTK lacks the function.
#pragma once
#include <stdint.h>

void* GTKSymbol(int32_t library, const char* name);
