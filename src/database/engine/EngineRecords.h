/* The interface between the dialect's database classes and the engines
 * behind them: the built-in engine, the SQL front end's result cursors and
 * engines that plug-ins register all fill the same two callback tables, and
 * hand the class layer the records below. Plug-ins are built separately, so
 * every layout is fixed: i386, 32-bit words and pointers, little-endian,
 * plain C calling convention; every callback takes the engine's handle
 * first. A null slot means the engine does not offer the operation.
 * Strings cross as pointers to string records (support/StringRecord.h): a
 * string a callback returns belongs to the caller; strings passed in stay
 * the class layer's. C-compatible: the test plug-in includes it.
 *
 *   DatabaseCallbackTable (72 bytes; DEZEvaEngineDefinition is its other
 *   name): +0 version (4), +4 flag byte (PluginRegisterDBEngine writes 0),
 *     +8 Close, +12 TableSchema, +16 FieldSchema, +20 DirectSelect,
 *     +24 DirectExecute, +28 CreateTable, +32 AddRecord,
 *     +36 OpenTableCursor, +40 UpdateFields, +44 AddColumn,
 *     +48 IndexSchema, +52 GetErrorCode, +56 GetErrorMessage, +60 Commit,
 *     +64 Rollback, +68 GetProperty
 *   CursorCallbackTable (72): +0 version (4), +4 flag word
 *     (PluginRegisterDBCursor writes 0), +8 Close, +12 ColumnCount,
 *     +16 ColumnName, +20 RowCount, +24 ColumnValue, +28 ReleaseValue,
 *     +32 MoveNext, +36 DeleteRecord, +40 reserved (never called),
 *     +44 ColumnUpdateInfo, +48 UpdateRow, +52 Edit, +56 MovePrevious,
 *     +60 MoveFirst, +64 MoveLast, +68 ColumnType
 *   Database object (DEZEvaDatabaseStruct, 72): the object header, then
 *     +24 engine handle (0: none), +28 engine table, +32 engine name,
 *     +36 connection data, +40 its length, +44 error code,
 *     +48 error message, +52 DatabaseName, +56 Host, +60 Password,
 *     +64 UserName, +68 connected byte, +69 engine-open byte (the class
 *     layer's: the engine's Close is still owed)
 *   Cursor object (DEZEvaCursorStruct, 52; DatabaseCursor and RecordSet):
 *     the object header, then +24 engine cursor handle (0: closed),
 *     +28 row counter, +32 owning database (locked, or null),
 *     +36 cursor table, +40 EOF, +41 BOF, +42 editing, +44 pending edits,
 *     +48 statement text
 *   PendingEdit (12): +0 next, +4 column (0-based), +8 value (null: NULL)
 *   ColumnNode (16): +0 next, +4 name, +8 value (null: NULL), +12 type code
 *   UpdateItem (24): +0 next, +4 table "!" column text, +8 its length,
 *     +12 condition text, +16 its length, +20 value (null: NULL)
 *   ColumnNameNode (8): +0 next, +4 column name ("*": every column)
 *   ColumnDefinition (16): +0 next, +4 name, +8 type code,
 *     +12 allows NULL byte */
#ifndef QN_DATABASE_ENGINE_ENGINERECORDS_H
#define QN_DATABASE_ENGINE_ENGINERECORDS_H

#include <stdint.h>

#include "objects/core/ObjectRecords.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

/* The version every table of this system carries. */
#define QN_DB_TABLE_VERSION 4

/* Value type codes: what ColumnValue hands out, what CreateTable and the
 * columns of a DatabaseRecord name. Multi-byte dates and times are
 * big-endian 16-bit values; numbers are in the machine's byte order. */
enum {
  kDbTypeNull = 0,          /* no value */
  kDbTypeSmallInt = 2,      /* signed 16-bit */
  kDbTypeInteger = 3,       /* signed 32-bit */
  kDbTypeBytes = 4,         /* bytes, read as text */
  kDbTypeText = 5,          /* char, character, varchar */
  kDbTypeFloat = 6,         /* 32-bit IEEE */
  kDbTypeDouble = 7,        /* 64-bit IEEE */
  kDbTypeDate = 8,          /* year, month, day */
  kDbTypeTime = 9,          /* hour, minute, second */
  kDbTypeTimeStamp = 10,    /* year, month, day, hour, minute, second */
  kDbTypeBoolean = 12,      /* one byte, nonzero = true */
  kDbTypeBlob = 14,         /* a DatabaseRecord's BlobColumn */
  kDbTypeLongVarChar = 15,
  kDbTypeLongVarBinary = 16,
  kDbTypeStringRecord = 18  /* the data is a stringStorage* */
};

typedef struct DatabaseCallbackTable DatabaseCallbackTable;
typedef struct DatabaseCallbackTable DEZEvaEngineDefinition;
typedef struct CursorCallbackTable CursorCallbackTable;
typedef struct DEZEvaDatabaseStruct DEZEvaDatabaseStruct;
typedef struct DEZEvaCursorStruct DEZEvaCursorStruct;
typedef struct PendingEdit PendingEdit;
typedef struct ColumnNode ColumnNode;
typedef struct UpdateItem UpdateItem;
typedef struct ColumnNameNode ColumnNameNode;
typedef struct ColumnDefinition ColumnDefinition;

struct PendingEdit {
  PendingEdit* next;
  int32_t column;
  stringStorage* value;
};

struct ColumnNode {
  ColumnNode* next;
  stringStorage* name;
  stringStorage* value;
  int32_t type;
};

struct UpdateItem {
  UpdateItem* next;
  char* tableColumn; /* zero-terminated copy */
  int32_t tableColumnLength;
  char* condition; /* zero-terminated copy */
  int32_t conditionLength;
  stringStorage* value;
};

struct ColumnNameNode {
  ColumnNameNode* next;
  stringStorage* name;
};

struct ColumnDefinition {
  ColumnDefinition* next;
  stringStorage* name;
  int32_t type;
  uint8_t allowsNull;
};

struct DatabaseCallbackTable {
  int32_t version;
  uint8_t flag;
  uint8_t pad[3];
  void (*Close)(void* handle);
  RuntimeObject* (*TableSchema)(void* handle);
  RuntimeObject* (*FieldSchema)(void* handle, stringStorage* table);
  RuntimeObject* (*DirectSelect)(void* handle, stringStorage* statement);
  void (*DirectExecute)(void* handle, stringStorage* statement);
  void (*CreateTable)(void* handle, stringStorage* table, ColumnDefinition* columns,
                      const uint8_t* keyPositions, int32_t keyCount);
  void (*AddRecord)(void* handle, stringStorage* table, ColumnNode* columns);
  RuntimeObject* (*OpenTableCursor)(void* handle, stringStorage* table, ColumnNameNode* columns,
                                    void* condition);
  void (*UpdateFields)(void* handle, UpdateItem* items);
  void (*AddColumn)(void* handle, stringStorage* table, ColumnDefinition* column,
                    int32_t allowsNull);
  RuntimeObject* (*IndexSchema)(void* handle, stringStorage* table);
  int32_t (*GetErrorCode)(void* handle);
  stringStorage* (*GetErrorMessage)(void* handle);
  void (*Commit)(void* handle);
  void (*Rollback)(void* handle);
  stringStorage* (*GetProperty)(void* handle, stringStorage* name);
};

struct CursorCallbackTable {
  int32_t version;
  int32_t flag;
  void (*Close)(void* cursor);
  int32_t (*ColumnCount)(void* cursor);
  stringStorage* (*ColumnName)(void* cursor, int32_t column);
  int32_t (*RowCount)(void* cursor);
  void (*ColumnValue)(void* cursor, int32_t column, void** data, uint8_t* type,
                      int32_t* length);
  void (*ReleaseValue)(void* cursor);
  uint8_t (*MoveNext)(void* cursor);
  void (*DeleteRecord)(void* cursor);
  void* reserved;
  uint8_t (*ColumnUpdateInfo)(void* cursor, int32_t column, char** tableColumn,
                              int32_t* tableColumnLength, char** condition,
                              int32_t* conditionLength);
  void (*UpdateRow)(void* cursor, PendingEdit* edits);
  void (*Edit)(void* cursor);
  void (*MovePrevious)(void* cursor);
  void (*MoveFirst)(void* cursor);
  void (*MoveLast)(void* cursor);
  int32_t (*ColumnType)(void* cursor, int32_t column);
};

struct DEZEvaDatabaseStruct {
  RuntimeObject header;
  void* engineHandle;
  DatabaseCallbackTable* engine;
  stringStorage* engineName;
  uint8_t* connectionData;
  int32_t connectionLength;
  int32_t errorCode;
  stringStorage* errorMessage;
  stringStorage* databaseName;
  stringStorage* host;
  stringStorage* password;
  stringStorage* userName;
  uint8_t connected;
  uint8_t engineOpen;
  uint8_t reserved[2];
};

struct DEZEvaCursorStruct {
  RuntimeObject header;
  void* engineCursor;
  int32_t rowCounter;
  DEZEvaDatabaseStruct* database;
  CursorCallbackTable* table;
  uint8_t eof;
  uint8_t bof;
  uint8_t editing;
  uint8_t pad;
  PendingEdit* edits;
  stringStorage* statement;
};

QN_ASSERT_SIZE(PendingEdit, 12);
QN_ASSERT_OFFSET(PendingEdit, column, 4);
QN_ASSERT_OFFSET(PendingEdit, value, 8);
QN_ASSERT_SIZE(ColumnNode, 16);
QN_ASSERT_OFFSET(ColumnNode, name, 4);
QN_ASSERT_OFFSET(ColumnNode, value, 8);
QN_ASSERT_OFFSET(ColumnNode, type, 12);
QN_ASSERT_SIZE(UpdateItem, 24);
QN_ASSERT_OFFSET(UpdateItem, tableColumn, 4);
QN_ASSERT_OFFSET(UpdateItem, tableColumnLength, 8);
QN_ASSERT_OFFSET(UpdateItem, condition, 12);
QN_ASSERT_OFFSET(UpdateItem, conditionLength, 16);
QN_ASSERT_OFFSET(UpdateItem, value, 20);
QN_ASSERT_SIZE(ColumnNameNode, 8);
QN_ASSERT_OFFSET(ColumnNameNode, name, 4);
QN_ASSERT_SIZE(ColumnDefinition, 16);
QN_ASSERT_OFFSET(ColumnDefinition, name, 4);
QN_ASSERT_OFFSET(ColumnDefinition, type, 8);
QN_ASSERT_OFFSET(ColumnDefinition, allowsNull, 12);

QN_ASSERT_SIZE(DatabaseCallbackTable, 72);
QN_ASSERT_OFFSET(DatabaseCallbackTable, version, 0);
QN_ASSERT_OFFSET(DatabaseCallbackTable, flag, 4);
QN_ASSERT_OFFSET(DatabaseCallbackTable, Close, 8);
QN_ASSERT_OFFSET(DatabaseCallbackTable, TableSchema, 12);
QN_ASSERT_OFFSET(DatabaseCallbackTable, FieldSchema, 16);
QN_ASSERT_OFFSET(DatabaseCallbackTable, DirectSelect, 20);
QN_ASSERT_OFFSET(DatabaseCallbackTable, DirectExecute, 24);
QN_ASSERT_OFFSET(DatabaseCallbackTable, CreateTable, 28);
QN_ASSERT_OFFSET(DatabaseCallbackTable, AddRecord, 32);
QN_ASSERT_OFFSET(DatabaseCallbackTable, OpenTableCursor, 36);
QN_ASSERT_OFFSET(DatabaseCallbackTable, UpdateFields, 40);
QN_ASSERT_OFFSET(DatabaseCallbackTable, AddColumn, 44);
QN_ASSERT_OFFSET(DatabaseCallbackTable, IndexSchema, 48);
QN_ASSERT_OFFSET(DatabaseCallbackTable, GetErrorCode, 52);
QN_ASSERT_OFFSET(DatabaseCallbackTable, GetErrorMessage, 56);
QN_ASSERT_OFFSET(DatabaseCallbackTable, Commit, 60);
QN_ASSERT_OFFSET(DatabaseCallbackTable, Rollback, 64);
QN_ASSERT_OFFSET(DatabaseCallbackTable, GetProperty, 68);

QN_ASSERT_SIZE(CursorCallbackTable, 72);
QN_ASSERT_OFFSET(CursorCallbackTable, version, 0);
QN_ASSERT_OFFSET(CursorCallbackTable, flag, 4);
QN_ASSERT_OFFSET(CursorCallbackTable, Close, 8);
QN_ASSERT_OFFSET(CursorCallbackTable, ColumnCount, 12);
QN_ASSERT_OFFSET(CursorCallbackTable, ColumnName, 16);
QN_ASSERT_OFFSET(CursorCallbackTable, RowCount, 20);
QN_ASSERT_OFFSET(CursorCallbackTable, ColumnValue, 24);
QN_ASSERT_OFFSET(CursorCallbackTable, ReleaseValue, 28);
QN_ASSERT_OFFSET(CursorCallbackTable, MoveNext, 32);
QN_ASSERT_OFFSET(CursorCallbackTable, DeleteRecord, 36);
QN_ASSERT_OFFSET(CursorCallbackTable, reserved, 40);
QN_ASSERT_OFFSET(CursorCallbackTable, ColumnUpdateInfo, 44);
QN_ASSERT_OFFSET(CursorCallbackTable, UpdateRow, 48);
QN_ASSERT_OFFSET(CursorCallbackTable, Edit, 52);
QN_ASSERT_OFFSET(CursorCallbackTable, MovePrevious, 56);
QN_ASSERT_OFFSET(CursorCallbackTable, MoveFirst, 60);
QN_ASSERT_OFFSET(CursorCallbackTable, MoveLast, 64);
QN_ASSERT_OFFSET(CursorCallbackTable, ColumnType, 68);

QN_ASSERT_SIZE(DEZEvaDatabaseStruct, 72);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, engineHandle, 24);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, engine, 28);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, engineName, 32);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, connectionData, 36);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, connectionLength, 40);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, errorCode, 44);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, errorMessage, 48);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, databaseName, 52);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, host, 56);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, password, 60);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, userName, 64);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, connected, 68);
QN_ASSERT_OFFSET(DEZEvaDatabaseStruct, engineOpen, 69);

QN_ASSERT_SIZE(DEZEvaCursorStruct, 52);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, engineCursor, 24);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, rowCounter, 28);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, database, 32);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, table, 36);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, eof, 40);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, bof, 41);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, editing, 42);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, edits, 44);
QN_ASSERT_OFFSET(DEZEvaCursorStruct, statement, 48);

#endif
