// File times and the dialect's dates, both ways through one conversion: the
// local wall-clock time of the moment (as the C library's zone rules give
// it, summer time included) counted in the date class's seconds. A date
// set on a file reads back as set, in any time zone.
#pragma once
#include <time.h>

static_assert(sizeof(time_t) == 8, "file times past 2038 need a 64-bit time_t");

double DateFromFileTime(time_t time);
// False when the date is beyond what a file time holds.
bool FileTimeFromDate(double date, time_t* time);
