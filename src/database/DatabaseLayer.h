// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   DatabaseLayer (its registrations below),
//   DatabaseEntryPoints;
//   store/       the built-in engine's file: its format
//                (DatabaseFileFormat.h), the block cache,
//                transactions with their rollback journal
//                and savepoints (a failed statement undone),
//                the repair of a file a killed program left,
//                the checks of what is read, keys, block
//                trees and their cursors, the readers of
//                rows and BLOB chains; the temporary record
//                file
//   engine/      the records and callback tables engines
//                fill (EngineRecords.h, shared with
//                plug-ins), engines by name, the plug-in
//                registrations of engine tables
//   builtin/     the built-in engine ("dezeva") over the
//                store: the schema in its system tables, row
//                services and rows built from typed values,
//                table cursors and the row each keeps, BLOBs,
//                a statement that changes all or nothing,
//                tables the file lost told from misnamed
//                ones, its entry for database resources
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
//   datacontrol/ DataControl: a SELECT shown a row at a time
//                in the controls bound to it, its pane (the
//                record cursor, four navigation buttons and
//                the caption) and delegate; DatabaseQuery, a
//                SELECT's rows as list data
//
// Shared layouts: the owner headers of what compiled code, plug-ins or
// files share with the runtime (C, every offset asserted, compiled as C by
// tests/headers/OwnerHeaders.c):
//   engine/EngineRecords.h       the database engines' callback tables,
//                                value type codes, and the Database and
//                                cursor records they see
//   store/DatabaseFileFormat.h   the database file of the built-in engine
//
// Hooks between its own sub-folders (QN_HOOK): SetBuiltinEngineOpener
// (engine/EngineRegistry.h), the built-in engine's open function for the
// name "dezeva", which the layer's wiring registers (DatabaseLayer.cpp).
//
// Fast paths. Each is a second copy of a rule that a general path states
// too; each must give what its general path gives, and a test runs the same
// work both ways (or, where marked, against sqlite3) and fails when they
// part. sql.corpus runs the corpus on three routes
// (tests/sql/sql_corpus_runner.cpp): "builtin" with every fast path;
// "plain" through the engine's callback table, as a plug-in engine is
// reached, where the front end's fast paths below do not run (no kept
// rows, restarts, row index or decided comparisons); "noplan" the same
// with no condition handed to the engine, so every row is walked and
// judged by the whole condition alone. On those two routes a join also
// keeps only the rows its tables' copies of the condition keep
// (CopiesKeep), as the engine's filter does on its own route, so that the
// routes agree when a row before a table changes while the walk stands on
// it. The RecordSet walk generator (RecordSetWalkSeeds.*) runs on the same
// three routes against a model of the tables. In brackets: the guard that
// keeps the fast path to what its general path gives, whose removal fails
// the tests named.
//
//   store/  Tree::Seek from the leaf the last seek kept (SeekInKeptLeaf)
//           <> a seek from the root [a live record below the key and one
//           not below it in the leaf]:
//           TreeTest.SeeksOfAKeptTreeFindWhatSeeksFromTheRootFind,
//           SqlSelectTest.AJoinOnAKeyMeetsRowsAddedWhileItIsRead.
//           SeekInBlock's search by halves over each block's kept record
//           offsets and key heads <> whole keys compared record by record
//           [MarkDirty forgets a block's offsets]:
//           TreeTest.SeeksOrderKeysOfEveryLengthAsWholeKeysDo,
//           TreeTest.SeeksSeeChangesToBlocksTheySearchedBefore, TreeFillTest.*.
//           StepMatchingRecord's step inside the pinned leaf <>
//           StepMatching and CurrentRecord [no row moved ahead of the
//           walk]: TreeKeylessScan.*,
//           TreeTest.AScanMovedByInsertsPassesDeletedRowsOutOfOrderOnce
//           (each scan made both ways),
//           TableCursorTest.ARowWhoseKeyChangesIsNotMetAgain.
//           NextLiveKeyEquals ending at an index key above the sought one
//           <> the walk to the next live record [above it, not equal]:
//           TreeRefillTest.*, RecordSetWalkSeeds.*.
//           A tree that finds its place again after records moved or a
//           rollback (SavePosition and Reseat: the key the walk passed,
//           whatever became of its record; CurrentGone, OnLiveRecord) <>
//           an uninterrupted walk of the table as it stands [a live record
//           of another key is not the one passed]: the generator
//           RecordSetWalkSeeds.* (RecordSets, ranges, joins on keys and on
//           values that are no keys, and ORDER BY held open across inserts,
//           updates of keys and of join columns, deletes, failed statements
//           and rollbacks, with a bounded cache, on the three routes),
//           RecordSetWalkTest.*, TreeKeylessScan.*, apps.recordset_changes.
//           CurrentLiveRecord, the one pin an update reads its row with <>
//           OnLiveRecord, the test whether the tree stands on a live
//           record [the record's status]:
//           TreeTest.TheLiveRecordReadAgreesWithTheLiveRecordTest,
//           RecordSetWalkTest.AChangeOfAGoneRowIsRefusedAndTouchesNoOtherRow.
//           FindTableTree's remembered directory keys <> the walk of the
//           directory [forgotten when a table is made or a transaction or
//           statement rolled back, and each checked when used: a live
//           record of the key that names the table; any one of them holds
//           the test]: TableLookupTest.RememberedKeysFindTheTablesAWalkFinds.
//           ReplaceKeepingKey and ReplaceInPlace, a row that keeps its key
//           (every row of a table without key columns, whose key is its
//           record id) overwritten where it stands <> the keys read and
//           compared and the row deleted and inserted [room in the leaf,
//           the full path's checks of the record]:
//           TreeReplaceTest.AnUpdateKeepingItsKeyEndsAsTheFullPathEnds;
//           without key columns, against a model of the rows:
//           TreeKeylessScan.*, KeylessUpdatesLoops.*, apps.keyless_updates.
//           The originals a transaction's journal takes from the cache as it
//           first changes each block (KeepOriginal) <> the blocks read back
//           from the file (GatherOriginals) [the cached image is the file's:
//           not one compacted as it was read; a block already journaled is
//           not taken again]:
//           SqlUpdateBlocksTest.TheJournalHoldsTheOriginalsOfKeptAndReadBlocks,
//           JournalTest.AWriteOutAddsABatchOnlyForBlocksNotJournaledYet,
//           CacheBoundTest.*, SavepointTest.*, RecordSetWalkSeeds.*.
//           A seek's comparison of its key with a record where the record
//           lies (CompareKeyWithRecord: each key column read in place, the
//           comparison fed as it goes) <> the record's key built
//           (RecordKey) and compared (CompareKeys) [every key column read
//           even once the order is known, so that a damaged one fails as
//           RecordKey fails]: Keys.ComparingWithARecordAgreesWithItsBuiltKey;
//           the order of float keys both ways also
//           TreeTest.FloatKeysOfEqualValuesAreOneKey.
//           CRC-32C by the processor's instruction and by tables of
//           sixteen, eight and one byte steps <> the CRC's definition a bit
//           at a time: Crc32c.*, Recovery.*.
//   builtin/ The walk bounded by a key prefix (KeyPrefix: an equality or a
//           LIKE start on the first key column; RowHasKeyPrefix reading a
//           whole-number field in place) or a range of the first key
//           column (KeyRange, RangePlace, rangeRest), and CompareEntry's
//           whole numbers <> every row walked and the whole condition
//           judged by the front end (SqlValueSatisfies) [no prefix where a
//           function applies to the column]: sql.corpus (builtin against
//           noplan and sqlite3: keys, ranges, range_rest, where).
//           The tables' descriptions held in memory (engine->tables: a
//           change of the schema writes the system tables and the
//           description together) <> the system tables read afresh
//           (LoadAllTables) [QndbSchemaChanging marks the statement and the
//           transaction, and QndbSchemaFollowsFile, the one place that
//           reads them again, does so whenever the file goes back over a
//           marked change]:
//           SchemaTest.TheKeptDescriptionsAreWhatAFreshReadOfTheFileGives,
//           SchemaTest.TablesOfATransactionThatDidNotCommitAreGone.
//           A value of the kept row (KeptRow.h: QndbKeptRowValue inline,
//           the cursor's held value) <> the tree's current record
//           (GetColumnOfCurrent) [QndbKeptRowStands]:
//           KeptRowTest.KeptValuesAreTheCursorsOwn, ResultFieldsTest.*,
//           JoinFieldsTest.*, RecordSetWalkSeeds.*, sql.corpus plain.
//           A walk of one whole key parked once its row was met
//           (QndbCursorWalkIsOver) <> MoveNext to the end [a whole key of a
//           table of one key column]: sql.corpus.
//           A cursor started again in place (QndbCursorRestart with the
//           condition's texts, QndbCursorRestartWhole with its numbers
//           alone and the key prefix set in place) <> a cursor newly
//           opened [a copy that cannot take the new values is made anew;
//           numbers alone only for number columns]: RecordSetWalkSeeds.*,
//           KeptRowTest.CursorsStartedAgainFindWhatANewCursorFinds,
//           sql.corpus.
//           A failure reported with a row found only when the tree failed
//           or the file holds an error (StepFailedOnRow) <> StepFailed at
//           every row [those two tests]:
//           CursorFileStateTest.DamageMetOnTheWayToAKeptRowIsReported.
//           The file's error state cleared before a step only when there
//           is one (WatchFileQuickly) <> WatchFile at every step: no test
//           can part them, as an error left over that a step would take
//           for its own is a refusal, which it sets again as it was, or a
//           failure, which stops both; the walk going on past it:
//           CursorFileStateTest.AnErrorAnEarlierCallLeftIsNoFailureOfTheWalk.
//   engine/ LiteralNumber's digits read in place <> ValCore [digits only]:
//           sql.corpus, SqlSelectTest.TextAfterTheClausesIsRefusedWithItsPosition.
//   sql/    A join's inner table parked and started again with its kept
//           condition refreshed (RebindFor, RestartByNumbers) <> opened
//           anew with the condition bound anew [a value gone NULL binds
//           anew]; its row index (RowIndex) <> its rows walked for each
//           outer row [built again once the change mark moved]; the slots'
//           values read from a kept row (ReadSlot) <> read through the
//           source; the comparisons an engine that filters as the front end
//           judges kept (Decided, the one table's engineDecides_) <>
//           EvaluateRow judging each [the change mark the values were
//           filled in with, in both of Decided's paths; EngineDecides]:
//           RecordSetWalkSeeds.* (joins on values that are no keys, whose
//           outer rows' join columns change while the walk stands on them),
//           RecordSetWalkRoutes.ARowAddedAheadOfAJoinOnAColumnOfAKeylessTableIsMet,
//           RecordSetWalkRoutes.AnOuterRowWhoseJoinValueChangesIsNotMetAgain,
//           SqlSelectTest.TheWholeConditionDecidesOnEachJoinedRow,
//           sql.corpus.
//           Evaluate's whole numbers (SatisfiesNumber) <> SqlValueSatisfies
//           of the other value's text [not for a Float, which compares as
//           one]: RecordSetWalkRoutes.AJoinKeepsWhatTheOtherValueAsALiteralKeeps.
//           A result's values read from its tables' kept rows
//           (SqlResultValue.h, KeptRows) <> the source's ValueRef [the
//           reads made again when a table's kept row is another]:
//           SqlSelectTest.ScrollingLandsOnTheRightRows, ResultFieldsTest.*,
//           JoinFieldsTest.*, sql.corpus plain.
//           A sort in memory <> its rows spilled to run files and merged:
//           sql.corpus_spilled, SqlSorted.SpilledRunsGiveTheOrderOfASortInMemory;
//           the sort's first-key prefix <> SqlCompareRows [descending
//           keys]: SqlSorted.RowsTakeTheOrderOfTheValueComparison, sql.corpus.
//           GROUP BY's groups found by hash and put in order
//           (HashGroupSource) <> every row sorted and the groups read as
//           runs [the groups in the sort's order; each group's plain
//           columns from its first row in that order]:
//           SqlGroupStrategies.HashedGroupsAreTheSortedRuns,
//           SqlSelectTest.Aggregates; sql.corpus (hash) and
//           sql.corpus_spilled (runs), both against sqlite3; sql.corpus
//           runs each grouping query a second time from sorted runs and
//           holds the two answers against each other. The hash's identity
//           of a value (SqlValueIdentity) <> the sort's comparison [values
//           equal in other bytes: both zeros, numbers of several types,
//           every NaN]: SqlSorted.ValuesOfOneIdentityAreTheValuesThatCompareEqual,
//           SqlSorted.HashGroupsAndSortedRunsGiveTheSameGroups, zeros.test.
//           SqlSameName's ASCII letters folded <> the runtime's comparison
//           without case [letters A-Z only]:
//           SqlTokenizer.SameNamesAsTheRuntimesComparisonFindsThem.
//   classes/ The field getters' reads of the lent bytes (FieldValueLent.h:
//           IntegerOfBytes, DoubleOfBytes, BooleanOfBytes; ReadFieldText's
//           whole numbers and texts) and TakeFieldValue's inline result
//           value <> EngineValueText, EngineValueDouble, EngineValueBoolean
//           of a copy of what the cursor's ColumnValue hands out: the
//           corpus runner checks every value of every route;
//           FieldValueTest.TextNumbersAndBooleansByTypeCode by type.
//
// Not second copies of a rule: the block cache's replacement hints
// (lastGot, lastWalked, missRun), where a savepoint keeps its images
// (memory or its spill file), the buffers kept for the next row.
//
// The database layer's side of the runtime's registrations: the resource
// manager's DBAS resources open through the engine registry, and the
// data-aware controls bind to DataControls. Called once at
// start-up (src/Startup.cpp).
#pragma once

void RegisterDatabaseLayer();
