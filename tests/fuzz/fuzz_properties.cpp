// The design-time property stream compiled code hands to the controls'
// mass property setter. Any bytes over any table of type codes: every
// entry read lies inside the stream with an index inside the table and the
// table's type, and reading stops for good at the first entry it cannot
// take whole. Built streams of known values read back value for value.
#include <string.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "ui/controlbase/MassPropertyStream.h"
#include "support/records/ByteOrder.h"

namespace {

// The order matters: Generate mostly draws from the first six, so the codes without a form must
// stay last.
const char kCodes[] = "bcdfisxz";  // x, z: codes the stream has no form for

struct Table {
  std::string codes;
};

// The reader's callback for an entry's type. It fails on an index outside the table, so the reader
// must check an index before it asks.
char TypeCode(int32_t index, void* context) {
  const Table* table = static_cast<const Table*>(context);
  FUZZ_CHECK(index >= 0 && (size_t)index < table->codes.size(), "asked for index " + std::to_string(index));
  return table->codes[(size_t)index];
}

// Leaves in out the entries read and in stop the reason reading ended. The texts in out point into
// the caller's stream, which must outlive them.
void ReadAll(const Table& table, const std::string& stream, std::vector<MassPropertyValue>* out,
             MassPropertyStop* stop) {
  fuzz::FencedBytes data(stream);
  MassPropertyReader reader(data.data(), (int32_t)data.size(), (int32_t)table.codes.size(),
                            TypeCode, const_cast<Table*>(&table));
  MassPropertyValue v;
  int32_t guard = 0;
  while (reader.Next(&v)) {
    // An entry starts with a 2-byte index, so 7 bytes allow at most 7 / 2 + 1 = 4 passes. This
    // also ends a reader that does not advance.
    FUZZ_CHECK(++guard <= (int32_t)stream.size() / 2 + 1, "more entries than the bytes hold");
    FUZZ_CHECK(v.index >= 0 && (size_t)v.index < table.codes.size(), "index outside the table");
    FUZZ_CHECK(v.code == table.codes[(size_t)v.index], "a code not the table's");
    if (v.code == 's')
      FUZZ_CHECK(v.length >= 0 && v.bytes >= data.data() &&
                     v.bytes + v.length <= data.data() + data.size(),
                 "a text outside the stream");
    if (v.code == 'b') FUZZ_CHECK(v.integer == 0 || v.integer == 1, "a boolean not 0 or 1");
    // The fenced bytes are gone once this function returns, so a text's pointer is moved to the
    // same offset in the stream. Other types get null.
    v.bytes = v.code == 's' ? (const uint8_t*)stream.data() + (v.bytes - data.data()) : nullptr;
    out->push_back(v);
  }
  *stop = reader.Stop();
  // The reason was taken before this extra call, which must not start reading again.
  FUZZ_CHECK(!reader.Next(&v), "an entry after the stop");
}

void Run(fuzz::Reader& r) {
  Table table;
  // The table may be empty (n = 0); then any index in the stream lies outside it.
  int n = r.Byte() % 12;
  for (int i = 0; i < n; i++) table.codes += kCodes[r.Byte() % 8];
  bool built = r.Bool();
  if (!built) {
    std::string stream = r.Rest();
    std::vector<MassPropertyValue> values;
    MassPropertyStop stop;
    ReadAll(table, stream, &values, &stop);
    // The count is capped at 63 so that it cannot run into the stop reason, which counts in steps
    // of 64.
    fuzz::Feature(1, (uint32_t)stop * 64 + (uint32_t)std::min<size_t>(values.size(), 63));
    return;
  }
  // Entries of the table's readable types with values from the input, then
  // perhaps a cut: all before the cut read back as written.
  std::string stream;
  std::vector<MassPropertyValue> written;
  // The stream's length after each entry, from which the entries that survive a cut are counted.
  std::vector<size_t> ends;
  int entries = r.Byte() % 8;
  // An empty table ends the loop before the remainder below would divide by zero.
  for (int i = 0; i < entries && !table.codes.empty(); i++) {
    int32_t index = (int32_t)(r.Byte() % table.codes.size());
    char code = table.codes[(size_t)index];
    // A code without a form ends the building before anything is appended, so the stream still
    // stops at an entry's end.
    if (!strchr("bcdfis", code)) break;
    MassPropertyValue v{};
    v.index = index;
    v.code = code;
    char head[2];
    nstoreshort(head, (int16_t)index);
    stream.append(head, 2);
    char value[8];
    switch (code) {
      case 'b': v.integer = r.Bool(); stream += (char)v.integer; break;
      // Three bytes, the highest first: 0x123456 is stored as 12 34 56.
      case 'c': v.integer = (int32_t)(r.U32() & 0xFFFFFF);
        stream += (char)(v.integer >> 16), stream += (char)(v.integer >> 8), stream += (char)v.integer;
        break;
      case 'i': v.integer = r.I32(); nstorelong(value, v.integer); stream.append(value, 4); break;
      // The bits are copied, not converted, so that any pattern, a NaN included, can be compared
      // exactly.
      case 'f': {
        int32_t bits = r.I32();
        memcpy(&v.single, &bits, 4);
        nstorelong(value, bits);
        stream.append(value, 4);
        break;
      }
      case 'd': v.real = r.Double(); nstorebytes(value, &v.real, 8); stream.append(value, 8); break;
      // A 4-byte length, then the text. The start is kept as an offset because the stream may move
      // in memory as it grows.
      case 's': {
        std::string text = r.Text(40);
        nstorelong(value, (int32_t)text.size());
        stream.append(value, 4);
        v.length = (int32_t)text.size();
        v.integer = (int32_t)stream.size();  // where the text starts
        stream += text;
        break;
      }
    }
    written.push_back(v);
    ends.push_back(stream.size());
  }
  // The cut may be anywhere from 0 to the full length; the added one also keeps the divisor above
  // zero for an empty stream.
  size_t cut = r.Bool() ? r.U16() % (stream.size() + 1) : stream.size();
  // Must live as long as the values, whose texts point into it.
  std::string kept = stream.substr(0, cut);
  std::vector<MassPropertyValue> values;
  MassPropertyStop stop;
  ReadAll(table, kept, &values, &stop);
  size_t whole = 0;
  while (whole < ends.size() && ends[whole] <= cut) whole++;
  FUZZ_CHECK(values.size() == whole, std::to_string(values.size()) + " entries read of " +
                                         std::to_string(whole) + " whole ones");
  // A cut between entries looks like a plain end; only one inside an entry is a truncation. With
  // entries ending at 3 and 9, a cut at 3 gives one entry and an end, a cut at 5 one entry and a
  // truncation.
  FUZZ_CHECK(stop == (cut == stream.size() || cut == (whole ? ends[whole - 1] : 0)
                          ? kMassPropertyEnd
                          : kMassPropertyTruncated),
             "stop " + std::to_string(stop));
  for (size_t i = 0; i < values.size(); i++) {
    const MassPropertyValue& a = written[i];
    const MassPropertyValue& b = values[i];
    FUZZ_CHECK(a.index == b.index && a.code == b.code, "entry " + std::to_string(i));
    // Texts are left out, as their integer holds the offset noted while building.
    if (strchr("bci", a.code)) FUZZ_CHECK(a.integer == b.integer, "value of entry " + std::to_string(i));
    // Compared as bytes, since a NaN is not equal to itself and -0 equals 0.
    if (a.code == 'f') FUZZ_CHECK(memcmp(&a.single, &b.single, 4) == 0, "single");
    if (a.code == 'd') FUZZ_CHECK(memcmp(&a.real, &b.real, 8) == 0, "double");
    if (a.code == 's')
      FUZZ_CHECK(b.length == a.length &&
                     memcmp(b.bytes, stream.data() + a.integer, (size_t)a.length) == 0,
                 "text of entry " + std::to_string(i));
  }
  fuzz::Feature(2, (uint32_t)whole * 4 + (uint32_t)stop);
}

// Follows the order in which Run reads: the table's size, its codes, the mode, then bytes for
// either mode.
void Generate(fuzz::Random& random, fuzz::Writer& w) {
  int n = 1 + (int)random.Below(8);
  w.Byte((uint8_t)n);
  // One of the eight codes now and then, otherwise one the stream can hold, so that most built
  // streams are not ended early.
  for (int i = 0; i < n; i++) w.Byte((uint8_t)random.Below(random.OneIn(8) ? 8 : 6));
  w.Bool(!random.OneIn(4));
  for (int i = 0; i < 64; i++) w.Byte((uint8_t)random.Below(256));
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_properties";
  h.generate = Generate;
  h.run = Run;
  // Seeded with a constant, so each run starts from the same eight inputs.
  fuzz::Random random(3);
  for (int i = 0; i < 8; i++) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  return fuzz::Main(argc, argv, h);
}
