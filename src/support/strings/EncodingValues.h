/* Text encoding values, as string records carry them in mEncoding: an
 * unsigned 32-bit number whose low 16 bits are the base (the character set);
 * only UTF-8 carries a format (2, from bit 26 up). C-compatible: compiled
 * code writes these into its constant string records. */
#ifndef QN_SUPPORT_ENCODINGVALUES_H
#define QN_SUPPORT_ENCODINGVALUES_H

#define QN_ENCODING_MAC_ROMAN 0x0u
#define QN_ENCODING_UTF16 0x100u /* the machine's byte order (little-endian) */
#define QN_ENCODING_ASCII 0x600u /* 7-bit ASCII; the tag of the runtime's own literals */
#define QN_ENCODING_UTF8 0x8000100u
#define QN_ENCODING_UNKNOWN 0xFFFFu

/* Further values that the runtime names (all their own base). */
#define QN_ENCODING_MAC_JAPANESE 1u
#define QN_ENCODING_MAC_CYRILLIC 7u
#define QN_ENCODING_MAC_UKRAINIAN 29u
#define QN_ENCODING_ISO_LATIN1 513u /* the system encoding */
#define QN_ENCODING_ISO_LATIN2 514u
#define QN_ENCODING_ISO_LATIN9 527u /* ISO 8859-15 */
#define QN_ENCODING_WINDOWS_LATIN1 1280u
#define QN_ENCODING_EBCDIC_US 3073u
#define QN_ENCODING_EBCDIC_CP037 3074u

#endif
