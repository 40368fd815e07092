// Where a frame's return address really lies. A function that realigns its
// stack on entry (a sanitizer frame, SSE code, a caller that left the stack
// only 4-byte aligned) keeps a copy of its return address in its frame
// record and returns through the original slot higher up; replacing the
// copy would change nothing. The unwind tables of the runtime's own code
// tell where the original is.
#pragma once
#include <stdint.h>

#include "objects/exceptions/FrameWalk.h"

// The slot the function owning record returns through. callSite is an
// address inside that function where it called further (the return address
// held by the record below): with it the function's unwind table gives the
// frame's canonical frame address. The record's own slot is the answer for
// code without unwind tables (compiled code, hand-written assembly), for
// frames the tables do not place through the frame pointer, and whenever
// the table's answer does not hold the same return address.
uint8_t** FrameReturnSlot(FrameRecord* record, const uint8_t* callSite, const StackWindow& stack);
