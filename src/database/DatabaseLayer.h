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
// The database layer's side of the runtime's registrations: the resource
// manager's DBAS resources open through the engine registry, and the
// data-aware controls bind to DataControls. Called once at
// start-up (src/Startup.cpp).
#pragma once

void RegisterDatabaseLayer();
