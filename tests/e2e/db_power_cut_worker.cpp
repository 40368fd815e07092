// The database's power-cut test, as SQLite's crash tests: fixed workloads
// run on the store while a recorder (the store's hook, StreamIO.h) takes
// down every write, length change and sync of the database file and its
// journal, every journal made or removed and every folder synced. The
// recording is then replayed on a model of the disk (PowerCutDisk.h), and
// at many cut points the files a power cut may leave are built: each 4 KB
// page (in the second mode each 512-byte sector) written since its file's
// last sync old or new, its length old or new, a journal made or removed
// since the folder's last sync there or not; by rules (all new, all old,
// every block's head old over new pages, the reverse) and at random.
// Each image is opened twice. The first open must give the tables as the
// last commit that was acknowledged left them, or as the commit running at
// the cut would leave them: never an error, never rows missing, and the
// file whole (every row in key order, every key found by a seek). The
// second must find nothing left to repair and the same tables.
//
// Two further kinds of image, where a refusal can be right, but never an
// open to other tables or one that fails its reads:
// - In the stricter model of lengths (PowerCutDisk.h: a file's growth is
//   kept only by its folder's sync), by 4 KB pages: the file may have lost
//   blocks that its last commit added, or the journal batches appended
//   after its folder's last sync. The open then refuses the file, saying
//   why (2010 or 2015), and leaves it and its journal as they are.
// - At each cut point, the journal cut short at every boundary of its
//   batches (damaged, or copied in part): refused, as above, only where a
//   batch the header binds is gone (2015, naming the batches missing);
//   where only batches whose blocks were never written are gone, it opens
//   as any image must.
//
// Workloads: commits with the default cache (and a rollback); a cache of 8
// blocks with transactions far larger (blocks written out before the
// commit); rollbacks of such transactions (originals written back); failed
// statements undone to a savepoint; commits that fail (a sync refused) and
// put the originals back; and recovery itself cut, on images of the others
// that a cut left in need of it.
//
//   db_power_cut_worker [--cuts N] [--random N] [--only WORKLOAD] [--seed S]
//                       [--folder F]
//
// --cuts: the most cut points of each workload (QN_DB_POWER_CUT_CUTS too);
// --random: the random tears of each cut and mode besides the four rules.
// Prints one line per workload with its figures; exit status 1 when any
// image failed (the first few are kept in /tmp/qn-power-cut-*).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "PowerCutDisk.h"
#include "database/JournalSamples.h"
#include "database/StoreSamples.h"
#include "database/store/Crc32c.h"
#include "database/store/Journal.h"
#include "database/store/Savepoint.h"
#include "database/store/StreamIO.h"

using namespace dbtest;
using powercut::Disk;
using powercut::Event;
using powercut::Lengths;
using powercut::Recorder;
using powercut::Tear;

namespace {

const std::string kKey = Columns({1});
const char kDatabase[] = "w.db";

struct Options {
  int cuts = 48;
  int random = 2;
  uint32_t seed = 118;
  std::string only;
  std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
};

double Now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// What the tables hold, as the workload made them.
struct Model {
  std::map<int32_t, std::string> keyed;  // "t": key -> text
  std::multiset<std::string> log;       // "u", without keys
  std::set<std::string> tables = {"t", "u"};

  std::string Digest() const {
    std::string d = "tables";
    for (const std::string& t : tables) d += " " + t;
    d += "\nt " + std::to_string(keyed.size());
    for (const auto& row : keyed) d += "\n" + std::to_string(row.first) + "=" + row.second;
    d += "\nu " + std::to_string(log.size());
    for (const std::string& line : log) d += "\n" + line;
    return d;
  }
};

// The tables of the open file as a digest like the model's, checked on
// the way: t's keys in order and each found by a seek. False, *why saying
// what failed, when a read failed or the file is not whole.
bool ReadDigest(qndbFile* file, std::string* digest, std::string* why) {
  Model found;
  found.tables.clear();
  std::vector<std::string> names, rows;
  if (!TableNames(file, &names)) {
    *why = "the directory cannot be read: " + StoreError(file).message;
    return false;
  }
  found.tables.insert(names.begin(), names.end());
  if (found.tables.size() != names.size()) {
    *why = "a table is named twice";
    return false;
  }
  if (!ReadRows(file, "t", kKey, &rows)) {
    *why = "t cannot be read: " + StoreError(file).message;
    return false;
  }
  for (const std::string& row : rows) {
    int32_t key = IntColumn(row, 1);
    if (!found.keyed.empty() && key <= found.keyed.rbegin()->first) {
      *why = "t is out of order at " + std::to_string(key);
      return false;
    }
    found.keyed[key] = TextColumn(row, 2);
  }
  if (!ReadRows(file, "u", "", &rows)) {
    *why = "u cannot be read: " + StoreError(file).message;
    return false;
  }
  for (const std::string& row : rows) found.log.insert(TextColumn(row, 1));
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  for (const auto& row : found.keyed) {
    std::string probe = Row({Int(1, row.first)}), key;
    bool duplicate = false;
    qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)probe.data(), (uint32_t)probe.size(),
                    (const uint8_t*)kKey.data(), 1, &key);
    if (!tree || !tree->Seek(key, &duplicate) || !duplicate) {
      delete tree;
      *why = "a seek misses " + std::to_string(row.first);
      return false;
    }
  }
  delete tree;
  // And every reader on every table and record, as the tests of damaged
  // files walk them.
  bool failed = false;
  WalkDatabase(file, &failed, {{"t", kKey}});
  if (failed) {
    *why = "a walk of every record failed: " + StoreError(file).message;
    return false;
  }
  *digest = found.Digest();
  return true;
}

// The marks a workload leaves among the recorded events.
struct Mark {
  enum Kind { kCommitBegins, kAcknowledged, kCommitEnds } kind;
  std::string digest;  // of the commit's tables
};

// Changes made on the file and on the model together; the commits marked.
class Workload {
 public:
  Workload(qndbFile* file, Recorder* recorder, std::vector<Mark>* marks, const Model& start)
      : committed(start), pending(start), mFile(file), mRecorder(recorder), mMarks(marks) {}

  bool bounded = false;  // the cache is trimmed after each change

  std::string Text(int key, int round) const {
    return "row " + std::to_string(key) + " round " + std::to_string(round) +
           std::string((key * 37 + round * 11) % 160, (char)('a' + (key + round) % 26));
  }
  bool Insert(int from, int count, int round) {
    for (int k = from; k < from + count; k++) {
      if (!AddRow(mFile, "t", kKey, Row({Int(1, k), ::dbtest::Text(2, Text(k, round))}), true) ||
          !Trim())
        return Fail("insert");
      pending.keyed[k] = Text(k, round);
    }
    return true;
  }
  // Updates (in place) or deletes the rows with keys in [from, to), every
  // step-th of them.
  bool Walk(int from, int to, int step, int round, bool remove) {
    qndbTree* tree = FindTableTree(mFile, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    if (!tree) return Fail("walk");
    bool ok = true;
    while (ok && tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int32_t key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      if (key < from || key >= to || (key - from) % step != 0) continue;
      if (remove) {
        ok = tree->DeleteCurrent();
        pending.keyed.erase(key);
      } else {
        std::string row = Row({Int(1, key), ::dbtest::Text(2, Text(key, round))});
        ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true);
        pending.keyed[key] = Text(key, round);
      }
      ok = ok && Trim();
    }
    ok = ok && !tree->Failed();
    delete tree;
    return ok || Fail("walk");
  }
  bool Log(const std::string& line) {
    pending.log.insert(line);
    return (AddRow(mFile, "u", "", Row({::dbtest::Text(1, line)}), false) && Trim()) ||
           Fail("log");
  }
  bool MakeTable(const std::string& name) {
    pending.tables.insert(name);
    return (CreateTableTree(mFile, string(name.c_str()), nullptr) && Trim()) || Fail("table");
  }
  // Changes undone to a savepoint before them, the transaction going on.
  bool FailedStatement(int round) {
    Model before = pending;
    if (!BeginSavepoint(mFile)) return Fail("savepoint");
    bool ok = Insert(50000 + round * 1000, 900, round) && Walk(0, 800, 3, round, true) &&
              Walk(1, 800, 3, round, false) && MakeTable("failed" + std::to_string(round));
    if (!ok || !RollbackToSavepoint(mFile)) return Fail("undo");
    pending = before;
    return true;
  }
  bool Commit() {
    Note(Mark::kCommitBegins, pending);
    if (!CommitTransaction(mFile)) return Fail("commit");
    committed = pending;
    Note(Mark::kAcknowledged, committed);
    return true;
  }
  // A commit that fails at the failingSync-th sync of its own; its
  // originals are put back.
  bool CommitFailing(uint64_t failingSync) {
    Note(Mark::kCommitBegins, pending);
    qndb::FaultPlan plan;
    plan.kinds = qndb::kFaultSync;
    plan.failAt = failingSync;
    qndb::SetFaultPlan(plan);
    bool committedAnyway = CommitTransaction(mFile);
    bool injected = qndb::FaultsInjected() == 1;
    qndb::ClearFaultPlan();
    Note(Mark::kCommitEnds, pending);
    pending = committed;
    if (committedAnyway || !injected) return Fail("the failing commit");
    ClearStoreError(mFile);
    return true;
  }
  bool Rollback() {
    if (!RollbackTransaction(mFile)) return Fail("rollback");
    pending = committed;
    return true;
  }

  Model committed, pending;
  std::string failure;

 private:
  bool Trim() { return !bounded || TrimBlockCache(mFile); }
  bool Fail(const char* what) {
    if (failure.empty()) failure = std::string(what) + ": " + StoreError(mFile).message;
    return false;
  }
  void Note(Mark::Kind kind, const Model& model) {
    mMarks->push_back({kind, model.Digest()});
    mRecorder->Mark((int)mMarks->size() - 1);
  }

  qndbFile* mFile;
  Recorder* mRecorder;
  std::vector<Mark>* mMarks;
};

// The workloads. Each starts on a file whose tables t and u are empty.
struct Plan {
  const char* name;
  uint32_t cacheBlocks;  // 0: the default
  std::function<bool(Workload*)> run;
};

std::vector<Plan> Plans() {
  return {
      {"commits", 0,
       [](Workload* w) {
         return w->Insert(0, 300, 1) && w->Log("first") && w->Commit() &&
                w->Walk(0, 60, 1, 2, false) && w->Walk(100, 160, 1, 2, true) &&
                w->Insert(300, 120, 2) && w->MakeTable("x2") && w->Commit() &&
                w->Insert(1000, 100, 3) && w->Rollback() && w->Insert(420, 280, 4) &&
                w->Log("fourth") && w->Commit() && w->Walk(0, 300, 1, 5, true) && w->Commit();
       }},
      {"small_cache", 8,
       [](Workload* w) {
         return w->Insert(0, 2500, 1) && w->Log("first") && w->Commit() &&
                w->Walk(0, 2500, 1, 2, false) && w->Log("second") && w->Commit() &&
                w->Walk(0, 2500, 2, 3, true) && w->Insert(2500, 600, 3) && w->MakeTable("x3") &&
                w->Commit();
       }},
      {"rollbacks", 8,
       [](Workload* w) {
         return w->Insert(0, 1200, 1) && w->Commit() && w->Insert(1200, 1500, 2) &&
                w->Walk(0, 1200, 1, 2, false) && w->Rollback() && w->Insert(1200, 100, 3) &&
                w->Commit() && w->Walk(0, 600, 1, 4, true) && w->Insert(5000, 900, 4) &&
                w->MakeTable("x4") && w->Rollback() && w->Log("fifth") && w->Commit();
       }},
      {"failed_statements", 8,
       [](Workload* w) {
         return w->Insert(0, 800, 1) && w->Commit() && w->Insert(800, 200, 2) &&
                w->FailedStatement(2) && w->Insert(1000, 50, 2) && w->Commit() &&
                w->FailedStatement(3) && w->Walk(0, 50, 1, 3, false) && w->Commit();
       }},
      // A commit's syncs: the journal, its folder (the first time), the
      // flag, the blocks, the flag cleared.
      {"failed_commits", 0,
       [](Workload* w) {
         return w->Insert(0, 300, 1) && w->Commit() && w->Insert(300, 200, 2) &&
                w->Walk(0, 100, 1, 2, false) && w->CommitFailing(4) && w->Insert(300, 100, 3) &&
                w->Walk(0, 100, 2, 3, true) && w->CommitFailing(5) && w->Insert(500, 100, 4) &&
                w->Commit();
       }},
  };
}

// What a workload's check found.
struct Figures {
  long cuts = 0, images[4] = {0, 0, 0, 0}, unique = 0, refused = 0, wrong = 0, missing = 0,
       damaged = 0, repairedTwice = 0, recovered = 0, refusedRightly = 0;
  void Add(const Figures& o) {
    cuts += o.cuts;
    for (int i = 0; i < 4; i++) images[i] += o.images[i];
    unique += o.unique;
    refusedRightly += o.refusedRightly;
    refused += o.refused;
    wrong += o.wrong;
    missing += o.missing;
    damaged += o.damaged;
    repairedTwice += o.repairedTwice;
    recovered += o.recovered;
  }
  long Faults() const { return refused + wrong + damaged + repairedTwice; }
};

// An image that a cut left in need of recovery, for the recovery's own cuts.
struct Seed {
  std::map<std::string, std::string> files;
  std::set<std::string> acceptable;
};

class Checker {
 public:
  explicit Checker(const std::string& folder) : mFolder(folder) {}

  // Opens the image twice; counts what it found. seeds gathers images
  // whose open rolled a transaction back from its journal. mayRefuse, when
  // given, says whether the image may be refused with that error; the
  // files must then be left as they were.
  void Check(const std::string& workload, const std::map<std::string, std::string>& image,
             const std::set<std::string>& acceptable, const std::string& where, Figures* f,
             std::vector<Seed>* seeds, bool torn,
             const std::function<bool(const qndbStoreError&)>& mayRefuse = nullptr) {
    uint64_t a = 0, b = 0;
    for (const auto& file : image) {
      a = a * 1000003u + std::hash<std::string>()(file.first + "\n" + file.second);
      b = qndb::Crc32c((uint32_t)b, file.second.data(), file.second.size()) ^ (b << 1);
    }
    if (!mSeen.insert(std::to_string(a) + "/" + std::to_string(b) + "/" +
                      std::to_string(image.size()))
             .second)
      return;
    f->unique++;
    Write(image);
    std::string path = mFolder + "/" + kDatabase;
    std::string first, why;
    qndbStoreError error;
    qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
    if (!file) {
      if (mayRefuse && mayRefuse(error)) {
        if (Left() == image) {
          f->refusedRightly++;
          mReasons[Reason(error)]++;
          return;
        }
        f->damaged++;
        return Failed(workload, image, where, "refused, and the files changed: " + error.message);
      }
      f->refused++;
      return Failed(workload, image, where,
                    "refused: " + std::to_string(error.code) + " " + error.message);
    }
    bool restored = file->recovery.journalRestored;
    f->recovered += file->recovery.needed;
    bool read = ReadDigest(file, &first, &why);
    bool closed = CloseDatabaseFile(file, &error);
    if (!read || !closed) {
      f->damaged++;
      return Failed(workload, image, where, read ? "close: " + error.message : why);
    }
    if (!acceptable.count(first)) {
      f->wrong++;
      size_t least = SIZE_MAX;
      for (const std::string& d : acceptable) least = std::min(least, Rows(d));
      f->missing += Rows(first) < least;
      return Failed(workload, image, where, "opened with other tables:\n" + first.substr(0, 600));
    }
    file = OpenDatabaseFile(string(path.c_str()), &error);
    if (!file) {
      f->damaged++;
      return Failed(workload, image, where, "refused the second time: " + error.message);
    }
    std::string second;
    bool again = file->recovery.needed;
    read = ReadDigest(file, &second, &why);
    closed = CloseDatabaseFile(file, &error);
    if (!read || !closed || second != first) {
      f->damaged++;
      return Failed(workload, image, where, !read ? why : !closed ? error.message : "the second open differs");
    }
    if (again) {
      f->repairedTwice++;
      return Failed(workload, image, where, "the first open left a transaction to roll back");
    }
    // A few torn ones, spread over the workloads.
    if (seeds && restored && torn && mRestored++ % 9 == 0 && seeds->size() < 8)
      seeds->push_back({image, {first}});
  }

  int failures = 0;

  // The reasons of the right refusals, and how many gave each.
  void PrintReasons() const {
    for (const auto& r : mReasons) printf("  refused rightly %5ld: %s\n", r.second, r.first.c_str());
  }

 private:
  // What the folder holds now.
  std::map<std::string, std::string> Left() const {
    std::map<std::string, std::string> files;
    for (const char* name : {kDatabase, "w.db-journal"}) {
      std::string path = mFolder + "/" + name;
      if (access(path.c_str(), F_OK) == 0) files[name] = ReadFileBytes(path);
    }
    return files;
  }
  // The refusal without its numbers and paths, to count alike ones.
  static std::string Reason(const qndbStoreError& error) {
    std::string r = std::to_string(error.code) + " ";
    for (size_t i = 0; i < error.message.size(); i++) {
      char c = error.message[i];
      if (c >= '0' && c <= '9') {
        if (r.back() != '#') r += '#';
      } else if (c == '/') {
        while (i + 1 < error.message.size() && error.message[i + 1] != ' ') i++;
        r += "PATH";
      } else {
        r += c;
      }
    }
    return r;
  }

  static size_t Rows(const std::string& digest) {
    return (size_t)std::count(digest.begin(), digest.end(), '\n');
  }
  void Write(const std::map<std::string, std::string>& image) {
    for (const char* name : {kDatabase, "w.db-journal"}) unlink((mFolder + "/" + name).c_str());
    for (const auto& file : image) WriteFileBytes(mFolder + "/" + file.first, file.second);
  }
  void Failed(const std::string& workload, const std::map<std::string, std::string>& image,
              const std::string& where, const std::string& why) {
    if (++failures > 5) return;
    std::string keep = "/tmp/qn-power-cut-" + workload + "-" + std::to_string(failures);
    mkdir(keep.c_str(), 0755);
    for (const auto& file : image) WriteFileBytes(keep + "/" + file.first, file.second);
    printf("FAILED %s at %s: %s (the files are in %s)\n", workload.c_str(), where.c_str(),
           why.c_str(), keep.c_str());
  }

  std::string mFolder;
  std::unordered_set<std::string> mSeen;
  std::map<std::string, long> mReasons;
  long mRestored = 0;
};

// Whether the file's refusal says why, as a file that lost what a file
// system that keeps lengths with folders may lose: its end (blocks its last
// commit added), or journal batches its blocks depend on.
bool SaysWhatWasLost(const qndbStoreError& error) {
  const std::string& m = error.message;
  return (error.code == kStoreDamaged && m.find("(its end was lost)") != std::string::npos) ||
         (error.code == kStoreUnrecoverable &&
          (m.find("(its end was lost)") != std::string::npos ||
           m.find("missing or damaged") != std::string::npos));
}

// The batches of the journal the file's header binds (flag 2, the count
// named with the transaction's tag), or 0.
uint32_t BoundBatches(const std::string& database) {
  if (database.size() < QN_DB_HEADER_LENGTH) return 0;
  const uint8_t* h = (const uint8_t*)database.data();
  uint32_t tag = qndb::Load32(h + offsetof(DatabaseFileHeader, transactionTag));
  if (qndb::Load32(h + offsetof(DatabaseFileHeader, openTransaction)) != QN_DB_TRANSACTION_WRITTEN ||
      tag == 0 || qndb::Load32(h + offsetof(DatabaseFileHeader, tagThird)) != tag)
    return 0;
  return qndb::Load32(h + offsetof(DatabaseFileHeader, journalBatches));
}

// The image with its journal cut at each boundary of its batches but the
// last (kept: the number of whole batches left).
void CheckCutJournals(const std::string& workload, const std::map<std::string, std::string>& image,
                      const std::set<std::string>& acceptable, const std::string& where,
                      Figures* f, Checker* checker) {
  auto journal = image.find("w.db-journal");
  auto database = image.find(kDatabase);
  if (journal == image.end() || database == image.end()) return;
  std::vector<size_t> ends = dbtest::JournalBatchEnds(journal->second);
  uint32_t bound = BoundBatches(database->second);
  for (size_t kept = 0; kept < ends.size(); kept++) {
    std::map<std::string, std::string> cut = image;
    cut["w.db-journal"] =
        journal->second.substr(0, kept ? ends[kept - 1] : qndb::kJournalHeadLength);
    f->images[3]++;
    checker->Check(workload, cut, acceptable,
                   where + ", its journal cut to " + std::to_string(kept) + " of " +
                       std::to_string(ends.size()) + " batches (" + std::to_string(bound) +
                       " bound)",
                   f, nullptr, false, [&](const qndbStoreError& error) {
                     return kept < bound && error.code == kStoreUnrecoverable &&
                            error.message.find("missing or damaged") != std::string::npos;
                   });
  }
}

// The cut points: before each sync, length change and name made or
// removed (each ends or changes what is not on the disk yet), and the end,
// at most o.cuts of them, spread over the recording.
std::vector<size_t> CutPoints(const std::vector<Event>& events, int most, std::mt19937* random) {
  std::vector<size_t> all;
  for (size_t i = 0; i < events.size(); i++) {
    Event::Kind k = events[i].kind;
    if (k == Event::kSync || k == Event::kFolderSync || k == Event::kLength ||
        k == Event::kMade || k == Event::kRemoved)
      all.push_back(i);
  }
  all.push_back(events.size());
  if ((int)all.size() <= most) return all;
  std::vector<size_t> chosen;
  double stride = (double)all.size() / most;
  for (int c = 0; c < most; c++) {
    size_t at = (size_t)(c * stride + (double)((*random)() % 1000) / 1000 * stride);
    chosen.push_back(all[std::min(at, all.size() - 1)]);
  }
  chosen.back() = events.size();
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  return chosen;
}

// Replays the recording on the disk, and at each cut point checks its
// images against the commits acceptable there.
Figures Replay(const Options& o, const std::string& name, Disk disk,
               const std::vector<Event>& events, const std::vector<Mark>& marks,
               const std::string& startDigest, Checker* checker, std::vector<Seed>* seeds) {
  Figures f;
  std::mt19937 random(o.seed ^ (uint32_t)std::hash<std::string>()(name));
  std::vector<size_t> cuts = CutPoints(events, o.cuts, &random);
  std::string acknowledged = startDigest, running;
  size_t next = 0;
  for (size_t cut : cuts) {
    for (; next < cut; next++) {
      const Event& e = events[next];
      disk.Apply(e);
      if (e.kind != Event::kMark) continue;
      const Mark& m = marks[(size_t)e.mark];
      if (m.kind == Mark::kCommitBegins) running = m.digest;
      if (m.kind == Mark::kAcknowledged) acknowledged = m.digest;
      if (m.kind != Mark::kCommitBegins) running.clear();
    }
    std::set<std::string> acceptable = {acknowledged};
    if (!running.empty()) acceptable.insert(running);
    f.cuts++;
    // By 4 KB pages, by sectors, and by pages in the stricter model of
    // lengths.
    const uint32_t units[3] = {4096, 512, 4096};
    for (int mode = 0; mode < 3; mode++) {
      bool strict = mode == 2;
      std::vector<Tear> tears = {Tear::kAllNew, Tear::kAllOld, Tear::kHeadsOld, Tear::kHeadsNew};
      for (int r = 0; r < o.random; r++) tears.push_back(Tear::kRandom);
      for (Tear tear : tears) {
        f.images[mode]++;
        std::string where = "event " + std::to_string(cut) + " of " +
                            std::to_string(events.size()) + ", " +
                            std::to_string(units[mode]) + "-byte units, tear " +
                            std::to_string((int)tear) + (strict ? ", lengths kept by folders" : "");
        std::map<std::string, std::string> image =
            disk.Image(units[mode], tear, &random, strict ? Lengths::kWithFolder : Lengths::kWithData);
        checker->Check(name, image, acceptable, where, &f, strict ? nullptr : seeds,
                       tear != Tear::kAllNew && tear != Tear::kAllOld,
                       strict ? SaysWhatWasLost : std::function<bool(const qndbStoreError&)>());
        if (mode == 0 && tear == Tear::kAllNew)
          CheckCutJournals(name, image, acceptable, where, &f, checker);
      }
    }
  }
  return f;
}

// Where a sync of the database file left both its header and a block
// written but not synced (the header shares its sector with block 0, and a
// cut could then keep the one write and not the other): the number of such
// syncs, which must be none.
int HeaderAndBlockTogether(const std::vector<Event>& events, qndb::StoreFileId database) {
  bool header = false, block = false;
  int together = 0;
  for (const Event& e : events) {
    if (e.file.device != database.device || e.file.inode != database.inode) continue;
    if (e.kind == Event::kWrite) {
      header = header || e.position < QN_DB_HEADER_LENGTH;
      block = block || e.position + e.bytes.size() > QN_DB_HEADER_LENGTH;
    }
    if (e.kind == Event::kSync) {
      together += header && block;
      header = block = false;
    }
  }
  return together + (header && block);
}

qndb::StoreFileId IdOf(const std::string& path) {
  qndb::StoreFileId id;
  struct stat s;
  if (stat(path.c_str(), &s) == 0) {
    id.device = (uint64_t)s.st_dev;
    id.inode = (uint64_t)s.st_ino;
  }
  return id;
}

// The disk as the folder's files are now (all taken for synced).
Disk DiskOf(const std::string& folder) {
  Disk disk;
  for (const char* name : {kDatabase, "w.db-journal"}) {
    std::string path = folder + "/" + name;
    struct stat s;
    if (stat(path.c_str(), &s) != 0) continue;
    qndb::StoreFileId id;
    id.device = (uint64_t)s.st_dev;
    id.inode = (uint64_t)s.st_ino;
    disk.Add(name, id, ReadFileBytes(path));
  }
  return disk;
}

void Print(const char* name, const Figures& f, size_t events, double seconds) {
  printf("%-18s %6zu events, %4ld cut points, %5ld images by 4 KB pages, %5ld by sectors, "
         "%5ld with lengths kept by folders, %5ld with the journal cut at a batch (%5ld "
         "different; %ld opens rolled back); refused rightly %ld; refused %ld, other tables %ld "
         "(rows missing %ld), damaged %ld, left to repair %ld; %.1f s\n",
         name, events, f.cuts, f.images[0], f.images[1], f.images[2], f.images[3], f.unique,
         f.recovered, f.refusedRightly, f.refused, f.wrong, f.missing, f.damaged,
         f.repairedTwice, seconds);
  fflush(stdout);
}

bool RunPlan(const Options& o, const Plan& plan, Figures* total, std::vector<Seed>* seeds) {
  double started = Now();
  TempFolder work(o.folder.c_str()), images(o.folder.c_str());
  std::string path = work.File(kDatabase);
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  if (!file || !CreateTableTree(file, string("t"), nullptr) ||
      !CreateTableTree(file, string("u"), nullptr) || !CommitTransaction(file) ||
      !CloseDatabaseFile(file)) {
    printf("FAILED %s: the database cannot be made\n", plan.name);
    return false;
  }
  Disk disk = DiskOf(work.path);
  Recorder recorder;
  std::vector<Mark> marks;
  Model start;
  SetDefaultBlockCacheLimit(plan.cacheBlocks ? plan.cacheBlocks : 1024);
  qndb::SetStoreIoRecorder(&recorder);
  file = OpenDatabaseFile(string(path.c_str()));
  Workload w(file, &recorder, &marks, start);
  w.bounded = plan.cacheBlocks != 0;
  bool ran = file && plan.run(&w);
  bool closed = file && CloseDatabaseFile(file);
  qndb::SetStoreIoRecorder(nullptr);
  SetDefaultBlockCacheLimit(1024);
  if (!ran || !closed) {
    printf("FAILED %s: the workload failed: %s\n", plan.name, w.failure.c_str());
    return false;
  }
  if (int together = HeaderAndBlockTogether(recorder.events, IdOf(path))) {
    printf("FAILED %s: %d syncs of the file put its header and a block down together\n",
           plan.name, together);
    return false;
  }
  Checker checker(images.path);
  Figures f = Replay(o, plan.name, disk, recorder.events, marks, start.Digest(), &checker, seeds);
  Print(plan.name, f, recorder.events.size(), Now() - started);
  checker.PrintReasons();
  total->Add(f);
  return checker.failures == 0;
}

// Recovery cut: each seed's recovery recorded (the open that rolls its
// transaction back, the tables read, the close), and its own cut points
// checked: every image must open to what the seed's recovery gave.
bool RunRecoveries(const Options& o, const std::vector<Seed>& seeds, Figures* total) {
  double started = Now();
  Figures f;
  size_t events = 0;
  int failures = 0;
  for (size_t i = 0; i < seeds.size(); i++) {
    TempFolder work(o.folder.c_str()), images(o.folder.c_str());
    for (const auto& file : seeds[i].files) WriteFileBytes(work.File(file.first), file.second);
    Disk disk = DiskOf(work.path);
    Recorder recorder;
    qndb::SetStoreIoRecorder(&recorder);
    std::string path = work.File(kDatabase), digest, why;
    qndbFile* file = OpenDatabaseFile(string(path.c_str()));
    bool read = file && ReadDigest(file, &digest, &why);
    bool closed = file && CloseDatabaseFile(file);
    qndb::SetStoreIoRecorder(nullptr);
    if (!read || !closed || !seeds[i].acceptable.count(digest)) {
      printf("FAILED recovery %zu: the seed does not recover as it did\n", i);
      return false;
    }
    if (HeaderAndBlockTogether(recorder.events, IdOf(path))) {
      printf("FAILED recovery %zu: a sync put the header and a block down together\n", i);
      return false;
    }
    Options each = o;
    each.cuts = std::max(8, o.cuts / (int)seeds.size() * 2);
    Checker checker(images.path);
    std::string name = "recovery" + std::to_string(i);
    f.Add(Replay(each, name, disk, recorder.events, {}, digest, &checker, nullptr));
    events += recorder.events.size();
    failures += checker.failures;
  }
  Print("recovery_cut", f, events, Now() - started);
  total->Add(f);
  return failures == 0 && !seeds.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const char* cuts = getenv("QN_DB_POWER_CUT_CUTS")) o.cuts = atoi(cuts);
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--cuts" && more) o.cuts = atoi(argv[++i]);
    else if (a == "--random" && more) o.random = atoi(argv[++i]);
    else if (a == "--seed" && more) o.seed = (uint32_t)strtoul(argv[++i], nullptr, 10);
    else if (a == "--only" && more) o.only = argv[++i];
    else if (a == "--folder" && more) o.folder = argv[++i];
    else {
      fprintf(stderr,
              "usage: db_power_cut_worker [--cuts N] [--random N] [--seed S] [--only WORKLOAD] "
              "[--folder F]\n");
      return 2;
    }
  }
  double started = Now();
  Figures total;
  std::vector<Seed> seeds;
  bool ok = true;
  for (const Plan& plan : Plans())
    if (o.only.empty() || o.only == plan.name || o.only == "recovery_cut")
      ok = RunPlan(o, plan, &total, &seeds) && ok;
  if (o.only.empty() || o.only == "recovery_cut") ok = RunRecoveries(o, seeds, &total) && ok;
  printf("power cuts: %ld cut points, %ld images by pages, %ld by sectors, %ld with lengths "
         "kept by folders, %ld with the journal cut at a batch, %ld different; refused rightly "
         "%ld; refused %ld, other tables %ld, damaged %ld, left to repair %ld; %.1f s\n",
         total.cuts, total.images[0], total.images[1], total.images[2], total.images[3],
         total.unique, total.refusedRightly, total.refused, total.wrong, total.damaged,
         total.repairedTwice, Now() - started);
  return ok && total.Faults() == 0 ? 0 : 1;
}
