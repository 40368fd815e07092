#!/usr/bin/env python3
"""Runs the SQL corpus (sqllogictest records in tests/sql/*.test) against the
built-in engine, through sql_corpus_runner and Database.SQLSelect, and
against sqlite3 (the command-line tool), and compares each query's results:
the engine's with sqlite3's and both with the results the file records.

Records, separated by blank lines ("#" lines are comments):

  statement ok               a statement that returns no rows (CREATE TABLE,
  SQL                        INSERT INTO name [(columns)] VALUES (...), ...,
                             UPDATE, DELETE, ALTER TABLE ... ADD), run
                             through Database.SQLExecute

  statement error CODE TEXT  a statement the engine refuses with that error
  SQL                        code and message; sqlite3 must refuse it too

  query TYPES SORT           a SELECT: TYPES one letter a column (I integer,
  SQL                        R real, shown with 3 decimals, T text), SORT
  ----                       nosort, rowsort or valuesort; the rows follow,
  ROWS                       values separated by blanks, NULL for none

"onlyif dezeva" before a record runs it on the engine only, "skipif dezeva"
on sqlite3 only: the documented differences. LIKE is case-sensitive on both
sides (PRAGMA case_sensitive_like). The files, the statements sent and the
results read back are UTF-8.

  run_corpus.py --runner PATH [--emulator=QEMU] [--sqlite3 PATH] [--complete]
                [--sort-budget N] [--routes ROUTE,...] FILES

--sort-budget N makes the engine's sorts hold N bytes of values in memory,
so that small tables already go through its run files on disk.

--routes runs every file on the engine once for each route (one runner
process a file and route, all fed each record at once): "builtin" (the
default) with every fast path of the front end and of the engine's walk,
"plain" through the engine's callback table as a plug-in engine is
reached, "noplan" through it with no condition handed to the engine, so
that every row is walked and judged by the whole condition
(sql_corpus_runner.cpp says what each leaves out). Each route's rows must
equal sqlite3's and the recorded ones, in their order, as the builtin
route's must.

Without --sort-budget, each query that groups its rows (GROUP BY, or an
aggregate) is run on each route a second time with sorts that hold 16 bytes
of values in memory: the groups are then read from the sorted runs, not
gathered in memory, and the two answers must be the same rows in the same
order, whether sqlite3 runs the query or not.

--complete writes sqlite3's results into the files as the recorded ones.
Exit status 0 when everything matches, 1 otherwise, 77 without sqlite3.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile


# Queries whose rows are grouped: GROUP BY, or an aggregate over them all.
GROUPING = re.compile(r"(?is)\bgroup\s+by\b|\b(count|min|max|sum|avg)\s*\(")
# Sorts that hold so few bytes of values that every grouping goes through
# the sorted runs.
SMALL_SORT_BUDGET = 16


class Record:
    def __init__(self, kind, header, sql, expected, conditions, line):
        self.kind, self.header, self.sql = kind, header, sql
        self.expected, self.conditions, self.line = expected, conditions, line

    def runs_on(self, side):
        for verb, name in self.conditions:
            if verb == "onlyif" and name != side:
                return False
            if verb == "skipif" and name == side:
                return False
        return True


def parse(path):
    records, lines = [], open(path, encoding="utf-8").read().split("\n")
    i, conditions = 0, []
    while i < len(lines):
        line = lines[i].strip()
        if not line or line.startswith("#"):
            i += 1
            continue
        words = line.split()
        if words[0] in ("onlyif", "skipif"):
            conditions.append((words[0], words[1]))
            i += 1
            continue
        start, header = i, line
        i += 1
        sql = []
        while i < len(lines) and lines[i].strip() and lines[i].strip() != "----":
            sql.append(lines[i])
            i += 1
        expected = None
        if i < len(lines) and lines[i].strip() == "----":
            i += 1
            expected = []
            while i < len(lines) and lines[i].strip():
                expected.append(lines[i].split())
                i += 1
        records.append(Record(words[0] + (" " + words[1] if len(words) > 1 else ""), header,
                              " ".join(s.strip() for s in sql), expected, conditions, start + 1))
        conditions = []
    return records, lines


def engine_commands(sql, schemas):
    """The statements the engine runs for one record: an INSERT without its
    column list gets the columns named (the form the engine's INSERT takes),
    its rows still one statement; every other statement is sent as
    written."""
    m = re.match(r"(?is)create\s+table\s+(\w+)\s*\((.*)\)\s*;?$", sql)
    if m:
        words = [part.split()[0] for part in m.group(2).split(",") if part.split()]
        schemas[m.group(1).lower()] = [w for w in words
                                       if re.match(r"\w+$", w) and w.upper() != "PRIMARY"]
        return [sql]
    m = re.match(r"(?is)insert\s+into\s+(\w+)\s*(\(([^)]*)\))?\s*values\s*(.*?);?$", sql)
    if not m:
        return [sql]
    names = ([n.strip() for n in m.group(3).split(",")] if m.group(3)
             else schemas[m.group(1).lower()])
    rows = re.findall(r"\(((?:[^()']|'(?:[^']|'')*')*)\)", m.group(4))
    return [f"INSERT INTO {m.group(1)} ({', '.join(names)}) VALUES " +
            ", ".join(f"({row})" for row in rows)]


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape(text):
    if text == "\\N":
        return None
    return re.sub(r"\\(.)", lambda m: {"t": "\t", "n": "\n"}.get(m.group(1), m.group(1)), text)


class Engine:
    """One runner process. A command is posted, then its answer read, so
    that the runners of several routes work on one record at once."""

    def __init__(self, runner, emulator, path, sort_budget=None, route="builtin"):
        command = ([emulator] if emulator else []) + [runner, path]
        if sort_budget:
            command += ["--sort-budget", str(sort_budget)]
        if route != "builtin":
            command += ["--route", route]
        self.route = route
        self.name = "engine" if route == "builtin" else "engine/" + route
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, encoding="utf-8",
                                        errors="surrogateescape")

    def line(self):
        answer = self.process.stdout.readline()
        if not answer:
            raise RuntimeError(f"the runner of route {self.route} ended")
        return answer.rstrip("\n")

    def post(self, sql):
        """Sends a SELECT as a query, anything else as a statement."""
        verb = "query" if re.match(r"(?is)\s*select\b", sql) else "execute"
        self.process.stdin.write(verb + "\t" + escape(sql) + "\n")
        self.process.stdin.flush()
        return verb

    def answer(self, verb):
        """A query's ("rows", columns, rows, mismatches) or ("error", code,
        message); a statement's ("ok",) or ("error", code, message).
        mismatches: the runner's "mismatch" lines (getters that disagree
        with the conversions of a copy of the value)."""
        first = self.line()
        if first.startswith("error "):
            code, _, message = first[6:].partition(" ")
            return ("error", int(code), unescape(message))
        if verb == "execute":
            return ("ok",) if first == "ok" else ("error", 0, first)
        columns = [unescape(c) for c in first.split("\t")[1:]]
        rows, mismatches = [], []
        while True:
            line = self.line()
            if line == "end":
                return ("rows", columns, rows, mismatches)
            if line.startswith("mismatch "):
                mismatches.append(f"row {len(rows) + 1}: column {line[9:]}")
                continue
            rows.append([unescape(v) for v in line.split("\t")[1:]])

    def run(self, sql):
        return self.answer(self.post(sql))

    def set_budget(self, budget):
        """Sorts from now on hold budget bytes of values in memory (0: the
        engine's own budget, or the one the runner was started with)."""
        self.process.stdin.write(f"budget\t{budget}\n")
        self.process.stdin.flush()
        answer = self.line()
        if answer != "ok":
            raise RuntimeError(f"the runner of route {self.route} answers {answer} to budget")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def sqlite_values(line):
    """The values of a row of sqlite3's quote mode (None: NULL)."""
    values, i = [], 0
    while i <= len(line):
        if line[i:i + 1] == "'":
            j, v = i + 1, ""
            while j < len(line):
                if line[j] == "'" and line[j + 1:j + 2] == "'":
                    v += "'"
                    j += 2
                elif line[j] == "'":
                    break
                else:
                    v += line[j]
                    j += 1
            values.append(v)
            i = j + 2
        else:
            j = line.find(",", i)
            j = len(line) if j < 0 else j
            word = line[i:j]
            values.append(None if word == "NULL" else word)
            i = j + 1
    return values


class Sqlite:
    def __init__(self, program, path):
        self.program, self.path = program, path

    def run(self, sql):
        return subprocess.run([self.program, "-quote", "-cmd", "PRAGMA case_sensitive_like=ON",
                               self.path, sql], capture_output=True, text=True,
                              encoding="utf-8", errors="surrogateescape")

    def query(self, sql):
        r = self.run(sql)
        if r.returncode != 0 or r.stderr.strip():
            return ("error", None, r.stderr.strip())
        rows = [sqlite_values(line) for line in r.stdout.split("\n") if line != ""]
        return ("rows", None, rows)


def normalize(value, letter):
    if value is None:
        return "NULL"
    if letter == "I":
        try:
            return str(int(round(float(value))))
        except ValueError:
            return value
    if letter == "R":
        try:
            return "%.3f" % float(value)
        except ValueError:
            return value
    return value if value != "" else "(empty)"


def arrange(rows, types, sort):
    rows = [[normalize(v, types[i] if i < len(types) else "T") for i, v in enumerate(row)]
            for row in rows]
    if sort == "rowsort":
        rows.sort()
    elif sort == "valuesort":
        rows = [[v] for v in sorted(v for row in rows for v in row)]
    return rows


def run_file(path, args, failures, counts):
    records, lines = parse(path)
    work = tempfile.mkdtemp(prefix="qn_corpus_")
    engines = [Engine(args.runner, args.emulator, os.path.join(work, f"engine_{route}.db"),
                      args.sort_budget, route) for route in args.routes]
    sqlite = Sqlite(args.sqlite3, os.path.join(work, "sqlite.db"))
    schemas, completions = {}, {}
    name = os.path.basename(path)

    def fail(record, text):
        failures.append(f"{name}:{record.line}: {record.sql}\n    {text}")

    def on_engines(sql):
        """Each route's answer, the runners working on it at once."""
        verbs = [engine.post(sql) for engine in engines]
        return [(engine, engine.answer(verb)) for engine, verb in zip(engines, verbs)]

    def grouped_by_runs(record, answers):
        """A grouping query again, its groups read from sorted runs: each
        route's answer must be the one it gave with its groups gathered in
        memory."""
        for engine in engines:
            engine.set_budget(SMALL_SORT_BUDGET)
        try:
            again = on_engines(record.sql)
        finally:
            for engine in engines:
                engine.set_budget(0)
        for (engine, first), (_, second) in zip(answers, again):
            if first[:3] != second[:3]:
                fail(record, f"{engine.name}: grouped from sorted runs {second[:3]}\n"
                             f"    grouped in memory {first[:3]}")

    try:
        for record in records:
            on_engine, on_sqlite = record.runs_on("dezeva"), record.runs_on("sqlite")
            if record.kind == "statement ok":
                if on_sqlite:
                    r = sqlite.run(record.sql)
                    if r.returncode != 0 or r.stderr.strip():
                        fail(record, "sqlite3: " + r.stderr.strip())
                if on_engine:
                    for statement in engine_commands(record.sql, schemas):
                        for engine, answer in on_engines(statement):
                            if answer[0] != "ok":
                                fail(record, f"{engine.name}: {answer}")
                continue
            counts["queries"] += 1
            if record.kind == "statement error":
                want = record.header.split(None, 3)[2:]
                if on_engine:
                    for engine, got in on_engines(record.sql):
                        if got[0] != "error" or \
                                [str(got[1]), got[2]] != [want[0], " ".join(want[1:])]:
                            fail(record, f"{engine.name}: {got[:3]} instead of error "
                                         f"{' '.join(want)}")
                if on_sqlite and sqlite.query(record.sql)[0] != "error":
                    fail(record, "sqlite3 accepts it")
                continue
            _, types, sort = (record.header.split() + ["nosort"])[:3]
            results = {}
            if on_engine:
                answers = on_engines(record.sql)
                if not args.sort_budget and GROUPING.search(record.sql):
                    grouped_by_runs(record, answers)
                for engine, got in answers:
                    if got[0] == "error":
                        fail(record, f"{engine.name}: error {got[1]} {got[2]}")
                        continue
                    if len(got[1]) != len(types):
                        fail(record, f"{engine.name}: {len(got[1])} columns for {types}")
                    for mismatch in got[3]:
                        fail(record, f"{engine.name}: the getters disagree with a copy's "
                                     f"conversions at {mismatch}")
                    results[engine.name] = arrange(got[2], types, sort)
                if len(results) < len(answers):
                    continue
            if on_sqlite:
                got = sqlite.query(record.sql)
                if got[0] == "error":
                    fail(record, "sqlite3: " + got[2])
                    continue
                results["sqlite3"] = arrange(got[2], types, sort)
            for side, rows in results.items():
                if side != "sqlite3" and "sqlite3" in results and rows != results["sqlite3"]:
                    fail(record, f"{side} {rows}\n    sqlite3 {results['sqlite3']}")
            reference = results["sqlite3"] if "sqlite3" in results else \
                next(iter(results.values()))
            if args.complete:
                completions[record.line] = reference
            elif record.expected is None:
                fail(record, "no recorded results")
            else:
                for side, rows in results.items():
                    if rows != record.expected:
                        fail(record, f"{side} {rows}\n    recorded {record.expected}")
    finally:
        for engine in engines:
            engine.close()
        shutil.rmtree(work, ignore_errors=True)
    if args.complete:
        write_completed(path, lines, records, completions)


def write_completed(path, lines, records, completions):
    out, i = [], 0
    by_line = {r.line: r for r in records}
    while i < len(lines):
        out.append(lines[i])
        record = by_line.get(i + 1)
        i += 1
        if record is None or record.line not in completions:
            continue
        while i < len(lines) and lines[i].strip() and lines[i].strip() != "----":
            out.append(lines[i])
            i += 1
        if i < len(lines) and lines[i].strip() == "----":
            i += 1
            while i < len(lines) and lines[i].strip():
                i += 1
        out.append("----")
        out.extend(" ".join(row) for row in completions[record.line])
    open(path, "w", encoding="utf-8").write("\n".join(out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--sqlite3", default="sqlite3")
    parser.add_argument("--complete", action="store_true")
    parser.add_argument("--sort-budget", type=int, default=0,
                        help="bytes of values the engine's sorts hold in memory before they "
                             "spill to run files on disk (its own budget when 0)")
    parser.add_argument("--routes", default="builtin",
                        help="the engine's routes, separated by commas: builtin, plain, noplan")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    args.routes = [r for r in args.routes.split(",") if r]
    unknown = [r for r in args.routes if r not in ("builtin", "plain", "noplan")]
    if unknown or not args.routes:
        parser.error(f"unknown routes {unknown}" if unknown else "no route")
    if not shutil.which(args.sqlite3):
        print("sqlite3 is not installed (scripts/setup.sh installs it)")
        return 77
    failures, counts = [], {"queries": 0}
    for path in sorted(args.files):
        run_file(path, args, failures, counts)
    for f in failures:
        print(f)
    print(f"{counts['queries']} queries in {len(args.files)} files, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
