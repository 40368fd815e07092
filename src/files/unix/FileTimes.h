// File times and the dialect's dates, both ways through one conversion: the
// local wall-clock time of the moment (as the C library's zone rules give
// it, summer time included) counted in the date class's seconds. A date
// set on a file reads back as set, in any time zone.
#pragma once
#include <time.h>

double DateFromFileTime(time_t time);
// False when the date is beyond what a file time holds.
bool FileTimeFromDate(double date, time_t* time);
