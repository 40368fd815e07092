// MemoryBlock's typed numeric accessors: integers, floating point, Boolean,
// addresses and colours, in the block's byte order.
#include <string.h>

#include "builtins/data/MemoryBlock.h"
#include "support/records/ByteOrder.h"

namespace {

// Copies instead of casting the pointer, because the offset need not be aligned for T. Values are
// little-endian in memory, so a big-endian block needs the swap: bytes 00 00 01 02 load as 258
// from a big-endian block and as 33619968 from a little-endian one. The bounds must have been
// tested by Readable.
template <typename T>
T Load(const MemoryBlockObject* b, int32_t offset) {
  T v;
  memcpy(&v, b->data + offset, sizeof v);
  if (!b->littleEndian) swapBytes(&v, (int32_t)sizeof v);
  return v;
}

// Swaps its own copy of the value, then writes it in one piece; Writable must have passed the same
// offset and width.
template <typename T>
void Store(MemoryBlockObject* b, int32_t offset, T v) {
  if (!b->littleEndian) swapBytes(&v, (int32_t)sizeof v);
  memcpy(b->data + offset, &v, sizeof v);
}

// The block when width bytes at offset may be read (else null, raised).
MemoryBlockObject* Readable(RuntimeObject* self, int32_t offset, int64_t width, int line) {
  MemoryBlockObject* b = MemoryBlockSelf(self, __FILE__, line);
  return b && MemoryBlockAccessible(b, offset, width, true) ? b : nullptr;
}

// The counterpart of Readable for changes: the last argument asks for write access. On null the
// setters return without touching the block.
MemoryBlockObject* Writable(RuntimeObject* self, int32_t offset, int64_t width, int line) {
  MemoryBlockObject* b = MemoryBlockSelf(self, __FILE__, line);
  return b && MemoryBlockAccessible(b, offset, width, false) ? b : nullptr;
}

// Bytes a colour of that many bits takes; layouts it does not know take
// none, and are answered with 0 or ignored after the bounds test.
int64_t ColorWidth(int32_t bits) { return bits < 0 ? 0 : bits / 8; }

}  // namespace

// A refused access answers 0, which a caller can't tell from a stored 0 by the result alone.
extern "C" int32_t memoryGetLong(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 4, __LINE__);
  return b ? Load<int32_t>(b, offset) : 0;
}

extern "C" void memorySetLong(RuntimeObject* self, int32_t offset, int32_t value) {
  if (MemoryBlockObject* b = Writable(self, offset, 4, __LINE__)) Store<int32_t>(b, offset, value);
}

extern "C" RuntimeObject* memoryGetPtr(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 4, __LINE__);
  // Read as unsigned, so an address from 0x80000000 up is not sign-extended when it is widened to
  // a pointer.
  uint32_t address = b ? Load<uint32_t>(b, offset) : 0;
  // A stored zero answers nil rather than a block over address 0.
  return address ? PtrToMemoryBlock((void*)(uintptr_t)address) : nullptr;
}

extern "C" void memorySetPtr(RuntimeObject* self, int32_t offset, RuntimeObject* value) {
  MemoryBlockObject* b = Writable(self, offset, 4, __LINE__);
  if (!b) return;
  const MemoryBlockObject* target = reinterpret_cast<const MemoryBlockObject*>(value);
  // Stores where the target's bytes are, not the address of its object, and takes no reference:
  // the number is good only while those bytes stay in place. Nil is stored as 0, which
  // memoryGetPtr turns back into nil.
  Store<uint32_t>(b, offset, target ? (uint32_t)(uintptr_t)target->data : 0);
}

extern "C" int32_t memoryGetShort(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 2, __LINE__);
  // Sign-extended by the int16_t: the bytes FF FF answer -1.
  return b ? Load<int16_t>(b, offset) : 0;
}

extern "C" int32_t memoryGetUShort(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 2, __LINE__);
  // Zero-extended by the uint16_t: the bytes FF FF answer 65535.
  return b ? Load<uint16_t>(b, offset) : 0;
}

// Serves Short and UShort alike, keeping the low 16 bits: 70000 is stored as 4464.
extern "C" void memorySetShort(RuntimeObject* self, int32_t offset, int32_t value) {
  if (MemoryBlockObject* b = Writable(self, offset, 2, __LINE__))
    Store<uint16_t>(b, offset, (uint16_t)value);
}

extern "C" int32_t memoryGetByte(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 1, __LINE__);
  // A single byte has no order, so Load is not needed; the answer lies in 0 to 255.
  return b ? b->data[offset] : 0;
}

extern "C" void memorySetByte(RuntimeObject* self, int32_t offset, int32_t value) {
  // Keeps the low 8 bits: 300 is stored as 44.
  if (MemoryBlockObject* b = Writable(self, offset, 1, __LINE__)) b->data[offset] = (uint8_t)value;
}

extern "C" double memoryGetSingle(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 4, __LINE__);
  return b ? (double)Load<float>(b, offset) : 0.0;
}

// The value is rounded to single precision, so 0.1 reads back as about 0.1000000015.
extern "C" void memorySetSingle(RuntimeObject* self, int32_t offset, double value) {
  if (MemoryBlockObject* b = Writable(self, offset, 4, __LINE__))
    Store<float>(b, offset, (float)value);
}

extern "C" double memoryGetDouble(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 8, __LINE__);
  return b ? Load<double>(b, offset) : 0.0;
}

extern "C" void memorySetDouble(RuntimeObject* self, int32_t offset, double value) {
  if (MemoryBlockObject* b = Writable(self, offset, 8, __LINE__)) Store<double>(b, offset, value);
}

extern "C" int32_t memoryGetBoolean(RuntimeObject* self, int32_t offset) {
  MemoryBlockObject* b = Readable(self, offset, 1, __LINE__);
  // A byte other than 0 counts as true, so blocks filled by other means read sensibly too.
  return b && b->data[offset] != 0 ? 1 : 0;
}

extern "C" void memorySetBoolean(RuntimeObject* self, int32_t offset, int32_t value) {
  // The low byte of the value decides, and what is stored is exactly 0 or 1.
  if (MemoryBlockObject* b = Writable(self, offset, 1, __LINE__))
    b->data[offset] = (value & 0xFF) != 0 ? 1 : 0;
}

// Colours 0xRRGGBB in three pixel layouts: 32 bits (one value in the
// block's order), 24 bits (R, G, B big-endian, B, G, R little-endian) and
// 16 bits (5 bits per component, red highest).
extern "C" uint32_t memoryGetColor(RuntimeObject* self, int32_t offset, int32_t bits) {
  // The width follows the layout: 4, 3 or 2 bytes for 32, 24 or 16 bits.
  MemoryBlockObject* b = Readable(self, offset, ColorWidth(bits), __LINE__);
  if (!b) return 0;
  const uint8_t* p = b->data + offset;
  switch (bits) {
    case 32:
      // The top byte is no part of the colour and is masked off.
      return Load<uint32_t>(b, offset) & 0xFFFFFF;
    case 24:
      // Load has no three-byte type, so the order is spelled out: bytes 11 22 33 give 0x332211 in
      // a little-endian block and 0x112233 in a big-endian one.
      return b->littleEndian ? (uint32_t)p[2] << 16 | p[1] << 8 | p[0]
                             : (uint32_t)p[0] << 16 | p[1] << 8 | p[2];
    case 16: {
      uint32_t v = Load<uint16_t>(b, offset);
      // Each 5-bit component moves to the top of its 8 bits and the low three stay 0, so full
      // white, 0x7FFF, reads as 0xF8F8F8.
      return ((v >> 10) & 0x1F) << 19 | ((v >> 5) & 0x1F) << 11 | (v & 0x1F) << 3;
    }
    default:
      return 0;
  }
}

extern "C" void memorySetColor(RuntimeObject* self, int32_t offset, int32_t bits, uint32_t color) {
  MemoryBlockObject* b = Readable(self, offset, ColorWidth(bits), __LINE__);
  if (!b) return;
  uint8_t* p = b->data + offset;
  uint8_t red = (uint8_t)(color >> 16), green = (uint8_t)(color >> 8), blue = (uint8_t)color;
  switch (bits) {
    case 32:
      // Writes all 32 bits as given, the top byte included, though memoryGetColor drops that byte.
      Store<uint32_t>(b, offset, color);
      break;
    case 24:
      p[0] = b->littleEndian ? blue : red;
      p[1] = green;
      p[2] = b->littleEndian ? red : blue;
      break;
    case 16:
      // The low three bits of each component are lost: 0xFF8040 packs to 31, 16 and 8, stored as
      // 0x7E08, and reads back as 0xF88040.
      Store<uint16_t>(b, offset, (uint16_t)((red >> 3) << 10 | (green >> 3) << 5 | blue >> 3));
      break;
    default:
      break;
  }
}
