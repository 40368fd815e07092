// The database's I/O-error run: a workload of creates, inserts, updates,
// deletes, commits, a rollback, closes and opens, made through the
// Database class as compiled code calls it, first without faults (its
// state after each step kept), then once for each N with the N-th
// operation of the chosen kinds of file access failing (the store's fault
// hook, database/store/StreamIO.h), until a run meets no fault.
//
//   db_fault_worker [--kinds open,read,write,sync,all] [--modes once,persistent]
//                   [--runs M] [--folder F] [--cold 1]
//
// --cold 1 gives the cache's blocks back before every statement, so that
// each reads what it needs from the file (many more reads to fail).
// --runs M tries M values of N spread over the workload (the first ones
// among them) instead of every one. The checks of every run:
//   - a call during which a fault came reports it (Database.Error), but
//     Rollback, whose work is checked by what follows;
//   - no call reports an error without a fault;
//   - what a call reports as done is done: after each step the tables read
//     through SQLSelect are those of the run without faults;
//   - once (only the N-th operation fails): the step that failed is rolled
//     back and made again, and the workload ends as the run without faults
//     did, in memory and in the file opened again;
//   - persistent (the N-th and every later operation fail): the workload
//     stops at the first error and the database is closed. Close commits
//     what the open transaction holds (it never rolls back): when it
//     reports success, the file, opened again without faults, holds
//     exactly what the last commit that reported success left with the
//     statements of the stopped step that reported success (the one that
//     failed undone); when it reports an error, exactly what that last
//     commit left. (A step stopped at its COMMIT or ROLLBACK leaves no
//     transaction open: a commit that fails is rolled back.)
// One line per kind and mode; exit status 1 when a check failed.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "builtins/BuiltinsLayer.h"
#include "database/StoreSamples.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/QUILDatabase.h"
#include "database/store/StreamIO.h"
#include "files/folderitem/FolderItem.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/memory/PurgeableObject.h"

namespace {

bool gCold = false;  // --cold

std::string Std(const string& s) { return s.IsEmpty() ? "" : std::string(s.CString(), s.Length()); }

// One step of the workload: statements ending in COMMIT or ROLLBACK, or a
// close and a new Connect.
struct Step {
  std::vector<std::string> statements;
  bool reopen = false;
  bool commits = false;  // its last statement is COMMIT
};

std::string Name(int i) { return "'name " + std::to_string(i) + " " + std::string(140, 'n') + "'"; }

std::vector<Step> Workload() {
  std::vector<Step> steps;
  Step s1;
  s1.statements.push_back(
      "CREATE TABLE t (id integer, name varchar, note varchar, PRIMARY KEY (id))");
  // Enough rows of t that its leaf splits, and its root with it.
  for (int i = 0; i < 120; ++i)
    s1.statements.push_back("INSERT INTO t (id, name) VALUES (" + std::to_string(i) + ", " +
                            Name(i) + ")");
  s1.statements.push_back("COMMIT");
  steps.push_back(s1);
  Step s2;
  s2.statements.push_back("CREATE TABLE u (k integer, v varchar)");
  for (int i = 0; i < 15; ++i)
    s2.statements.push_back("INSERT INTO u (k, v) VALUES (" + std::to_string(i) + ", 'v" +
                            std::to_string(i) + "')");
  s2.statements.push_back("UPDATE t SET name = 'renamed' WHERE id < 8");
  s2.statements.push_back("DELETE FROM t WHERE id >= 100");
  s2.statements.push_back("COMMIT");
  steps.push_back(s2);
  Step reopen;
  reopen.reopen = true;
  steps.push_back(reopen);
  Step s4;
  for (int i = 200; i < 260; ++i)
    s4.statements.push_back("INSERT INTO t (id, name) VALUES (" + std::to_string(i) + ", " +
                            Name(i) + ")");
  s4.statements.push_back("UPDATE u SET v = 'changed' WHERE k > 5");
  s4.statements.push_back("ALTER TABLE t ADD COLUMN extra integer");
  s4.statements.push_back("UPDATE t SET extra = 7 WHERE id = 3");
  s4.statements.push_back("COMMIT");
  steps.push_back(s4);
  Step s5;  // undone
  s5.statements.push_back("DELETE FROM u");
  s5.statements.push_back("INSERT INTO t (id, name) VALUES (500, 'never')");
  s5.statements.push_back("CREATE TABLE gone (a integer)");
  s5.statements.push_back("ROLLBACK");
  steps.push_back(s5);
  Step s6;
  s6.statements.push_back("CREATE TABLE b (id integer, data long varbinary, PRIMARY KEY (id))");
  s6.statements.push_back("INSERT INTO b (id, data) VALUES (1, '" + std::string(9000, 'x') + "')");
  s6.statements.push_back("INSERT INTO b (id, data) VALUES (2, '" + std::string(300, 'y') + "')");
  s6.statements.push_back("UPDATE b SET data = '" + std::string(20000, 'z') + "' WHERE id = 1");
  s6.statements.push_back("DELETE FROM t WHERE id = 5");
  s6.statements.push_back("COMMIT");
  steps.push_back(s6);
  steps.push_back(reopen);
  Step s8;  // a committed BLOB of pieces replaced: its pieces read from the file and deleted
  s8.statements.push_back("UPDATE b SET data = '" + std::string(6000, 'q') + "' WHERE id = 1");
  s8.statements.push_back("INSERT INTO b (id, data) VALUES (3, 'small')");
  s8.statements.push_back("COMMIT");
  steps.push_back(s8);
  steps.push_back(reopen);
  for (Step& s : steps)
    s.commits = !s.reopen && s.statements.back() == "COMMIT";
  return steps;
}

class Run {
 public:
  Run(const std::string& path, bool persistent) : path_(path), persistent_(persistent) {}
  ~Run() { Release(); }

  std::vector<std::string> problems;

  // A new Database object on the file; Connect or CreateDatabaseFile.
  bool Open(bool create) {
    Release();
    db_ = RuntimeNewObject(DefinitionRuntimeClass(QUILDatabaseOldFormatClassDefinition()));
    RuntimeObject* item = FolderItemFromPath(path_.c_str());
    QUILDatabaseFolderItemSetter(db_, 0, item);
    RuntimeUnlockObject(item);
    connected_ = Call(create ? "CreateDatabaseFile" : "Connect", [&] {
      if (create) QUILDatabaseCreateDatabaseFile(db_);
      else QUILDatabaseConnect(db_);
    });
    return connected_;
  }
  void Release() {
    if (db_) RuntimeUnlockObject(db_);
    db_ = nullptr;
  }

  // One call of the application: true when it reports no error; checks
  // that a fault during it is reported and that no error comes without one.
  bool Call(const std::string& what, const std::function<void()>& call, bool mayAbsorb = false) {
    uint64_t before = qndb::FaultsInjected();
    // The error of an earlier call that failed: only SQLExecute and
    // SQLSelect clear it themselves.
    if (db_) QUILDatabaseSetError(db_, 0, "");
    call();
    bool fired = qndb::FaultsInjected() > before;
    bool failed = databaseErrorGetter(db_, 0);
    if (getenv("QN_DB_FAULT_TRACE"))
      fprintf(stderr, "  %s%s: %s\n", fired ? "(fault) " : "", Short(what).c_str(),
              failed ? Error().c_str() : "ok");
    if (fired && !failed && !mayAbsorb)
      Problem("a fault during " + Short(what) + " was reported as success");
    if (failed && !fired && !qndb::FaultsInjected())
      Problem(Short(what) + " failed without a fault: " + Error());
    if (failed && !fired && !persistent_ && qndb::FaultsInjected())
      Problem(Short(what) + " failed after the fault had been dealt with: " + Error());
    return !failed;
  }
  bool Execute(const std::string& sql) {
    // Cold: the blocks the cache can give back go first, so that the
    // statement reads what it needs from the file.
    if (gCold) {
      while (PurgeMemory()) {
      }
    }
    return Call(sql, [&] { databaseSQLExecute(db_, string(sql.c_str()).Storage()); },
                sql == "ROLLBACK");
  }
  // Close of a database that is connected (one whose Connect failed keeps
  // that error).
  bool Close() {
    if (!db_ || !connected_) return true;
    connected_ = false;
    return Call("Close", [&] { databaseClose(db_); });
  }

  // Every table and its rows in order, as SQLSelect reads them; false
  // (with no dump) when a call failed. The blocks the cache can give back
  // go first, so that reading them meets the file.
  bool Dump(std::string* dump) {
    dump->clear();
    while (PurgeMemory()) {
    }
    std::vector<std::string> tables;
    bool ok = Call("TableSchema", [&] {
      RuntimeObject* rs = databaseTableSchema(db_);
      for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
        RuntimeObject* f = cursorGetFieldByIndex(rs, 1);
        tables.push_back(Std(string::Adopt(cursorFieldStringValueGetter(f, 0))));
        RuntimeUnlockObject(f);
      }
      RuntimeUnlockObject(rs);
    });
    std::vector<std::string> queries;
    for (const std::string& table : tables)
      queries.push_back("SELECT * FROM " + table + " ORDER BY 1, 2");
    // A join reads one table again for each row of the other.
    if (tables.size() >= 2)
      queries.push_back("SELECT t.id, u.v FROM t, u WHERE t.id = u.k ORDER BY 1");
    for (size_t i = 0; ok && i < queries.size(); ++i) {
      const std::string& sql = queries[i];
      *dump += "[" + sql + "]";
      ok = Call(sql, [&] {
        RuntimeObject* rs = databaseSQLSelect(db_, string(sql.c_str()).Storage());
        for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
          int32_t n = cursorFieldCount(rs, 0);
          for (int32_t c = 1; c <= n; ++c) {
            RuntimeObject* f = cursorGetFieldByIndex(rs, c);
            std::string v = Std(string::Adopt(cursorFieldStringValueGetter(f, 0)));
            RuntimeUnlockObject(f);
            *dump += (c == 1 ? "\n" : "|") +
                     (v.size() > 40 ? v.substr(0, 12) + "~" + std::to_string(v.size()) : v);
          }
        }
        RuntimeUnlockObject(rs);
      });
    }
    return ok;
  }

  // The step's calls; false at the first that reports an error. *done:
  // the statements that reported success before it.
  bool RunStep(const Step& step, size_t* done = nullptr) {
    while (PurgeMemory()) {
    }
    if (done) *done = 0;
    if (step.reopen) {
      bool closed = Close();  // a close that fails leaves the object closed
      return Open(false) && closed;
    }
    for (const std::string& sql : step.statements) {
      if (!Execute(sql)) return false;
      if (done) ++*done;
    }
    return true;
  }

  void Problem(const std::string& what) {
    if (problems.size() < 20) problems.push_back(what);
  }
  std::string Error() {
    return std::to_string(databaseErrorCodeGetter(db_, 0)) + " " +
           Std(string::Adopt(databaseErrorStringGetter(db_, 0)));
  }
  RuntimeObject* db() { return db_; }

 private:
  static std::string Short(const std::string& s) {
    return s.size() > 60 ? s.substr(0, 60) + "..." : s;
  }
  std::string path_;
  bool persistent_;
  RuntimeObject* db_ = nullptr;
  bool connected_ = false;
};

struct Outcome {
  bool faultCame = false;
  std::vector<std::string> problems;
};

void RemoveFiles(const std::string& path) {
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
}

// The run without faults: the dump after each step (and before the first).
bool Reference(const std::string& path, const std::vector<Step>& steps,
               std::vector<std::string>* dumps, uint64_t* operations, uint32_t kinds) {
  RemoveFiles(path);
  qndb::FaultPlan counting;
  counting.kinds = kinds;
  counting.failAt = UINT64_MAX;
  qndb::SetFaultPlan(counting);
  Run run(path, false);
  bool ok = run.Open(true);
  std::string dump;
  ok = ok && run.Dump(&dump);
  dumps->push_back(dump);
  for (const Step& step : steps) {
    ok = ok && run.RunStep(step) && run.Dump(&dump);
    dumps->push_back(dump);
  }
  ok = ok && run.Close();
  *operations = qndb::FaultOperations();
  qndb::ClearFaultPlan();
  for (const std::string& p : run.problems) fprintf(stderr, "reference: %s\n", p.c_str());
  if (!ok) fprintf(stderr, "reference run failed: %s\n", run.Error().c_str());
  return ok && run.problems.empty();
}

// What the file holds after the steps before the step's index and the
// first statements of that step, closed (which commits them) and opened
// again: run without faults on a file of its own, kept in *known by step
// and count. Empty, with the problem noted, when that run fails.
std::string ClosedAfter(const std::string& path, const std::vector<Step>& steps, size_t step,
                        size_t statements, std::map<std::pair<size_t, size_t>, std::string>* known,
                        std::vector<std::string>* problems) {
  auto found = known->find({step, statements});
  if (found != known->end()) return found->second;
  std::string model = path + ".closed";
  RemoveFiles(model);
  qndb::SetFaultPlan(qndb::FaultPlan());  // none, and nothing counted yet
  Run run(model, false);
  bool ok = run.Open(true);
  for (size_t i = 0; ok && i < step; ++i) ok = run.RunStep(steps[i]);
  for (size_t i = 0; ok && i < statements; ++i) ok = run.Execute(steps[step].statements[i]);
  ok = ok && run.Close() && run.Open(false);
  std::string dump;
  ok = ok && run.Dump(&dump) && run.Close();
  if (!ok || !run.problems.empty()) {
    problems->push_back("the run without faults that closes in step " +
                        std::to_string(step + 1) + " failed: " + run.Error());
    dump.clear();
  } else {
    (*known)[{step, statements}] = dump;
  }
  run.Release();
  RemoveFiles(model);
  return dump;
}

// After the run: the file opened without faults holds the expected dump;
// of a creation that failed, no file is left.
void CheckReopened(const std::string& path, const std::string& expected, bool created,
                   Run* within) {
  qndb::ClearFaultPlan();
  if (!created) {
    if (access(path.c_str(), F_OK) == 0) within->Problem("a creation that failed left its file");
    return;
  }
  Run again(path, false);
  if (!again.Open(false)) {
    within->Problem("the file does not open again: " + again.Error());
    return;
  }
  std::string dump;
  if (!again.Dump(&dump)) within->Problem("the file opened again cannot be read: " + again.Error());
  else if (dump != expected)
    within->Problem("the file opened again holds other rows than the last commit");
  again.Close();
  for (const std::string& p : again.problems) within->Problem("opened again: " + p);
}

Outcome OneRun(const std::string& path, const std::vector<Step>& steps,
               const std::vector<std::string>& dumps, uint32_t kinds, uint64_t n,
               bool persistent, std::map<std::pair<size_t, size_t>, std::string>* closedAfter) {
  RemoveFiles(path);
  qndb::FaultPlan plan;
  plan.kinds = kinds;
  plan.failAt = n;
  plan.persistent = persistent;
  qndb::SetFaultPlan(plan);
  Run run(path, persistent);
  Outcome outcome;
  // The state a failure must leave in the file: that of the last step whose
  // work reached it (index into dumps).
  size_t committed = 0;
  // Persistent: the statements of the step that stopped the run that
  // reported success, which the open transaction holds.
  size_t pending = 0;
  bool open = false;
  for (int attempt = 0; attempt < 3 && !open; ++attempt) open = run.Open(true);
  if (!open && !persistent) run.Problem("CreateDatabaseFile failed after the fault");
  bool stopped = !open;
  size_t i = 0;
  while (!stopped && i < steps.size()) {
    const Step& step = steps[i];
    bool done = false;
    for (int attempt = 0; attempt < 3 && !done && !stopped; ++attempt) {
      size_t succeeded = 0;
      if (!run.RunStep(step, &succeeded)) {
        // Once: rolled back and made again. Persistent: the end.
        if (persistent) {
          stopped = true;
          // A COMMIT that fails rolls the transaction back (its error says
          // so) and a ROLLBACK ends it whatever it reports: the close then
          // finds nothing open to commit.
          bool ended = succeeded < step.statements.size() &&
                       (step.statements[succeeded] == "COMMIT" ||
                        step.statements[succeeded] == "ROLLBACK");
          pending = ended ? 0 : succeeded;
        }
        else if (!step.reopen) run.Execute("ROLLBACK");
        continue;
      }
      committed = i + 1;
      done = true;
      // What the step did, read back (again, after a read that failed).
      std::string dump;
      bool read = false;
      for (int r = 0; r < 3 && !read && !(persistent && r); ++r) read = run.Dump(&dump);
      if (read && dump != dumps[i + 1])
        run.Problem("after step " + std::to_string(i + 1) +
                    " the tables read are not what was done");
      if (!read && persistent) stopped = true;
      else if (!read)
        run.Problem("the tables cannot be read again after step " + std::to_string(i + 1));
    }
    if (!done && !stopped) {
      run.Problem("step " + std::to_string(i + 1) + " failed again after the fault");
      stopped = true;
    }
    ++i;
  }
  outcome.faultCame = qndb::FaultsInjected() > 0;
  bool closed = run.Close();
  run.Release();
  // Once: the workload went on to its end, as the run without faults did.
  // Persistent: what the last step that reached the file left, with what
  // a close that succeeded committed of the step that stopped the run.
  std::string expected = persistent ? dumps[committed] : dumps.back();
  if (persistent && closed && pending) {
    std::vector<std::string> problems;
    expected = ClosedAfter(path, steps, committed, pending, closedAfter, &problems);
    for (const std::string& p : problems) run.Problem(p);
  }
  CheckReopened(path, expected, open, &run);
  outcome.problems = run.problems;
  return outcome;
}

uint32_t KindsOf(const std::string& name) {
  if (name == "open") return qndb::kFaultOpen;
  if (name == "read") return qndb::kFaultRead;
  if (name == "write") return qndb::kFaultWrite;
  if (name == "sync") return qndb::kFaultSync;
  if (name == "all") return qndb::kFaultAll;
  return 0;
}

std::vector<std::string> Words(const std::string& list) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at <= list.size()) {
    size_t comma = list.find(',', at);
    if (comma == std::string::npos) comma = list.size();
    if (comma > at) words.push_back(list.substr(at, comma - at));
    at = comma + 1;
  }
  return words;
}

// The values of N to try: every one up to the workload's count (and one
// past it, where the run must meet no fault), or runs of them spread
// over it, the first five always among them.
std::vector<uint64_t> Choose(uint64_t operations, int runs) {
  std::vector<uint64_t> ns;
  if (runs <= 0 || (uint64_t)runs >= operations + 1) {
    for (uint64_t n = 1; n <= operations + 1; ++n) ns.push_back(n);
    return ns;
  }
  for (uint64_t n = 1; n <= 5 && n <= operations; ++n) ns.push_back(n);
  int rest = runs - (int)ns.size();
  for (int k = 1; k <= rest; ++k) {
    uint64_t n = 5 + (operations - 5 + 1) * (uint64_t)k / (uint64_t)rest;
    if (n > ns.back()) ns.push_back(n);
  }
  return ns;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kindsList = "open,read,write,sync,all", modesList = "once,persistent";
  std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  int runs = 0;
  uint64_t only = 0;  // one N alone (with QN_DB_FAULT_TRACE set, every call shown)
  for (int i = 1; i < argc; i += 2) {
    // An option without its value is none.
    std::string option = i + 1 < argc ? argv[i] : "";
    if (option == "--kinds") kindsList = argv[i + 1];
    else if (option == "--modes") modesList = argv[i + 1];
    else if (option == "--runs") runs = atoi(argv[i + 1]);
    else if (option == "--folder") base = argv[i + 1];
    else if (option == "--only") only = strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--cold") gCold = atoi(argv[i + 1]) != 0;
    else {
      fprintf(stderr, "usage: db_fault_worker [--kinds K,...] [--modes once,persistent] "
                      "[--runs M | --only N] [--folder F] [--cold 1]\n");
      return 2;
    }
  }
  RegisterBuiltinsLayer();
  dbtest::TempFolder folder(base.c_str());
  std::string path = folder.File("faults.db");
  std::vector<Step> steps = Workload();
  int failures = 0;
  for (const std::string& kindName : Words(kindsList)) {
    uint32_t kinds = KindsOf(kindName);
    if (!kinds) {
      fprintf(stderr, "no such kind: %s\n", kindName.c_str());
      return 2;
    }
    std::vector<std::string> dumps;
    uint64_t operations = 0;
    if (!Reference(path, steps, &dumps, &operations, kinds)) return 1;
    for (const std::string& mode : Words(modesList)) {
      bool persistent = mode == "persistent";
      int tried = 0, faulted = 0, bad = 0;
      std::map<std::pair<size_t, size_t>, std::string> closedAfter;
      bool completed = false;
      for (uint64_t n : only ? std::vector<uint64_t>{only} : Choose(operations, runs)) {
        Outcome o = OneRun(path, steps, dumps, kinds, n, persistent, &closedAfter);
        tried++;
        faulted += o.faultCame;
        completed |= !o.faultCame;
        if (!o.problems.empty()) {
          bad++;
          for (const std::string& p : o.problems)
            fprintf(stderr, "%s %s N=%llu: %s\n", kindName.c_str(), mode.c_str(),
                    (unsigned long long)n, p.c_str());
        }
      }
      printf("%-5s %-10s %llu operations: %d runs, %d met their fault, %d with a failed check%s\n",
             kindName.c_str(), mode.c_str(), (unsigned long long)operations, tried, faulted, bad,
             completed ? ", the last completed without one" : "");
      fflush(stdout);
      failures += bad;
    }
  }
  RemoveFiles(path);
  return failures ? 1 : 0;
}
