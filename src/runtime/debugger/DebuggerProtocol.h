/* The debugger link's fixed texts and numbers, shared by the runtime and
 * the tests that play the development environment (tests/e2e reads the
 * #define lines of this file). C-compatible.
 *
 * Where the environment listens: the Unix-domain socket QN_DEBUG_SOCKET_PATH
 * when the host is QN_DEBUG_LOCAL_HOST (compared without case), otherwise
 * TCP port QN_DEBUG_TCP_PORT on that host. The runtime connects; it never
 * listens.
 *
 * Messages, both directions: a command or reply tag, one blank, an argument
 * (possibly empty, blanks kept), one carriage return. Texts go out as UTF-8.
 *   numbers   upper-case hex digits, the most significant first: 8 for a
 *             32-bit value, 2 per byte in general (a shorter field is read
 *             as if padded with leading zeros)
 *   strings   8 hex digits of the text encoding, ":", then 2 hex digits per
 *             byte of the text in order ("00000600:616263" is ASCII abc)
 *   fields    inside an argument are separated by one blank
 *
 * Commands (matched without case, tried in this order):
 *   RUN QUIT BR BRC BRLA STEP STEPOVER STEPOUT BREAK DB DH DW DL DS DO DV DOC
 *   SB SH SW SL SS PID TOC SC OWLS OWLR DABB AWLS AWLR DPVB DPVI DPVF DPVD
 *   DPVO DPVV DPVS SwitchToDebugger GetHWND TRAP
 * Messages the runtime sends on its own: BREAK (stopped at a statement,
 * argument its line; empty on a break request), TRAP (an exception was
 * raised, argument its class name), ODN and ADN (a watched object or array
 * went away; argument its address in hex without leading zeros).
 * A memory view of an address that cannot be read replies with its tag and
 * the address alone, without a value. */
#ifndef QN_RUNTIME_DEBUGGER_DEBUGGERPROTOCOL_H
#define QN_RUNTIME_DEBUGGER_DEBUGGERPROTOCOL_H

#define QN_DEBUG_SOCKET_PATH "/tmp/QNLocalDebug"
#define QN_DEBUG_TCP_PORT 13897
#define QN_DEBUG_LOCAL_HOST "127.0.0.1"
#define QN_DEBUG_LINE_END 13
#define QN_DEBUG_SEPARATOR 32
/* Between the encoding and the bytes of a string field: ":". */
#define QN_DEBUG_STRING_SEPARATOR 58

/* How long start-up waits for the environment, in ticks of 1/60 s. */
#define QN_DEBUG_CONNECT_TICKS 300
/* The process's exit status when the link fails, is lost or is told QUIT. */
#define QN_DEBUG_EXIT_STATUS 1

/* Socket error codes reported to the link: the connection was lost, or
 * could not be made. */
#define QN_DEBUG_ERROR_LOST 102
#define QN_DEBUG_ERROR_NO_PEER 103

/* The most the runtime holds of what the environment sent that is not yet
 * taken as lines (a longer line can never end: the link counts as lost),
 * and of its replies that the environment has not read yet (it takes no
 * further commands meanwhile), in bytes. */
#define QN_DEBUG_MOST_RECEIVED 4194304
#define QN_DEBUG_MOST_UNSENT 4194304

/* Step modes. */
#define QN_DEBUG_STEP_NONE 0
#define QN_DEBUG_STEP_INTO 1
#define QN_DEBUG_STEP_OVER 2
#define QN_DEBUG_STEP_OUT 3

/* Commands. */
#define QN_DEBUG_CMD_RUN "RUN"
#define QN_DEBUG_CMD_QUIT "QUIT"
#define QN_DEBUG_CMD_BR "BR"
#define QN_DEBUG_CMD_BRC "BRC"
#define QN_DEBUG_CMD_BRLA "BRLA"
#define QN_DEBUG_CMD_STEP "STEP"
#define QN_DEBUG_CMD_STEPOVER "STEPOVER"
#define QN_DEBUG_CMD_STEPOUT "STEPOUT"
#define QN_DEBUG_CMD_BREAK "BREAK"
#define QN_DEBUG_CMD_DB "DB"
#define QN_DEBUG_CMD_DH "DH"
#define QN_DEBUG_CMD_DW "DW"
#define QN_DEBUG_CMD_DL "DL"
#define QN_DEBUG_CMD_DS "DS"
#define QN_DEBUG_CMD_DO "DO"
#define QN_DEBUG_CMD_DV "DV"
#define QN_DEBUG_CMD_DOC "DOC"
#define QN_DEBUG_CMD_SB "SB"
#define QN_DEBUG_CMD_SH "SH"
#define QN_DEBUG_CMD_SW "SW"
#define QN_DEBUG_CMD_SL "SL"
#define QN_DEBUG_CMD_SS "SS"
#define QN_DEBUG_CMD_PID "PID"
#define QN_DEBUG_CMD_TOC "TOC"
#define QN_DEBUG_CMD_SC "SC"
#define QN_DEBUG_CMD_OWLS "OWLS"
#define QN_DEBUG_CMD_OWLR "OWLR"
#define QN_DEBUG_CMD_DABB "DABB"
#define QN_DEBUG_CMD_AWLS "AWLS"
#define QN_DEBUG_CMD_AWLR "AWLR"
#define QN_DEBUG_CMD_DPVB "DPVB"
#define QN_DEBUG_CMD_DPVI "DPVI"
#define QN_DEBUG_CMD_DPVF "DPVF"
#define QN_DEBUG_CMD_DPVD "DPVD"
#define QN_DEBUG_CMD_DPVO "DPVO"
#define QN_DEBUG_CMD_DPVV "DPVV"
#define QN_DEBUG_CMD_DPVS "DPVS"
#define QN_DEBUG_CMD_SWITCH "SwitchToDebugger"
#define QN_DEBUG_CMD_HWND "GetHWND"
#define QN_DEBUG_CMD_TRAP "TRAP"

/* Replies, each with the command's argument first. */
#define QN_DEBUG_REPLY_VAL8 "VAL8"
#define QN_DEBUG_REPLY_VAL16 "VAL16"
#define QN_DEBUG_REPLY_VAL32 "VAL32"
#define QN_DEBUG_REPLY_VAL64 "VAL64"
#define QN_DEBUG_REPLY_VALS "VALS"
#define QN_DEBUG_REPLY_VALO "VALO"
#define QN_DEBUG_REPLY_VALOC "VALOC"
#define QN_DEBUG_REPLY_VALV "VALV"
#define QN_DEBUG_REPLY_VALABB "VALABB"
#define QN_DEBUG_REPLY_VALPVB "VALPVB"
#define QN_DEBUG_REPLY_VALPVI "VALPVI"
#define QN_DEBUG_REPLY_VALPVF "VALPVF"
#define QN_DEBUG_REPLY_VALPVD "VALPVD"
#define QN_DEBUG_REPLY_VALPVO "VALPVO"
#define QN_DEBUG_REPLY_VALPVV "VALPVV"
#define QN_DEBUG_REPLY_VALPVS "VALPVS"
#define QN_DEBUG_REPLY_PID "PID"
#define QN_DEBUG_REPLY_TOC "TOC"

/* Messages the runtime sends. */
#define QN_DEBUG_MSG_BREAK "BREAK"
#define QN_DEBUG_MSG_TRAP "TRAP"
#define QN_DEBUG_MSG_OBJECT_GONE "ODN"
#define QN_DEBUG_MSG_ARRAY_GONE "ADN"
#define QN_DEBUG_MSG_FRAME "SFR"
#define QN_DEBUG_MSG_CRAWL_END "SC"
/* Raising this class (the Quit statement's) never traps. */
#define QN_DEBUG_UNTRAPPED_CLASS "EndException"

/* The failure report when nobody answers, and when the socket at the path
 * is somebody else's. */
#define QN_DEBUG_REPORT_SOURCE "DebuggerSupport"
#define QN_DEBUG_ERROR_NUMBER 7
#define QN_DEBUG_TEXT_NO_IDE "Could not locate the target IDE for debugging."
/* The explanation under it, in two pieces that are joined. */
#define QN_DEBUG_NO_IDE_EXTRA1 "Since we could not locate the target IDE to start a debug session, "
#define QN_DEBUG_NO_IDE_EXTRA2 "this application will now exit."
#define QN_DEBUG_TEXT_FOREIGN_SOCKET "The debugging socket belongs to another user: not connecting."

#endif
