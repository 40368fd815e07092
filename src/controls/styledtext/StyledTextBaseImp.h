// The style store of a StyledText made by the program: the text as a
// sequence of style runs, each a StyleRun object of its own with its start,
// its length and its paragraph alignment. Range queries and changes of the
// six attributes split runs where a range begins or ends inside one;
// Normalize, run before every count, get and query, drops empty runs and
// joins neighbours of the same style. Runs handed in are copied; runs handed
// out are new copies the caller owns.
#pragma once
#include <stdint.h>

#include <vector>

#include "controls/styledtext/StyledTextDelegate.h"

class StyledTextBaseImp : public StyledTextDelegate {
 public:
  // The attributes of the range operations.
  enum Attribute {
    kBold = 0, kItalic = 1, kUnderline = 2, kColour = 3, kFont = 4, kSize = 5, kText = 6
  };

  // One empty run.
  StyledTextBaseImp();
  ~StyledTextBaseImp() override;
  StyledTextBaseImp(const StyledTextBaseImp&) = delete;
  StyledTextBaseImp& operator=(const StyledTextBaseImp&) = delete;

  void SetRangeBold(int32_t start, int32_t length, bool on) override;
  void SetRangeItalic(int32_t start, int32_t length, bool on) override;
  void SetRangeUnderline(int32_t start, int32_t length, bool on) override;
  void SetRangeFont(int32_t start, int32_t length, const string& name) override;
  void SetRangeSize(int32_t start, int32_t length, int32_t size) override;
  void SetRangeColor(int32_t start, int32_t length, uint32_t colour) override;
  bool GetRangeBold(int32_t start, int32_t length) override;
  bool GetRangeItalic(int32_t start, int32_t length) override;
  bool GetRangeUnderline(int32_t start, int32_t length) override;
  string GetRangeFont(int32_t start, int32_t length) override;
  int32_t GetRangeSize(int32_t start, int32_t length) override;
  uint32_t GetRangeColor(int32_t start, int32_t length) override;
  int32_t GetStyleRunCount() override;
  // A copy of the run; an index outside the runs raises
  // OutOfBoundsException and answers null.
  RuntimeObject* GetStyleRun(int32_t index) override;
  // A copy goes in before the run at index (at the end for the run count);
  // another index raises OutOfBoundsException and changes nothing.
  void InsertStyleRun(RuntimeObject* run, int32_t index) override;
  void AppendStyleRun(RuntimeObject* run) override;
  // An index outside the runs raises OutOfBoundsException.
  void RemoveStyleRun(int32_t index) override;
  RuntimeObject* GetStyleRunRange(int32_t index) override;
  int32_t GetParagraph(int32_t start, int32_t length) override;
  void SetParagraphAlignment(int32_t start, int32_t length, int32_t alignment) override;

  // The queries with the mixed flag (may be null): set when the range's
  // runs disagree.
  bool GetBoolRange(int32_t start, int32_t length, bool* mixed, int32_t attribute);
  uint32_t GetUInt32Range(int32_t start, int32_t length, bool* mixed, int32_t attribute);
  string GetStringRange(int32_t start, int32_t length, bool* mixed, int32_t attribute);
  void Normalize();
  // The first and last run that [start, start + length] touches: borders
  // belong to both runs (closed intervals); first unset is 0, last unset
  // the run count. A negative start or length finds no run (0, -1).
  void FindRuns(int32_t start, int32_t length, int32_t* first, int32_t* last) const;

  struct RunRecord {
    RuntimeObject* run;  // one reference, the store's
    int32_t start;
    int32_t length;
    int32_t alignment;
  };
  const std::vector<RunRecord>& Records() const { return mRecords; }

 private:
  struct Value {
    int32_t number = 0;
    string text;
  };
  void SetRange(int32_t start, int32_t length, const Value& value, int32_t attribute);
  // Start of each run from index on, as the sum of the lengths before it.
  void Restart(size_t index, int32_t start);

  std::vector<RunRecord> mRecords;
};
