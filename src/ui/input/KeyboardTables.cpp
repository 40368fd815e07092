// The key-code tables of the Keyboard object.
#include <gdk/gdkkeysyms.h>

#include "ui/input/KeySnooper.h"
#include "ui/input/Keyboard.h"

namespace {

// Codes 0 to 127; 0 where a code has no key.
const uint32_t kKeyvalOfCode[128] = {
    /* 0 */ 'A', 'S', 'D', 'F', 'H', 'G', 'Z', 'X',
    /* 8 */ 'C', 'V', 0, 'B', 'Q', 'W', 'E', 'R',
    /* 16 */ 'Y', 'T', '1', '2', '3', '4', '6', '5',
    /* 24 */ '=', '9', '7', '-', '8', '0', ']', 'O',
    /* 32 */ 'U', '[', 'I', 'P', GDK_Return, 'L', 'J', '\'',
    /* 40 */ 'K', ';', '\\', ',', '/', 'N', 'M', '.',
    /* 48 */ GDK_Tab, ' ', '`', GDK_BackSpace, 0, GDK_Escape, 0, GDK_Super_L,
    /* 56 */ GDK_Shift_L, GDK_Caps_Lock, GDK_Alt_L, GDK_Control_L, GDK_Shift_R, GDK_Alt_R,
    /* 62 */ GDK_Control_R, 0,
    /* 64 */ 0, GDK_KP_Decimal, 0, GDK_KP_Multiply, 0, GDK_KP_Add, 0, GDK_Num_Lock,
    /* 72 */ 0, 0, 0, GDK_KP_Divide, GDK_KP_Enter, 0, GDK_KP_Subtract, 0,
    /* 80 */ 0, GDK_KP_Equal, GDK_KP_0, GDK_KP_1, GDK_KP_2, GDK_KP_3, GDK_KP_4, GDK_KP_5,
    /* 88 */ GDK_KP_6, GDK_KP_7, 0, GDK_KP_8, GDK_KP_9, 0, 0, 0,
    /* 96 */ GDK_F5, GDK_F6, GDK_F7, GDK_F3, GDK_F8, GDK_F9, 0, GDK_F11,
    /* 104 */ 0, GDK_Sys_Req, 0, GDK_Scroll_Lock, 0, GDK_F10, 0, GDK_F12,
    /* 112 */ 0, GDK_Pause, GDK_Insert, GDK_Home, GDK_Page_Up, GDK_Delete, GDK_F4, GDK_End,
    /* 120 */ GDK_F2, GDK_Page_Down, GDK_F1, GDK_Left, GDK_Right, GDK_Down, GDK_Up, 0,
};

// Independent of the key-value table above: code 52 has a name but no key value, and code 0 a key
// value but no name. Names repeat too ("Enter" stands for 36, 52 and 76), so a name can't be
// turned back into one code.
struct KeyName {
  int32_t code;
  const char* name;  // at most 11 characters
};

// The first row with a code wins.
const KeyName kKeyNames[] = {
    {0x35, "Esc"},        {0x30, "Tab"},         {0x39, "CapsLock"},   {0x38, "Shift"},
    {0x3B, "Control"},    {0x3A, "Alt"},         {0x37, "Win"},        {0x3C, "Shift(R)"},
    {0x3D, "Alt(R)"},     {0x3E, "Control(R)"},  {0x24, "Enter"},      {0x31, "Space"},
    {0x34, "Enter"},      {0x3F, "Fn"},          {0x33, "Backspace"},  {0x72, "Insert"},
    {0x73, "Home"},       {0x74, "PageUp"},      {0x75, "Delete"},     {0x77, "End"},
    {0x79, "PageDown"},   {0x7A, "F1"},          {0x78, "F2"},         {0x63, "F3"},
    {0x76, "F4"},         {0x60, "F5"},          {0x61, "F6"},         {0x62, "F7"},
    {0x64, "F8"},         {0x65, "F9"},          {0x6D, "F10"},        {0x67, "F11"},
    {0x6F, "F12"},        {0x69, "PrintScreen"}, {0x6B, "ScrollLock"}, {0x71, "Pause/Break"},
    {0x47, "NumLock"},    {0x4B, "KP/"},         {0x51, ""},           {0x43, "KP*"},
    {0x59, "KP7"},        {0x5B, "KP8"},         {0x5C, "KP9"},        {0x4E, "KP-"},
    {0x56, "KP4"},        {0x57, "KP5"},         {0x58, "KP6"},        {0x45, "KP+"},
    {0x53, "KP1"},        {0x54, "KP2"},         {0x55, "KP3"},        {0x52, "KP0"},
    {0x41, "KP."},        {0x4C, "Enter"},       {0x7E, "Up"},         {0x7B, "Left"},
    {0x7D, "Down"},       {0x7C, "Right"},
};
// A row added or removed breaks the build until this count is changed with it.
static_assert(sizeof kKeyNames / sizeof kKeyNames[0] == 58, "58 key names");

}  // namespace

// Code 0 gives 'A', 36 gives GDK_Return, 10 gives 0, and 200 gives 200 unchanged. The letters in
// the table are upper case, the form in which KeySnooper.cpp keeps its list.
uint32_t KeyCodeToKeyval(int32_t code) {
  if (code >= 128) return (uint32_t)code;
  // Codes of 128 and above have already returned, so this test for negatives is what keeps the
  // index within 0 to 127.
  return code >= 0 ? kKeyvalOfCode[code] : 0;
}

// A code without a key has key value 0 and counts as not held, without a search of the list. For
// codes from 128 up, KeysDownContains still converts to upper case: 224 (a with grave accent) is
// looked up as 192.
bool KeyIsDownByCode(int32_t code) {
  uint32_t keyval = KeyCodeToKeyval(code);
  return keyval && KeysDownContains(keyval);
}

// The table's name for a code, or null.
const char* KeyNameOfCode(int32_t code) {
  // A linear search: 0x4B gives "KP/". The pointer returned is to a string literal, so it stays
  // valid and must not be freed.
  for (const KeyName& row : kKeyNames)
    if (row.code == code) return row.name;
  // Null is the signal for keyboardKeyName to build a name from the code's digits; code 0 ends up
  // as "key00000000".
  return nullptr;
}
