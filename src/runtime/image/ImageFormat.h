/* The application image: how compiled code is laid out for the runtime to
 * load and link. All numbers are little-endian. C-compatible and
 * dependency-free: the runtime, tools/imagelink, the unit tests and the
 * end-to-end driver (which reads the #define lines of this file) share it.
 *
 * Appended to the executable:
 *   [block sequence][u32 length of the block sequence]["DazOzuRud"]
 * The trailer is the last QN_IMAGE_TRAILER_LENGTH bytes of the file.
 *
 * Block sequence: six blocks in this order, each a u32 size and that many
 * bytes: code, data, import (link records), symbols, resources, options. The
 * last three are optional: absent when their size, taken as signed, is not
 * above 0. Nothing may follow the options block.
 *
 * Loose files (when the executable carries no image): the same blocks in
 * the working directory as "code.dat", "data.dat", "import.dat",
 * "symbols.dat", "rsrc.dat" and "options.dat".
 *
 * Code block: executable; its first byte is the application's entry.
 *
 * Import block: link records, one after another, each an opcode byte:
 *   0 nothing (one byte; unknown opcodes are one-byte records too)
 *   1 entry point: u8 mode (1 relative, 0 absolute), u32 first site, name
 *   2 data address: u32 site; the data base is added to the site's value
 *   3 code address: u32 site; the code base is added to the site's value
 *   4 library function: u32 first site, function name, library name
 *     (always relative)
 *   5 string constant: u32 site holding the data offset of a string record;
 *     the site gets its address, and its buffer pointer, when 0, the
 *     address of the bytes behind the record
 * A name is a length byte, that many bytes and a zero byte. Sites are code
 * offsets; a chain links the sites that take the same target, each site
 * holding the next one's offset (0 ends it). Relative sites get
 * target - (site address + 4).
 *
 * Symbols block: u32 k, k pairs {u32 code offset, u32 name offset}, then the
 * names area of zero-terminated names that the name offsets point into.
 *
 * Resource block: rows of a 14-byte head {u32 type (four-character code,
 * 'WAVE' is 0x57415645), u16 id, 4 reserved bytes, u32 length} and that many
 * bytes of data.
 *
 * Options block: records of a type byte and its contents:
 *   1 icon: u8 width, u8 height, width * height RGBA pixels
 *   2 version: six u32 (major, minor, bug, non-release, stage, region),
 *     then three Pascal strings (short version, long version, package info)
 *
 * Handler blocks inside the code are described in objects/exceptions/HandlerBlock.h. */
#ifndef QN_RUNTIME_IMAGE_IMAGEFORMAT_H
#define QN_RUNTIME_IMAGE_IMAGEFORMAT_H

#define QN_IMAGE_MAGIC "DazOzuRud"
#define QN_IMAGE_MAGIC_LENGTH 9
#define QN_IMAGE_LENGTH_FIELD 4
#define QN_IMAGE_TRAILER_LENGTH 13

/* Block order; blocks from QN_IMAGE_FIRST_OPTIONAL_BLOCK on are optional. */
#define QN_IMAGE_BLOCK_CODE 0
#define QN_IMAGE_BLOCK_DATA 1
#define QN_IMAGE_BLOCK_IMPORT 2
#define QN_IMAGE_BLOCK_SYMBOLS 3
#define QN_IMAGE_BLOCK_RSRC 4
#define QN_IMAGE_BLOCK_OPTIONS 5
#define QN_IMAGE_BLOCK_COUNT 6
#define QN_IMAGE_FIRST_OPTIONAL_BLOCK 3
#define QN_IMAGE_BLOCK_SIZE_FIELD 4
/* The largest block: an optional block whose size, taken as signed, is not
 * above 0 is absent, so no block may be larger (loose files included). */
#define QN_IMAGE_MAX_BLOCK_SIZE 0x7FFFFFFF

/* The loose block files, in block order. */
#define QN_IMAGE_FILE_CODE "code.dat"
#define QN_IMAGE_FILE_DATA "data.dat"
#define QN_IMAGE_FILE_IMPORT "import.dat"
#define QN_IMAGE_FILE_SYMBOLS "symbols.dat"
#define QN_IMAGE_FILE_RSRC "rsrc.dat"
#define QN_IMAGE_FILE_OPTIONS "options.dat"

/* Link-record opcodes and entry-point modes. */
#define QN_LINK_NOTHING 0
#define QN_LINK_ENTRY_POINT 1
#define QN_LINK_DATA_ADDRESS 2
#define QN_LINK_CODE_ADDRESS 3
#define QN_LINK_LIBRARY_FUNCTION 4
#define QN_LINK_STRING_CONSTANT 5
#define QN_LINK_ABSOLUTE 0
#define QN_LINK_RELATIVE 1
/* "LIBRARY$function": how an object file names a library function. */
#define QN_LINK_LIBRARY_SEPARATOR '$'

/* Symbols block. */
#define QN_SYMBOLS_COUNT_LENGTH 4
#define QN_SYMBOL_PAIR_LENGTH 8

/* Resource rows. */
#define QN_RESOURCE_HEAD_LENGTH 14
#define QN_RESOURCE_TYPE_OFFSET 0
#define QN_RESOURCE_ID_OFFSET 4
#define QN_RESOURCE_RESERVED_OFFSET 6
#define QN_RESOURCE_LENGTH_OFFSET 10

/* Option records. */
#define QN_OPTION_ICON 1
#define QN_OPTION_VERSION 2
#define QN_ICON_HEAD_LENGTH 2
#define QN_ICON_BYTES_PER_PIXEL 4
#define QN_ICON_MAX_SIDE 255
#define QN_VERSION_NUMBER_COUNT 6
#define QN_VERSION_NUMBERS_LENGTH 24
#define QN_VERSION_TEXT_COUNT 3

#endif
