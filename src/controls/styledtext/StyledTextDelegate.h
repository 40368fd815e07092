// The character styles of a text over ranges, as a StyledText object reads
// and changes them: the styled edit pane implements it over its widget's
// text, the stand-alone style store over its own. Ranges are a start and a
// length in characters; colours are the dialect's 0x00RRGGBB.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class StyledTextDelegate {
 public:
  virtual ~StyledTextDelegate() {}

  virtual void SetRangeBold(int32_t start, int32_t length, bool on) = 0;
  virtual void SetRangeItalic(int32_t start, int32_t length, bool on) = 0;
  virtual void SetRangeUnderline(int32_t start, int32_t length, bool on) = 0;
  virtual void SetRangeFont(int32_t start, int32_t length, const string& name) = 0;
  virtual void SetRangeSize(int32_t start, int32_t length, int32_t size) = 0;
  virtual void SetRangeColor(int32_t start, int32_t length, uint32_t colour) = 0;
  virtual bool GetRangeBold(int32_t start, int32_t length) = 0;
  virtual bool GetRangeItalic(int32_t start, int32_t length) = 0;
  virtual bool GetRangeUnderline(int32_t start, int32_t length) = 0;
  virtual string GetRangeFont(int32_t start, int32_t length) = 0;
  virtual int32_t GetRangeSize(int32_t start, int32_t length) = 0;
  virtual uint32_t GetRangeColor(int32_t start, int32_t length) = 0;
  virtual int32_t GetStyleRunCount() = 0;
  // A StyleRun object locked for the caller.
  virtual RuntimeObject* GetStyleRun(int32_t index) = 0;
  virtual void InsertStyleRun(RuntimeObject* run, int32_t index) = 0;
  virtual void AppendStyleRun(RuntimeObject* run) = 0;
  virtual void RemoveStyleRun(int32_t index) = 0;
  // A Range object locked for the caller.
  virtual RuntimeObject* GetStyleRunRange(int32_t index) = 0;
  // The paragraph alignment (0-3) of the text at start.
  virtual int32_t GetParagraph(int32_t start, int32_t length) = 0;
  virtual void SetParagraphAlignment(int32_t start, int32_t length, int32_t alignment) = 0;
  // StyledText calls it after inserting, appending or removing a run.
  virtual void StyleRunsChanged() {}
};

// One run's style and text as plain values: what the edit pane keeps of a
// run and hands to the StyleRun objects it makes.
struct StyleRunValues {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t colour = 0;  // 0x00RRGGBB
  string font;
  int32_t size = 0;
  string text;
};

// The StyleRun and Range classes live above this folder
// (controls/styledtext/StyleRun.cpp defines these three).
// A new StyleRun object with the values (one reference, the caller's).
RuntimeObject* NewStyleRunObject(const StyleRunValues& values);
// The values of a StyleRun object; false (and the defaults) for none.
bool StyleRunValuesOf(RuntimeObject* run, StyleRunValues* out);
// A new Range object over [start, start + length) (one reference).
RuntimeObject* NewRangeObject(int32_t start, int32_t length);
