// The readers of database files: a block read from a file (its checks,
// record by record with keys, row entries and BLOB records, and the
// compaction that rewrites it), BLOB chains over any set of records, whole
// files (a small sample database with fields changed) opened, walked,
// changed, committed and closed, and journals (the one a transaction left
// beside the file it was killed in, with fields changed, at times its
// checks made again) read and applied as the open does.
//
// Blocks are read where they end at the end of readable memory. A block
// that passes the checks has records that tile its used bytes, keys and
// entries inside their records, and still passes them after compaction
// (which keeps every live record in order). A chain reads each record at
// most once, so what it reads is no more than the data of the records
// there are. A file either opens or is refused with an error code; a
// journal names no more images than its file had blocks, and the file's
// own journal, unchanged, repairs it.
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "../unit/database/JournalSamples.h"
#include "../unit/database/StoreSamples.h"
#include "FuzzEngine.h"
#include "database/store/BlockCheck.h"
#include "database/store/JournalReader.h"

namespace {

enum { kBlockMode, kChainMode, kFileMode, kJournalMode, kModes };

std::string gSample;  // the bytes of a small sample database
// The sample as a kill left it in a transaction whose blocks went out
// early, and its journal.
std::string gKilled, gJournal;
dbtest::TempFolder* gFolder = nullptr;

void Kill(const std::string& path) {
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  if (!file) fuzz::Fail(__FILE__, __LINE__, "the sample does not open");
  SetBlockCacheLimit(file, 8);
  // Far more than 8 blocks of rows.
  for (int i = 0; i < 1000; ++i)
    if (!dbtest::AddRow(file, "people", dbtest::Columns({2}),
                        dbtest::Row({dbtest::Int(1, i), dbtest::Text(2, "killed " + std::to_string(i) + std::string(90, 'k'))}),
                        true) ||
        !TrimBlockCache(file))
      fuzz::Fail(__FILE__, __LINE__, "no transaction to kill");
  gKilled = dbtest::ReadFileBytes(path);
  gJournal = dbtest::ReadFileBytes(qndb::JournalPath(path));
  if (!file->spilled || gJournal.empty()) fuzz::Fail(__FILE__, __LINE__, "nothing went out early");
  RollbackTransaction(file);
  CloseDatabaseFile(file);
}

void SetUp() {
  gFolder = new dbtest::TempFolder("/dev/shm");
  std::string path = gFolder->File("sample.db");
  if (!dbtest::BuildSampleDatabase(path, 60)) fuzz::Fail(__FILE__, __LINE__, "no sample database");
  gSample = dbtest::ReadFileBytes(path);
  Kill(path);
  unlink(path.c_str());
}

std::vector<std::string> LiveRecords(const uint8_t* block) {
  std::vector<std::string> live;
  const uint8_t* data = qndb::BlockData(block);
  for (uint32_t at = 0; at < qndb::BlockUsed(block); at += qndb::RecordLength(data + at))
    if (qndb::RecordIsLive(data + at)) live.emplace_back((const char*)data + at, qndb::RecordLength(data + at));
  return live;
}

void RunBlock(fuzz::Reader& r) {
  uint32_t blockCount = 1 + r.Byte();
  uint32_t transaction = r.U32();
  uint8_t keyColumns[3] = {r.Byte(), r.Byte(), r.Byte()};
  uint32_t keyCount = r.Byte() % 4;
  std::string bytes = r.Rest();
  bytes.resize(QN_DB_BLOCK_SIZE, '\0');
  fuzz::FencedBytes fenced(bytes);
  const uint8_t* block = fenced.data();
  bool good = qndb::CheckBlock(block, blockCount);
  uint32_t tag = qndb::BlockTag(block);
  fuzz::Feature(1, good * 4 + (tag == QN_DB_TAG_ROWS ? 1 : tag == QN_DB_TAG_INDEX ? 2 : tag == QN_DB_TAG_DIRECTORY ? 3 : 0));
  if (!good) return;

  const uint8_t* data = qndb::BlockData(block);
  uint32_t used = qndb::BlockUsed(block), at = 0, records = 0;
  while (at < used) {
    const uint8_t* record = data + at;
    uint32_t length = qndb::RecordLength(record);
    FUZZ_CHECK(length >= QN_DB_RECORD_HEAD_LENGTH && length <= used - at, "a record outside the used bytes");
    std::string key;
    bool keyed = qndb::RecordKey(tag, record, length, keyColumns, keyCount, &key);
    FUZZ_CHECK(keyed || (tag == QN_DB_TAG_ROWS && keyCount > 0), "a checked record without a key");
    if (tag == QN_DB_TAG_INDEX) FUZZ_CHECK(key.size() == length - 12, "an index key of another length");
    if (tag == QN_DB_TAG_ROWS) {
      qndb::RowReader reader(record, length);
      qndb::ColumnEntry e;
      int entries = 0;
      while (reader.Next(&e)) {
        FUZZ_CHECK(e.value >= record + 10 && e.value + e.length <= record + length, "an entry outside its row");
        entries++;
      }
      qndb::BlobRecord blob;
      if (qndb::ParseBlobRecord(record, length, &blob))
        FUZZ_CHECK(blob.bytes + blob.length == record + length, "a BLOB outside its record");
      fuzz::Feature(2, (uint32_t)(entries > 3 ? 3 : entries) + 4 * reader.Damaged() + 8 * keyed);
    }
    at += length;
    records++;
  }
  FUZZ_CHECK(at == used, "records that do not tile the used bytes");
  fuzz::Feature(3, records > 8 ? 8 : records);

  std::vector<uint8_t> copy(block, block + QN_DB_BLOCK_SIZE);
  std::vector<std::string> live = LiveRecords(copy.data());
  bool compacted = qndb::CompactOnLoad(copy.data(), transaction);
  FUZZ_CHECK(qndb::CheckBlock(copy.data(), blockCount), "compaction spoilt the block");
  FUZZ_CHECK(LiveRecords(copy.data()) == live, "compaction lost or moved a live record");
  fuzz::Feature(4, compacted);
}

void RunChain(fuzz::Reader& r) {
  std::map<uint32_t, std::string> records;
  size_t data = 0;
  uint32_t count = r.Byte() % 16;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t id = r.Byte() % 24;
    uint32_t kind = r.Byte() % 3;
    std::string body;
    if (kind == QN_DB_BLOB_LIST) {
      uint32_t pairs = r.Byte() % 8;
      for (uint32_t p = 0; p < pairs; ++p) body += dbtest::Big32(r.Byte() % 24) + dbtest::Big32(r.U16());
      if (r.Byte() % 8 == 0) body.resize(body.size() ? body.size() - 1 : 0);  // a partial pair
    } else {
      body = r.Text(64);
      if (kind == QN_DB_BLOB_DATA) data += body.size();
    }
    std::string record(20, '\0');
    qndb::Store32((uint8_t*)&record[6], r.Byte() % 16 == 0 ? r.U32() : id);
    record[10] = r.Byte() % 16 == 0 ? 2 : 1;
    record[11] = 14;
    qndb::Store32((uint8_t*)&record[16], kind);
    record += body;
    qndb::Store16((uint8_t*)&record[0], (uint16_t)(r.Byte() % 16 == 0 ? r.U16() : record.size()));
    records[id] = record;
  }
  uint32_t start = r.Byte() % 24;
  int fetches = 0;
  qndb::BlobFetch fetch = [&](uint32_t id, std::string* out) {
    FUZZ_CHECK(++fetches <= (int)records.size() + 1, "a record fetched twice");
    auto found = records.find(id);
    if (found == records.end()) return false;
    *out = found->second;
    return true;
  };
  std::string bytes;
  qndb::BlobRead result = qndb::ReadBlobChain(fetch, start, &bytes);
  if (result == qndb::BlobRead::kRead) FUZZ_CHECK(bytes.size() <= data, "more bytes than the records hold");
  fuzz::Feature(5, (uint32_t)result + 4 * (fetches > 3 ? 3 : fetches));
}

void RunFile(fuzz::Reader& r) {
  std::string bytes = gSample;
  uint32_t edits = r.Byte() % 6;
  for (uint32_t i = 0; i < edits; ++i) {
    uint32_t at = r.U32() % (uint32_t)bytes.size();
    switch (r.Byte() % 3) {
      case 0: bytes[at] = (char)r.Byte(); break;
      case 1:
        if (at + 2 <= bytes.size()) qndb::Store16((uint8_t*)&bytes[at], r.U16());
        break;
      default:
        if (at + 4 <= bytes.size()) qndb::Store32((uint8_t*)&bytes[at], r.U32());
        break;
    }
  }
  uint8_t extra = r.Byte();
  if (extra % 8 == 1) bytes.resize(r.U32() % (bytes.size() + 1));
  if (extra % 8 == 2 && bytes.size() >= 16) qndb::Store32((uint8_t*)&bytes[12], 1);
  std::string path = gFolder->File("run.db");
  if (!dbtest::WriteFileBytes(path, bytes)) fuzz::Fail(__FILE__, __LINE__, "cannot write");
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  FUZZ_CHECK(file || error.code != 0, "a refusal without an error");
  int outcome = 0;
  if (file) {
    bool failed;
    dbtest::WalkDatabase(file, &failed);
    dbtest::AddRow(file, "people", dbtest::Columns({2}),
                   dbtest::Row({dbtest::Int(1, 1), dbtest::Text(2, "fuzz")}), true);
    bool committed = CommitTransaction(file);
    FUZZ_CHECK(committed || StoreError(file).code != 0, "a failed commit without an error");
    CloseDatabaseFile(file);
    outcome = 1 + failed + 2 * committed;
  }
  fuzz::Feature(6, outcome);
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

// The killed sample beside its journal with fields changed (and at times
// its checks made again, so that the changes reach past them).
void RunJournal(fuzz::Reader& r) {
  std::string journal = gJournal;
  uint32_t edits = r.Byte() % 6;
  for (uint32_t i = 0; i < edits && !journal.empty(); ++i) {
    uint32_t at = r.U32() % (uint32_t)journal.size();
    switch (r.Byte() % 3) {
      case 0: journal[at] = (char)r.Byte(); break;
      case 1:
        if (at + 4 <= journal.size()) qndb::Store32((uint8_t*)&journal[at], r.U32());
        break;
      default: journal.resize(at); break;
    }
  }
  if (r.Byte() % 2) journal = dbtest::Rebound(journal, dbtest::BindingOfJournal(journal));
  std::string path = gFolder->File("killed.db");
  std::string journalPath = qndb::JournalPath(path);
  if (!dbtest::WriteFileBytes(path, gKilled) || !dbtest::WriteFileBytes(journalPath, journal))
    fuzz::Fail(__FILE__, __LINE__, "cannot write");
  qndb::JournalReader reader;
  qndb::JournalState state = reader.Read(journalPath);
  if (state == qndb::JournalState::kWhole) {
    FUZZ_CHECK(reader.ImageCount() <= reader.Binding().blockCount, "more images than blocks");
    uint8_t image[QN_DB_BLOCK_SIZE];
    for (size_t i = 0; i < reader.ImageCount(); ++i)
      FUZZ_CHECK(reader.ReadImage(i, image), "an image of a whole journal cannot be read");
  }
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  FUZZ_CHECK(file || error.code != 0, "a refusal without an error");
  if (journal == gJournal) FUZZ_CHECK(file && file->recovery.journalRestored, "its own journal did not repair it");
  int outcome = 0;
  if (file) {
    bool failed;
    dbtest::WalkDatabase(file, &failed);
    outcome = 1 + file->recovery.journalRestored + 2 * failed;
    CloseDatabaseFile(file);
  }
  fuzz::Feature(7, (uint32_t)state * 8 + (uint32_t)outcome);
  unlink(path.c_str());
  unlink(journalPath.c_str());
}

void Run(fuzz::Reader& r) {
  switch (r.Byte() % kModes) {
    case kBlockMode: RunBlock(r); break;
    case kChainMode: RunChain(r); break;
    case kJournalMode: RunJournal(r); break;
    default: RunFile(r); break;
  }
}

// A well-formed block of one of the three kinds, then a field or two
// stirred.
std::string GenerateBlock(fuzz::Random& random) {
  static const uint32_t kTags[] = {QN_DB_TAG_ROWS, QN_DB_TAG_INDEX, QN_DB_TAG_DIRECTORY};
  uint32_t tag = kTags[random.Below(3)];
  std::string block(QN_DB_BLOCK_HEAD_LENGTH, '\0');
  qndb::Store32((uint8_t*)&block[0], tag);
  qndb::Store32((uint8_t*)&block[8], random.Below(8));
  int records = (int)random.Below(12);
  for (int i = 0; i < records; ++i) {
    std::string record;
    if (tag == QN_DB_TAG_ROWS) {
      std::vector<dbtest::Value> values;
      for (int c = (int)random.Below(5); c > 0; --c) {
        uint8_t column = (uint8_t)random.Below(4);
        switch (random.Below(5)) {
          case 0: values.push_back(dbtest::Int(column, (int32_t)random.Next())); break;
          case 1: values.push_back(dbtest::Text(column, std::string(random.Below(20), 'x'))); break;
          case 2: values.push_back(dbtest::Double(column, (double)(int32_t)random.Next() / 7)); break;
          case 3: values.push_back(dbtest::Float(column, (float)(int32_t)random.Next() / 3)); break;
          default: values.push_back(dbtest::Small(column, (int16_t)random.Next())); break;
        }
      }
      record = dbtest::Row(values);
    } else if (tag == QN_DB_TAG_INDEX) {
      record = std::string(12, '\0') + std::string(random.Below(10), 'k');
      qndb::Store32((uint8_t*)&record[8], random.Below(4));
    } else {
      std::string name(random.Below(12), 'n');
      record = std::string(18, '\0') + name;
      qndb::Store32((uint8_t*)&record[10], random.Below(4));
      qndb::Store32((uint8_t*)&record[14], (uint32_t)name.size());
    }
    qndb::Store16((uint8_t*)&record[0], (uint16_t)record.size());
    qndb::StampRecord((uint8_t*)&record[0], random.OneIn(3) ? QN_DB_DELETED : QN_DB_LIVE,
                      random.Below(8));
    block += record;
  }
  qndb::Store16((uint8_t*)&block[16], (uint16_t)(block.size() - QN_DB_BLOCK_HEAD_LENGTH));
  for (int stir = (int)random.Below(3); stir > 0; --stir)
    block[random.Below((uint32_t)block.size())] = (char)random.Below(256);
  return block;
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  uint32_t mode = random.Below(kModes);
  w.Byte((uint8_t)mode);
  if (mode == kBlockMode) {
    w.Byte((uint8_t)random.Below(8));
    w.U32(random.Below(8));
    for (int i = 0; i < 3; ++i) w.Byte((uint8_t)random.Below(4));
    w.Byte((uint8_t)random.Below(4));
    w.Raw(GenerateBlock(random));
  } else if (mode == kChainMode) {
    uint32_t count = random.Below(16);
    w.Byte((uint8_t)count);
    for (uint32_t i = 0; i < count; ++i) {
      w.Byte((uint8_t)i);
      uint32_t kind = random.OneIn(8) ? 2 : random.Below(2);
      w.Byte((uint8_t)kind);
      if (kind == QN_DB_BLOB_LIST) {
        uint32_t pairs = random.Below(8);
        w.Byte((uint8_t)pairs);
        for (uint32_t p = 0; p < pairs; ++p) {
          w.Byte((uint8_t)random.Below(count + 2));
          w.U16((uint16_t)random.Below(100));
        }
        w.Byte(1);
      } else {
        w.Text(std::string(random.Below(64), 'd'));
      }
      for (int f = 0; f < 3; ++f) w.Byte(1);
    }
    w.Byte((uint8_t)random.Below(count + 1));
  } else if (mode == kJournalMode) {
    uint32_t edits = random.Below(4);
    w.Byte((uint8_t)edits);
    for (uint32_t i = 0; i < edits; ++i) {
      // The head and the batches' counts are worth most.
      uint32_t choices[] = {random.Below(qndb::kJournalHeadLength + 4),
                            qndb::kJournalHeadLength + random.Below(8),
                            random.Below((uint32_t)gJournal.size())};
      w.U32(choices[random.Below(3)]);
      w.Byte((uint8_t)random.Below(3));
      w.U32(random.OneIn(2) ? random.Below(64) : random.Next());
    }
    w.Byte((uint8_t)random.Below(2));
  } else {
    uint32_t edits = random.Below(6);
    w.Byte((uint8_t)edits);
    for (uint32_t i = 0; i < edits; ++i) {
      // Header fields, block heads and record heads are worth most.
      uint32_t blocks = (uint32_t)((gSample.size() - 64) / 8192);
      uint32_t block = 64 + random.Below(blocks) * 8192;
      uint32_t choices[] = {random.Below(24), block + random.Below(18), block + 18 + random.Below(64),
                            random.Below((uint32_t)gSample.size())};
      w.U32(choices[random.Below(4)]);
      w.Byte((uint8_t)random.Below(3));
      w.U32(random.OneIn(2) ? random.Below(blocks + 2) : random.Next());
    }
    w.Byte((uint8_t)random.Below(8));
    w.U32(random.Next());
  }
}

}  // namespace

int main(int argc, char** argv) {
  SetUp();  // the generated seeds change the sample
  fuzz::Harness h;
  h.name = "fuzz_dbfile";
  h.generate = Generate;
  h.run = Run;
  fuzz::Random random(72);
  for (int i = 0; i < 6; ++i) {
    fuzz::Writer w;
    Generate(random, w);
    h.seeds.push_back(w.Bytes());
  }
  h.seeds.push_back(std::string("\x02\x00\x00", 3));  // the sample file as it is
  h.seeds.push_back(std::string("\x03\x00\x00", 3));  // killed, beside its own journal
  h.dictionary = {std::string("\xBE\xEF\x00\x03", 4), std::string("\x00\x01\xBE\xEF", 4),
                  std::string("\xBE\xEF\x00\x02", 4), std::string("\xFE\xED\xDB\xDB", 4),
                  std::string("\x1F\xEE", 2),         std::string("\x1F\xEF", 2)};
  return fuzz::Main(argc, argv, h);
}
