// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   DatabaseLayer (its registrations below),
//   DatabaseEntryPoints;
//   engine/      the records and callback tables engines
//                fill (EngineRecords.h, shared with
//                plug-ins), engines by name, the plug-in
//                registrations of engine tables
//   store/       the built-in engine's file: its format
//                (DatabaseFileFormat.h), the block cache,
//                transactions with their rollback journal
//                and savepoints (a failed statement undone),
//                the repair of a file a killed program left,
//                the checks of what is read, keys, block
//                trees and their cursors, the readers of
//                rows and BLOB chains; the temporary record
//                file
//   sql/         the SQL front end: the engine as every
//                statement reaches it (SqlEngine.h: the
//                built-in one through its own functions,
//                others through their callback tables), the
//                tokenizer (a statement read by position),
//                WHERE conditions (parse, resolution, the
//                copies engines get), SELECT (parse,
//                resolution against the engine's columns),
//                the result stages (join and filter over
//                table cursors with the whole condition
//                evaluated on each joined row, the sort, the
//                groups and the table of aggregates) served
//                as one engine cursor, the statements that
//                change rows (UPDATE and DELETE on SELECT's
//                route, each a statement that changes all or
//                nothing); tests/sql holds the corpus
//                compared with sqlite3
//   classes/     Database, DatabaseCursor and RecordSet,
//                DatabaseField and the value conversions,
//                DatabaseRecord, ScrollableCursor, the
//                shutdown list, the plug-in database services
//
// Fast paths. Each is a second copy of a rule that a general path states
// too; each must give what its general path gives, and a test runs the same
// work both ways (or, where marked, against sqlite3). sql.corpus runs the
// corpus on three routes (tests/sql/sql_corpus_runner.cpp): "builtin" with
// every fast path; "plain" through the engine's callback table, as a
// plug-in engine is reached, where the front end's fast paths below do not
// run (no kept rows, restarts, row index or decided comparisons); "noplan"
// the same with no condition handed to the engine, so every row is walked
// and judged by the whole condition alone.
//
//   store/  Tree::Seek from the leaf the last seek kept (SeekInKeptLeaf)
//           <> a seek from the root:
//           TreeTest.SeeksOfAKeptTreeFindWhatSeeksFromTheRootFind.
//           SeekInBlock's search by halves over each block's kept record
//           offsets and key heads <> whole keys compared record by record:
//           TreeTest.SeeksOrderKeysOfEveryLengthAsWholeKeysDo,
//           TreeTest.SeeksSeeChangesToBlocksTheySearchedBefore.
//           StepMatchingRecord's step inside the pinned leaf <>
//           StepMatching and CurrentRecord: TreeKeylessScan.*,
//           TreeTest.AScanMovedByInsertsPassesDeletedRowsOutOfOrderOnce
//           (each scan made both ways).
//           NextLiveKeyEquals ending at an index key above the sought one
//           <> the walk to the next live record:
//           TreeRefillTest.ADuplicateIsFoundWhereverDeletedRowsLie.
//           A tree that finds its place again after records moved or a
//           rollback (SavePosition and Reseat: the key the walk passed,
//           whatever became of its record; CurrentGone, OnLiveRecord) <>
//           an uninterrupted walk of the table as it stands: the
//           generator RecordSetWalkSeeds.* (RecordSets, ranges, joins and
//           ORDER BY held open across inserts, updates, deletes, failed
//           statements and rollbacks, with a bounded cache, on the
//           built-in route and through the callback table, against a
//           model of the tables), RecordSetWalkTest.*,
//           apps.recordset_changes.
//           CurrentLiveRecord, the one pin an update reads its row
//           with <> OnLiveRecord, the test whether the tree stands on a
//           live record: TreeTest.TheLiveRecordReadAgreesWithTheLiveRecordTest,
//           apps.recordset_changes.
//           FindTableTree's remembered directory keys (each checked
//           against the name it finds) <> the walk of the directory:
//           TableLookupTest.RememberedKeysFindTheTablesAWalkFinds.
//   builtin/ The walk bounded by a key prefix (KeyPrefix: an equality or a
//           LIKE start on the first key column; RowHasKeyPrefix reading a
//           whole-number field in place) or a range of the first key
//           column (KeyRange, RangePlace, rangeRest), and CompareEntry's
//           whole numbers <> every row walked and the whole condition
//           judged by the front end (SqlValueSatisfies): sql.corpus noplan
//           (keys, ranges, range_rest, where).
//           A value of the kept row (KeptRow.h: QndbKeptRowValue inline,
//           the cursor's held value) <> the tree's current record
//           (GetColumnOfCurrent): KeptRowTest.KeptValuesAreTheCursorsOwn,
//           ResultFieldsTest.*, JoinFieldsTest.*, sql.corpus plain.
//           A walk of one whole key parked once its row was met
//           (QndbCursorWalkIsOver) <> MoveNext to the end: sql.corpus
//           plain, SqlSelectTest.AJoinOnAKeyMeetsRowsAddedWhileItIsRead.
//           A cursor started again in place (QndbCursorRestart with the
//           condition's texts, QndbCursorRestartWhole with its numbers
//           alone and the key prefix set in place) <> a cursor newly
//           opened: KeptRowTest.CursorsStartedAgainFindWhatANewCursorFinds,
//           sql.corpus plain.
//   sql/    A join's inner table parked and started again with its kept
//           condition refreshed (RebindFor, RestartByNumbers) <> opened
//           anew with the condition bound anew; its row index (RowIndex)
//           <> its rows walked for each outer row; the slots' values read
//           from a kept row (ReadSlot) <> read through the source; the
//           comparisons an engine that filters as the front end judges
//           kept (Decided, the one table's engineDecides_) <> EvaluateRow
//           judging each: sql.corpus plain and noplan.
//           Evaluate's whole numbers (SatisfiesNumber) <> SqlValueSatisfies
//           of the other value's text: sql.corpus noplan, against sqlite3.
//           A result's values read from its tables' kept rows
//           (SqlResultValue.h, KeptRows) <> the source's ValueRef:
//           sql.corpus plain, ResultFieldsTest.*, JoinFieldsTest.*.
//           A sort in memory <> its rows spilled to run files and merged:
//           sql.corpus_spilled, SqlSorted.SpilledRunsGiveTheOrderOfASortInMemory;
//           the sort's first-key prefix <> SqlCompareRows:
//           SqlSorted.RowsTakeTheOrderOfTheValueComparison.
//           SqlSameName's ASCII letters folded <> the runtime's comparison
//           without case: SqlTokenizer.SameNamesAsTheRuntimesComparisonFindsThem.
//   classes/ The field getters' reads of the lent bytes (FieldValueLent.h:
//           IntegerOfBytes, DoubleOfBytes, BooleanOfBytes; ReadFieldText's
//           whole numbers and texts) and TakeFieldValue's inline result
//           value <> EngineValueText, EngineValueDouble, EngineValueBoolean
//           of a copy of what the cursor's ColumnValue hands out: the
//           corpus runner checks every value of every route;
//           FieldValueTest.TextNumbersAndBooleansByTypeCode by type.
//
// The database layer's side of the runtime's registrations: the resource
// manager's DBAS resources open through the engine registry, and the
// data-aware controls bind to DataControls. Called once at
// start-up (src/Startup.cpp).
#pragma once

void RegisterDatabaseLayer();
