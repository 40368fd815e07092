// The debugger link: any bytes from the development environment, framed
// into command lines and run, with addresses that name the objects, string
// variables, arrays and memory of a sandbox (written "@N" in the input, so
// that inputs replay), misaligned ones and unmapped ones; and the hex
// codecs. Memory writes are kept inside the sandbox's scratch area and its
// string variables (the environment may write anywhere; a harness that let
// it would only find its own memory damaged), QUIT is left out (it ends the
// process) and breakpoint tables stay below a megabyte.
// Every reply is a known tag whose argument repeats the command's and
// carries a value of the right width; the string variables still hold
// sound records; the codecs read back what they wrote.
#include <ctype.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "FuzzText.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/debugger/DebuggerCommands.h"
#include "runtime/debugger/DebuggerHex.h"
#include "runtime/debugger/DebuggerProtocol.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/RuntimeLayer.h"
#include "runtime/linking/RelocEntry.h"
#include "runtime/loop/Pollable.h"
#include "support/memory/CString.h"

namespace {

// What the "@N" addresses of an input name.
struct Sandbox {
  alignas(8) uint8_t scratch[256];  // SB, SH, SW and SL land here
  stringStorage* strings[4];        // SS lands here
  RuntimeObject* variables[4];      // a live object, nil, a misaligned one, garbage
  alignas(8) uint8_t fake[sizeof(RuntimeObject) + 16];  // a header copy at +1
  RuntimeObject* live;
  RuntimeArray* array;
};
Sandbox* gBox;
int gPeer = -1;

uintptr_t Named(int n) {
  switch (n) {
    case 0: return (uintptr_t)gBox->scratch;
    case 1: return (uintptr_t)&gBox->strings[0];
    case 2: return (uintptr_t)&gBox->strings[3];
    case 3: return (uintptr_t)&gBox->variables[0];
    case 4: return (uintptr_t)&gBox->variables[1];
    case 5: return (uintptr_t)gBox->live;
    case 6: return (uintptr_t)gBox->array;
    case 7: return (uintptr_t)(gBox->fake + 1);
    case 8: return (uintptr_t)&gBox->variables[2];
    default: return (uintptr_t)0xFFFFF000u;
  }
}

void SetUp() {
  InstallObjectModelHooks();
  gBox = new Sandbox();
  for (int i = 0; i < 4; i++)
    gBox->strings[i] = string(i % 2 ? "text" : "\xC3\xA9t\xC3\xA9", i % 2 ? 4 : 5,
                              i % 2 ? kEncodingASCII : kEncodingUTF8)
                           .ExtractStringStorage();
  gBox->live = DefinitionNewInstance(NilObjectExceptionClassDefinition());
  gBox->array = CreateArray(1, kArrayKindString, 3);
  memcpy(gBox->fake + 1, gBox->live, sizeof(RuntimeObject));
  gBox->variables[0] = gBox->live;
  gBox->variables[2] = (RuntimeObject*)(gBox->fake + 1);
  gBox->variables[3] = (RuntimeObject*)(uintptr_t)0x12345679u;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) abort();
  IPCSocketConnection* link = new IPCSocketConnection("/nonexistent/unused");
  link->Socket().Adopt(fds[0]);
  DebuggerSetLink(SmartRef<DebuggerConnection>(link));
  gPeer = fds[1];
}

std::string Hex32(uintptr_t v) { return DebuggerHex32((uint32_t)v); }

// "@N" and "@N+XX" become the address of sandbox item N (plus XX).
std::string Resolve(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == '@' && i + 1 < line.size() && isdigit((unsigned char)line[i + 1])) {
      uintptr_t address = Named(line[i + 1] - '0');
      i++;
      if (i + 3 < line.size() && line[i + 1] == '+' && isxdigit((unsigned char)line[i + 2]) &&
          isxdigit((unsigned char)line[i + 3])) {
        address += (uintptr_t)strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16);
        i += 3;
      }
      out += Hex32(address);
    } else {
      out += line[i];
    }
  }
  return out;
}

bool Is(const std::string& command, const char* name) {
  return ustrcmpi(command.c_str(), name) == 0;
}

// The line as the harness lets it through; empty to leave it out.
std::string Tame(const std::string& line) {
  size_t blank = line.find(' ');
  std::string command = line.substr(0, blank);
  std::string argument = blank == std::string::npos ? "" : line.substr(blank + 1);
  if (Is(command, QN_DEBUG_CMD_QUIT)) return "";
  uint32_t address = 0;
  std::string first = argument.substr(0, argument.find(' '));
  std::string rest = argument.substr(first.size());
  bool isNumber = DebuggerHexDecode32(first, &address);
  for (const char* write : {QN_DEBUG_CMD_SB, QN_DEBUG_CMD_SH, QN_DEBUG_CMD_SW, QN_DEBUG_CMD_SL})
    if (Is(command, write))
      return command + " " + Hex32((uintptr_t)gBox->scratch + address % 248) + rest;
  if (Is(command, QN_DEBUG_CMD_SS))
    return command + " " + Hex32((uintptr_t)&gBox->strings[address % 4]) + rest;
  if (Is(command, QN_DEBUG_CMD_BRLA) && isNumber && (int32_t)address > 0x100000)
    return command + " 00100000";
  // A property view calls the getter with the parameter the environment
  // sends, which for a field property is the field's offset: the
  // environment sends the right one (a wrong one reads elsewhere in the
  // object, as SB writes anywhere).
  // (The link compares command names as C texts: up to a zero byte.)
  std::string name = command.c_str();
  if (name.size() == 4 && Is(name.substr(0, 3), "DPV")) {
    std::vector<std::string> fields = DebuggerFields(argument);
    if (fields.size() == 3) {
      std::string property = fields[1].substr(fields[1].rfind('.') + 1);
      property = property.substr(0, property.find('%'));
      bool message = ustrcmpi(property.c_str(), "Message") == 0;
      fields[2] = Hex32(message ? offsetof(RuntimeExceptionObject, message)
                                : offsetof(RuntimeExceptionObject, errorNumber));
      return command + " " + fields[0] + " " + fields[1] + " " + fields[2];
    }
  }
  return line;
}

const char* const kReplyTags[] = {
    QN_DEBUG_REPLY_VAL8,   QN_DEBUG_REPLY_VAL16,  QN_DEBUG_REPLY_VAL32,  QN_DEBUG_REPLY_VAL64,
    QN_DEBUG_REPLY_VALS,   QN_DEBUG_REPLY_VALO,   QN_DEBUG_REPLY_VALOC,  QN_DEBUG_REPLY_VALV,
    QN_DEBUG_REPLY_VALABB, QN_DEBUG_REPLY_VALPVB, QN_DEBUG_REPLY_VALPVI, QN_DEBUG_REPLY_VALPVF,
    QN_DEBUG_REPLY_VALPVD, QN_DEBUG_REPLY_VALPVO, QN_DEBUG_REPLY_VALPVV, QN_DEBUG_REPLY_VALPVS,
    QN_DEBUG_REPLY_PID,    QN_DEBUG_REPLY_TOC,    QN_DEBUG_MSG_OBJECT_GONE,
    QN_DEBUG_MSG_ARRAY_GONE, QN_DEBUG_MSG_FRAME,  QN_DEBUG_MSG_CRAWL_END};

// The replies waiting on the peer's side.
std::vector<std::string> Replies() {
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = recv(gPeer, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) bytes.append(buffer, (size_t)n);
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = bytes.find('\r', start)) != std::string::npos) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  FUZZ_CHECK(start == bytes.size(), "a reply without its line end");
  return lines;
}

// A view's reply: its argument, then the value's hex digits of the view's
// width (or nothing when the memory could not be read).
void CheckReply(const std::string& reply, const std::vector<std::string>& sent) {
  std::string tag = reply.substr(0, reply.find(' '));
  bool known = false;
  for (const char* t : kReplyTags) known |= tag == t;
  FUZZ_CHECK(known, "an unknown reply: " + fuzz::Printable(reply));
  static const struct {
    const char* command;
    const char* tag;
    size_t digits;
  } kViews[] = {{QN_DEBUG_CMD_DB, QN_DEBUG_REPLY_VAL8, 2},
                {QN_DEBUG_CMD_DH, QN_DEBUG_REPLY_VAL16, 4},
                {QN_DEBUG_CMD_DW, QN_DEBUG_REPLY_VAL32, 8},
                {QN_DEBUG_CMD_DL, QN_DEBUG_REPLY_VAL64, 16}};
  for (const auto& view : kViews) {
    if (tag != view.tag) continue;
    std::string argument = reply.substr(tag.size() + 1);
    bool fromCommand = false;
    for (const std::string& line : sent) {
      size_t blank = line.find(' ');
      if (!Is(line.substr(0, blank), view.command)) continue;
      std::string asked = blank == std::string::npos ? "" : line.substr(blank + 1);
      if (argument == asked) fromCommand = true;
      if (argument.size() == asked.size() + 1 + view.digits &&
          argument.compare(0, asked.size() + 1, asked + " ") == 0)
        fromCommand = true;
    }
    FUZZ_CHECK(fromCommand, "a " + tag + " reply that no command asked for: " +
                                fuzz::Printable(reply));
  }
}

void CheckSandbox() {
  for (stringStorage* s : gBox->strings) fuzz::CheckResultRecord(s, "a string variable");
  FUZZ_CHECK(gBox->live->refCount >= 1, "the live object was released");
}

void Lines(fuzz::Reader& r) {
  size_t chunk = 1 + r.Byte() % 64;
  std::string bytes = r.Rest();
  // Whole lines are resolved and tamed; a last line without its end stays
  // behind in the link's buffer until a later input ends it.
  std::string wire;
  std::vector<std::string> sent;
  size_t start = 0, end;
  while ((end = bytes.find('\r', start)) != std::string::npos) {
    std::string line = Tame(Resolve(bytes.substr(start, end - start)));
    start = end + 1;
    if (line.empty()) continue;
    sent.push_back(line);
    wire += line + "\r";
  }
  for (size_t at = 0; at < wire.size(); at += chunk) {
    std::string piece = wire.substr(at, chunk);
    FUZZ_CHECK(write(gPeer, piece.data(), piece.size()) == (ssize_t)piece.size(), "socket write");
    PollableListPollAll();
    for (const std::string& reply : Replies()) {
      CheckReply(reply, sent);
      uint32_t tag = 0;
      for (char c : reply.substr(0, reply.find(' '))) tag = tag * 31 + (unsigned char)c;
      fuzz::Feature(1, tag * 97 + (uint32_t)reply.size() % 97);
    }
  }
  CheckSandbox();
  // The program's state goes back to where it was.
  DebuggerHandleCommand(QN_DEBUG_CMD_BRLA, "00000000");
  gDebugger.stepMode = QN_DEBUG_STEP_NONE;
  gDebugger.stepFrame = gDebugger.currentFrame = nullptr;
  gDebugger.trapExceptions = 0;
  gDebugger.breakRequested = false;
  gDebugger.watchedObjects.clear();
  gDebugger.watchedArrays.clear();
  fuzz::Feature(2, (uint32_t)sent.size());
}

void Codecs(fuzz::Reader& r) {
  size_t n = 1 + r.Byte() % 8;
  std::string bytes = r.Text(8);
  bytes.resize(n, '\0');
  std::string hex = DebuggerHexEncode(bytes.data(), n);
  FUZZ_CHECK(hex.size() == 2 * n, "DebuggerHexEncode's length");
  uint8_t back[8] = {};
  FUZZ_CHECK(DebuggerHexDecode(hex, back, n) && memcmp(back, bytes.data(), n) == 0,
             "hex of " + fuzz::Printable(bytes) + " read back wrong");
  std::string text = r.Text(40);
  uint8_t out[8];
  memset(out, 0x5A, sizeof out);
  bool ok = DebuggerHexDecode(text, out, n);
  if (ok) {
    FUZZ_CHECK(text.size() <= 2 * n, "a field longer than its number was taken");
    std::string again = DebuggerHexEncode(out, n);
    std::string upper(2 * n - text.size(), '0');
    for (char c : text) upper += (char)toupper((unsigned char)c);
    FUZZ_CHECK(again == upper, "the field " + fuzz::Printable(text) + " read as " + again);
  } else {
    for (size_t i = 0; i < sizeof out; i++) FUZZ_CHECK(out[i] == 0x5A, "a refused field wrote");
  }
  // Strings: encoding, colon, bytes.
  string s(text.data(), (int32_t)text.size(), r.U32());
  std::string encoded = DebuggerEncodeString(s);
  string decoded;
  FUZZ_CHECK(DebuggerDecodeString(encoded, &decoded), "an encoded string does not decode");
  FUZZ_CHECK(fuzz::Bytes(decoded) == fuzz::Bytes(s) &&
                 (s.IsEmpty() || decoded.Encoding() == s.Encoding()),
             "a string read back wrong: " + encoded);
  string any;
  if (DebuggerDecodeString(text, &any)) {
    fuzz::CheckResultRecord(any.Storage(), "DebuggerDecodeString");
    fuzz::Feature(3, (uint32_t)any.Length());
  }
  fuzz::Feature(4, (uint32_t)ok + 2 * (uint32_t)text.size());
}

void Run(fuzz::Reader& r) {
  if (r.Choice(4) == 0)
    Codecs(r);
  else
    Lines(r);
}

const char* const kCommands[] = {
    "RUN",  "BR",   "BRC",  "BRLA", "STEP", "STEPOVER", "STEPOUT", "BREAK", "DB",   "DH",
    "DW",   "DL",   "DS",   "DO",   "DV",   "DOC",      "SB",      "SH",    "SW",   "SL",
    "SS",   "PID",  "TOC",  "SC",   "OWLS", "OWLR",     "DABB",    "AWLS",  "AWLR", "DPVB",
    "DPVI", "DPVF", "DPVD", "DPVO", "DPVV", "DPVS",     "SwitchToDebugger", "GetHWND", "TRAP",
    "dpvi", "Doc",  "XYZ",  ""};
const char* const kProperties[] = {"ErrorNumber", "Message", "errornumber", "NoSuch", "x.ErrorNumber",
                                   "Message%s%", ""};

std::string Field(fuzz::Random& random) {
  switch (random.Below(8)) {
    case 0:
    case 1:
    case 2: {
      std::string f = "@" + std::to_string(random.Below(10));
      if (random.OneIn(4)) {
        char offset[8];
        snprintf(offset, sizeof offset, "+%02X", random.Below(256));
        f += offset;
      }
      return f;
    }
    case 3: return DebuggerHex32(random.Next());
    case 4: return DebuggerHex32(random.Below(64));
    case 5: return "F2602908 08000100:41";
    case 6: return std::string(1 + random.Below(12), "0123456789ABCDEFabcXYZ: "[random.Below(24)]);
    default: return "";
  }
}

void Generate(fuzz::Random& random, fuzz::Writer& w) {
  if (random.OneIn(4)) {
    w.Choice(4, 0);
    w.Byte((uint8_t)random.Below(256));
    std::string bytes;
    for (int i = 0; i < 8; i++) bytes += (char)random.Below(256);
    w.Text(bytes);
    std::string text;
    int n = (int)random.Below(20);
    for (int i = 0; i < n; i++) text += "0123456789ABCDEFabcdef:xG "[random.Below(26)];
    w.Text(text);
    w.U32(random.OneIn(2) ? kEncodingUTF8 : random.Next());
    return;
  }
  w.Choice(4, 1 + random.Below(3));
  w.Byte((uint8_t)random.Below(256));
  int lines = 1 + (int)random.Below(8);
  std::string wire;
  for (int i = 0; i < lines; i++) {
    std::string command = kCommands[random.Below(sizeof kCommands / sizeof *kCommands)];
    std::string line = command;
    if (command.compare(0, 3, "DPV") == 0 || command.compare(0, 3, "dpv") == 0) {
      line += " " + Field(random) + " " +
              kProperties[random.Below(sizeof kProperties / sizeof *kProperties)] + " " +
              DebuggerHex32(random.Below(4));
    } else if (command == "SS") {
      line += " " + Field(random) + " " + (random.OneIn(2) ? "08000100:C3A9" : Field(random));
    } else if (command.size() == 2 && command[0] == 'S' && command != "SC") {
      line += " " + Field(random) + " " + DebuggerHex32(random.Next()).substr(0, 2 + random.Below(14));
    } else if (!random.OneIn(6)) {
      line += " " + Field(random);
    }
    wire += line + (random.OneIn(30) ? "" : "\r");
  }
  w.Raw(wire);
}

std::string Seed(const char* lines) {
  fuzz::Writer w;
  w.Choice(4, 1);
  w.Byte(5);
  w.Raw(lines);
  return w.Bytes();
}

}  // namespace

int main(int argc, char** argv) {
  fuzz::Harness h;
  h.name = "fuzz_debugger";
  h.setUp = SetUp;
  h.generate = Generate;
  h.run = Run;
  h.seeds = {Seed("DOC 00000053\rDO @8\rDOC @7\r"),
             Seed("DO F2602908 08000100:41\rDW @0\rDL @9\r"),
             Seed("DPVI @5 ErrorNumber 00000018\rDPVS @5 Message 00000000\r"),
             Seed("SS @1 08000100:C3A9\rDS @1\rSL @0 0102030405060708\r"),
             Seed("BRLA 00000010\rBR 00000003\rBRC 00000020\rOWLS @7\rAWLS @6\rDABB @6\r"),
             // A variable that holds a string record, not an object.
             Seed("DO @1\rDOC @1+04\r")};
  h.dictionary = {"\r", " ", "@0", "@1", "@5", "@6", "@7", "@8", "DPVI", "DOC", "DO", "SS",
                  "00000600:", "ErrorNumber"};
  return fuzz::Main(argc, argv, h);
}
