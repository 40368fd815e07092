// Hands the object model the text routines it reaches through its
// TextServices table. Called once at start-up.
#pragma once

void RegisterTextServices();
