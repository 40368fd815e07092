#include "JournalMutants.h"

#include <deque>
#include <vector>

#include "DatabaseSample.h"
#include "database/JournalSamples.h"
#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace dbmutant {

namespace {

void Add(qndbEngine* engine, const char* table, const char* column, const std::string& value) {
  std::deque<qndbColumnValue> values;
  values.push_back({nullptr, string(column), string(value.data(), (int32_t)value.size())});
  QndbBeginCall(engine);
  QndbAddRecord(engine, string(table), &values.front());
}

// A change of every table through the engine, as one transaction: rows
// deleted and rows updated in a walk of each table, rows added; moment()
// after each table.
template <typename Moment>
void Change(qndbEngine* engine, int round, Moment moment) {
  static const char* const kTables[][2] = {
      {"people", "score"}, {"numbers", "s"}, {"log", "line"}, {"notes", "body"}};
  for (const auto& table : kTables) {
    QndbBeginCall(engine);
    string star("*");
    ColumnNameNode all = {nullptr, star.Storage()};
    qndbTableCursor* c = QndbOpenTableCursor(engine, string(table[0]), &all, nullptr);
    int32_t column = -1;
    for (int32_t i = 0; c && i < QndbCursorColumnCount(c); i++)
      if (QndbCursorColumnName(c, i).Compare(string(table[1])) == 0) column = i;
    for (int i = 0; c && QndbCursorMoveNext(c); i++) {
      if ((i + round) % 4 == 0) {
        QndbCursorDeleteRecord(c);
      } else if (column >= 0) {
        string value(std::to_string(i % 100 + round).c_str());
        PendingEdit edit = {nullptr, column, value.Storage()};
        QndbCursorUpdateRow(c, &edit);
      }
    }
    QndbCursorClose(c);
    moment();
  }
  for (int i = 0; i < 40; i++)
    Add(engine, "log", "line", "added " + std::to_string(round) + std::string(i * 5, '+'));
  moment();
}

bool Commit(const std::string& path, int round) {
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()));
  if (!engine) return false;
  Change(engine, round, [] {});
  QndbBeginCall(engine);
  QndbCommit(engine);
  bool ok = engine->errorCode == 0;
  return CloseBuiltinEngine(engine) && ok;
}

// The file and its journal as kills at moments of a change with a cache
// of 8 blocks leave them (blocks of it written out early).
bool Kill(const std::string& path, int round, std::vector<Killed>* kills) {
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()));
  if (!engine) return false;
  SetBlockCacheLimit(engine->file, 8);
  Change(engine, round, [&] {
    if (engine->file->spilled)
      kills->push_back({ReadFileBytes(path), ReadFileBytes(qndb::JournalPath(path))});
  });
  QndbBeginCall(engine);
  QndbRollback(engine);
  return CloseBuiltinEngine(engine) && kills->size() >= 3;
}

// The images of a journal of this build's layout, under the binding given.
qndb::Journal Parsed(const std::string& bytes, const qndb::JournalBinding& binding) {
  qndb::Journal journal = JournalOf(binding);
  const uint8_t* b = (const uint8_t*)bytes.data();
  size_t at = qndb::kJournalHeadLength;
  while (bytes.size() - at >= 8) {
    uint32_t count = qndb::Load32(b + at);
    size_t end = at + 4 + (size_t)count * qndb::kJournalImageLength;
    if (end + 4 > bytes.size()) break;
    for (size_t image = at + 4; image < end; image += qndb::kJournalImageLength)
      journal.images.push_back({qndb::Load32(b + image), bytes.substr(image + 4, QN_DB_BLOCK_SIZE)});
    at = end + 4;
  }
  return journal;
}

}  // namespace

bool BuildJournalCases(const std::string& samplePath, const std::string& folder,
                       JournalCases* cases) {
  std::string sample = ReadFileBytes(samplePath);
  std::string a = folder + "/own.db", b = folder + "/foreign.db", c = folder + "/other.db";
  Sample made;
  return WriteFileBytes(a, sample) && Kill(a, 0, &cases->own) &&
         // Another database made alike, then changed.
         BuildEngineSample(b, &made) && Commit(b, 1) && Kill(b, 2, &cases->foreign) &&
         // This file after more commits.
         WriteFileBytes(c, sample) && Commit(c, 3) && Kill(c, 0, &cases->other);
}

std::string MisplacedJournal(const Killed& killed, const std::string& journal, uint32_t variant) {
  // The killed file's transaction and size before it, as its own journal
  // names them.
  qndb::JournalBinding named = BindingOf(killed.file, BindingOfJournal(killed.journal).blockCount);
  qndb::JournalBinding kept = named;
  qndb::JournalBinding own = BindingOfJournal(journal);
  memcpy(kept.identity, own.identity, QN_DB_IDENTITY_LENGTH);
  kept.tag = own.tag;
  switch (variant % 3) {
    case 0: return Rebound(journal, kept);
    case 1: return Rebound(journal, named);
    default: return OldJournal(3, Parsed(journal, named));
  }
}

}  // namespace dbmutant
