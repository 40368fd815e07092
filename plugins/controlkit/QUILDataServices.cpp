// The runtime's services for folder items, sockets, databases and data
// sources.
#include "QUILServices.h"
#include "RuntimeEntry.h"

extern "C" {

// Gives plug-in code typed C functions for runtime services found by name, in the same row form as
// the control services. Sockets, folder items and databases are passed as runtime objects, while a
// database engine's own side travels as an untyped handle and table, so the compiler cannot catch
// a wrong pointer there. The connection dialog is an untyped pointer too: the create call returns
// it, and the calls that add fields, show and delete take it. Runtime names and local names differ
// in places, as with socketDirectConnect for QUILSocketConnect, so renaming a function must leave
// the quoted name alone.
QUIL_SERVICE("QUILpathFromFolderItem", QUILstringStruct*, QUILpathFromFolderItem,
             (QUILobjectStruct * item), (item))
QUIL_SERVICE("FolderItemFromPath", QUILobjectStruct*, QUILFolderItemFromPath, (const char* path),
             (path))

QUIL_SERVICE("PluginMarkSocketUsage", void, QUILMarkSocketUsage, (), ())
QUIL_SERVICE("socketDirectConnect", void, QUILSocketConnect,
             (QUILobjectStruct * socket, QUILstringStruct* address, int32_t port),
             (socket, address, port))
QUIL_SERVICE("socketClose", void, QUILSocketClose, (QUILobjectStruct * socket), (socket))
QUIL_SERVICE("pluginSocketReadAll", QUILstringStruct*, QUILSocketReadAll,
             (QUILobjectStruct * socket), (socket))
QUIL_SERVICE("pluginSocketRead", QUILstringStruct*, QUILSocketRead,
             (QUILobjectStruct * socket, int32_t byteCount), (socket, byteCount))
QUIL_SERVICE("SocketWrite", void, QUILSocketWrite,
             (QUILobjectStruct * socket, QUILstringStruct* data), (socket, data))
QUIL_SERVICE("socketLastErrorCode", int32_t, QUILSocketLastErrorCode, (QUILobjectStruct * socket),
             (socket))
QUIL_SERVICE("pluginSocketLookahead", QUILstringStruct*, QUILSocketLookahead,
             (QUILobjectStruct * socket), (socket))
QUIL_SERVICE("socketLocalAddressGetter", QUILstringStruct*, QUILSocketLocalAddressGetter,
             (QUILobjectStruct * socket, int32_t parameter), (socket, parameter))
QUIL_SERVICE("socketPoll", void, QUILSocketPoll, (QUILobjectStruct * socket), (socket))
QUIL_SERVICE("socketGetEvents", uint32_t, QUILSocketGetEvents, (QUILobjectStruct * socket),
             (socket))
QUIL_SERVICE("pluginSocketListen", void, QUILSocketListen, (QUILobjectStruct * socket), (socket))

QUIL_SERVICE("DEZEvaDatabaseFromDBDatabase", QUILobjectStruct*, DEZEvaDatabaseFromDBDatabase,
             (void* handle, void* table), (handle, table))
QUIL_SERVICE("DEZEvaCursorFromDBCursor", QUILobjectStruct*, DEZEvaCursorFromDBCursor,
             (void* handle, void* table), (handle, table))
QUIL_SERVICE("QUILConstructDBDatabase", int32_t, QUILConstructDBDatabase,
             (QUILobjectStruct * database, void* handle, void* table), (database, handle, table))
QUIL_SERVICE("QUILGetDBFromDEZEvaDatabase", void*, QUILGetDBFromDEZEvaDatabase,
             (QUILobjectStruct * database), (database))
QUIL_SERVICE("QUILGetCursorFromDEZEvaCursor", void*, QUILGetCursorFromDEZEvaCursor,
             (QUILobjectStruct * cursor), (cursor))
QUIL_SERVICE("QUILSetDBIsConnected", void, QUILSetDBIsConnected,
             (QUILobjectStruct * database, uint8_t connected), (database, connected))
QUIL_SERVICE("QUILGetDBHost", QUILstringStruct*, QUILGetDBHost, (QUILobjectStruct * database),
             (database))
QUIL_SERVICE("QUILGetDBDatabaseName", QUILstringStruct*, QUILGetDBDatabaseName,
             (QUILobjectStruct * database), (database))
QUIL_SERVICE("QUILGetDBPassword", QUILstringStruct*, QUILGetDBPassword,
             (QUILobjectStruct * database), (database))
QUIL_SERVICE("QUILGetDBUserName", QUILstringStruct*, QUILGetDBUserName,
             (QUILobjectStruct * database), (database))
QUIL_SERVICE("DEZEVAConnectionDialogCreate", void*, DEZEVAConnectionDialogCreate,
             (QUILstringStruct * title), (title))
QUIL_SERVICE("DEZEVAConnectionDialogAddField", void, DEZEVAConnectionDialogAddField,
             (void* dialog, QUILstringStruct* label, QUILstringStruct* value, int32_t flags),
             (dialog, label, value, flags))
QUIL_SERVICE("DEZEVAConnectionDialogShow", int32_t, DEZEVAConnectionDialogShow, (void* dialog),
             (dialog))
QUIL_SERVICE("DEZEVAConnectionDialogDelete", void, DEZEVAConnectionDialogDelete, (void* dialog),
             (dialog))

QUIL_SERVICE("RegisterDataSourceInterface", void, QUILRegisterDataSourceInterface,
             (const char* name, void* function), (name, function))
QUIL_SERVICE("RegisterDataSource", void, QUILRegisterDataSource,
             (const char* engineName, QUILdataSourceOpen open), (engineName, open))
QUIL_SERVICE("DesignAddDataSource", void, QUILDesignAddDataSource, (), ())

}  // extern "C"
