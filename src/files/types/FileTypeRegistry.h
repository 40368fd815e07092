// The document types an application declares at start-up (a name, a
// creator and a type code as text, and ";"-separated file name extensions),
// kept in registration order in the support library's list: which type a
// file belongs to, and the type lists of file dialogs as registered types
// or four-character codes.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "support/streams/FileTypeList.h"
#include "support/strings/String.h"

extern "C" {
// Appends a type (the strings are copied; the caller keeps its own).
void RuntimeRegisterFileType(stringStorage* name, stringStorage* macCreator,
                             stringStorage* macType, stringStorage* extensions);
// Removes the first type of that name (compared without case), if any.
void RuntimeDeregisterFileType(stringStorage* name);
}

// The name of the type whose extensions end the path (compared without
// case); the first registered wins. Empty (ASCII) when none matches.
string FileTypeNameForPath(const string& path);

// The four bytes of a code text: its first four, padded with blanks; "????"
// for an empty text.
std::string FourCharCodeText(const string& codeText);
// The entry's creator and type codes as big-endian values ('TEXT' is
// 0x54455854).
void FileTypeCodes(const FileTypeEntry& entry, uint32_t* creator, uint32_t* type);

// For each name of the ";"-separated list, the first type of that name;
// names no type has are left out. out is emptied first.
void FileTypesFromList(const string& typeList, std::vector<FileTypeEntry>* out);
// The type codes a dialog's list asks for, four bytes each and each once;
// acceptAll when the list (or a type in it) says "????".
void FileTypeCodesFromList(const string& typeList, string* codes, bool* acceptAll);
// Every type's extensions, each followed by ";", in registration order;
// count receives the number of types.
string FileTypeExtensionsJoined(int32_t* count);

// The first extension of an extension list (the first ";" field, then its
// first "," field, blanks trimmed).
string FileTypeFirstExtension(const string& extensions);
// The text without carriage returns and line feeds.
string FileTypeRemoveLineBreaks(const string& text);
// The file name with the type's first extension added (a "." in front when
// the extension has none), unless it already ends with one of the type's
// extensions.
string FileTypeAddExtension(const string& fileName, const FileTypeEntry& type);

// The fields of a ";"-separated list: the text up to each ";" (empty fields
// included), none after a final ";".
std::vector<string> FileTypeListFields(const string& list, char separator = ';');
