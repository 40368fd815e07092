/*
 * Keeps a text as an ordered list of style runs and reads or changes style over character ranges.
 * A record's start is the sum of the lengths before it, and its length goes with the run's text; a
 * step that changes a text has to put the record right as well. The range setters go through
 * SetRange, which asks FindRuns for the runs touched and splits those that are only partly
 * covered, but joins nothing. Joining is left to Normalize, which the range getters call first, so
 * even a read can shorten the list and make an older run index stale. Inserting and removing work
 * on the list as it stands and mend the later starts with Restart.
 */
#include "controls/styledtext/StyledTextBaseImp.h"

#include <algorithm>

#include "builtins/text/StringFunctions.h"
#include "controls/styledtext/StyledText.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"

namespace {

// Counts characters, not bytes, so that the result can be added to the starts and lengths in the
// records.
int32_t CharacterCount(const string& text) { return StringDBCSLen(text.Storage()); }

// A new run with the style of from and its whole text (n = -1), its first
// n characters (side -1) or its last n (side 1).
RuntimeObject* CopyRunPart(RuntimeObject* from, int32_t n, int32_t side) {
  // The values are a separate set taken from the run, so cutting the text here leaves from as it
  // was.
  StyleRunValues values;
  StyleRunValuesOf(from, &values);
  if (n != -1) {
    if (side == -1) {
      values.text = string::Adopt(StringDBCSLeft(values.text.Storage(), n));
    } else if (side == 1) {
      values.text = string::Adopt(StringDBCSRight(values.text.Storage(), n));
    } else {
      QNReportAssertion(__FILE__, __LINE__, "0");
    }
  }
  return NewStyleRunObject(values);
}

// Changes the text alone. The caller must bring the record's length into step, as SetRange does
// after both of its cuts.
void SetText(RuntimeObject* run, const string& text) {
  StoreStringField(&StyleRunFields(run)->text, text.Storage());
}

// Compares either number or text, as the attribute decides. The three flags are compared as bytes,
// which is why the setters pass exactly 1 or 0. kText has no case here and answers false.
bool HasValue(RuntimeObject* run, int32_t attribute, int32_t number, const string& text) {
  StyleRunObject* r = StyleRunFields(run);
  switch (attribute) {
    case StyledTextBaseImp::kBold: return r->bold == (uint8_t)number;
    case StyledTextBaseImp::kItalic: return r->italic == (uint8_t)number;
    case StyledTextBaseImp::kUnderline: return r->underline == (uint8_t)number;
    case StyledTextBaseImp::kColour: return r->textColor == (uint32_t)number;
    case StyledTextBaseImp::kFont: return string(r->font).Compare(text) == 0;
    case StyledTextBaseImp::kSize: return r->size == number;
  }
  return false;
}

// Writes into the run object itself, so a caller that still needs the old style must copy the run
// first.
void SetValue(RuntimeObject* run, int32_t attribute, int32_t number, const string& text) {
  StyleRunObject* r = StyleRunFields(run);
  switch (attribute) {
    case StyledTextBaseImp::kBold: r->bold = (uint8_t)number; break;
    case StyledTextBaseImp::kItalic: r->italic = (uint8_t)number; break;
    case StyledTextBaseImp::kUnderline: r->underline = (uint8_t)number; break;
    case StyledTextBaseImp::kColour: r->textColor = (uint32_t)number; break;
    case StyledTextBaseImp::kFont: StoreStringField(&r->font, text.Storage()); break;
    case StyledTextBaseImp::kSize: r->size = number; break;
  }
}

// Alignment is no part of the comparison, as it lives in the record and not in the run; two runs
// that differ only in alignment count as the same style.
bool SameStyle(RuntimeObject* a, RuntimeObject* b) {
  StyleRunObject* x = StyleRunFields(a);
  StyleRunObject* y = StyleRunFields(b);
  return x->bold == y->bold && x->italic == y->italic && x->underline == y->underline &&
         x->size == y->size && x->textColor == y->textColor &&
         string(x->font).Compare(string(y->font)) == 0;
}

}  // namespace

// The first run gives the range getters a style to answer with before any text is there. The list
// can still be empty later, when the last run is removed, so the other methods allow for that.
StyledTextBaseImp::StyledTextBaseImp() {
  RuntimeObject* run = NewStyleRunObject(StyleRunValues());
  if (!run) {
    QNReportAssertion(__FILE__, __LINE__, "newSrd");
    return;
  }
  mRecords.push_back(RunRecord{run, 0, 0, 0});
}

StyledTextBaseImp::~StyledTextBaseImp() {
  // Gives back the one reference that the store holds on each run.
  for (size_t i = mRecords.size(); i-- > 0;) RuntimeUnlockObject(mRecords[i].run);
}

void StyledTextBaseImp::FindRuns(int32_t start, int32_t length, int32_t* first,
                                 int32_t* last) const {
  if (start < 0 || length < 0) {
    *first = 0;
    *last = -1;
    return;
  }
  // The sum is made in 64 bits, so a large start plus a large length cannot overflow.
  int64_t end = (int64_t)start + length;
  *first = *last = -1;
  for (size_t i = 0; i < mRecords.size(); ++i) {
    int64_t from = mRecords[i].start;
    int64_t to = from + mRecords[i].length;
    // A later run may overwrite first until last is found too. With runs 0-5 and 5-10, the range
    // (5, 2) sets first to 0, then to 1, where its end 7 lies. The empty range (5, 0) finds both
    // in run 0 and stops there, so a position on a border takes the run before it.
    if (start >= from && start <= to) *first = (int32_t)i;
    if (end >= from && end <= to) *last = (int32_t)i;
    if (*first != -1 && *last != -1) break;
  }
  if (*first == -1) *first = 0;
  // The run count as last tells SetRange that the range goes past the text; with one run 0-5, the
  // range (3, 4) ends at 7 and gives last = 1. Other callers must cut last down to size - 1 before
  // they use it as an index.
  if (*last == -1) *last = (int32_t)mRecords.size();
}

// The caller passes the start that belongs to the run at index; the lengths from there on must
// already be right.
void StyledTextBaseImp::Restart(size_t index, int32_t start) {
  for (size_t i = index; i < mRecords.size(); ++i) {
    mRecords[i].start = start;
    start += mRecords[i].length;
  }
}

// Gives one attribute a new value over the range, run by run. A 10-character run with the range
// (3, 4) becomes 0-3 in the old style, 3-7 in the new one and 7-10 in the old one. The middle
// piece keeps the original run object, and the outer pieces are new copies.
void StyledTextBaseImp::SetRange(int32_t start, int32_t length, const Value& value,
                                 int32_t attribute) {
  if (attribute < kBold || attribute > kSize) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, __FILE__, __LINE__, "",
                         "Trying to set a range with an unknown attribute.");
    return;
  }
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  if (first > last) return;
  // Counts the characters of the range found in existing runs, to tell how much of it lies past
  // the text.
  int32_t covered = 0;
  bool pastTheText = false;
  int32_t end = start + length;
  for (int32_t i = first; i <= last; ++i) {
    // Has to come before the record is read, as this index is one past the end. Each insertion
    // below raises last along with the size, so the test still holds after splits.
    if (i == (int32_t)mRecords.size()) {
      pastTheText = true;
      break;
    }
    // A copy, not a reference: the insertions below can move the vector's storage. Changes to it
    // must be written back to mRecords[i].
    RunRecord record = mRecords[i];
    if (HasValue(record.run, attribute, value.number, value.text)) {
      // A run that already has the value is not split, but its part from start on still counts as
      // covered.
      covered += start > record.start ? record.start + record.length - start : record.length;
      continue;
    }
    // Holds the old style and the whole old text while record.run is changed in place. Both outer
    // pieces are cut from it, so the right piece comes out correctly even after the left cut.
    RuntimeObject* scratch = CopyRunPart(record.run, -1, 0);
    bool split = false;
    if (start > record.start && start <= record.start + record.length) {
      // The range starts inside: the run's first part keeps the old style.
      int32_t leftLength = start - record.start;
      RuntimeObject* left = CopyRunPart(scratch, leftLength, -1);
      if (!left) QNReportAssertion(__FILE__, __LINE__, "leftSrd");
      SetText(record.run, string::Adopt(StringDBCSRight(string(StyleRunFields(scratch)->text).Storage(),
                                                        record.length - leftLength)));
      RunRecord leftRecord{left, record.start, leftLength, 0};
      record.start = start;
      record.length -= leftLength;
      // The pieces of a split run get alignment 0; a run that is changed whole keeps its own.
      record.alignment = 0;
      SetValue(record.run, attribute, value.number, value.text);
      if (left) {
        mRecords.insert(mRecords.begin() + i, leftRecord);
        // The insertion pushed the current run and those after it one place up, so last and i both
        // move on before the record is written back.
        ++last;
        ++i;
      }
      mRecords[i] = record;
      split = true;
    }
    // After a split at the start, record already describes the shortened run, so one run can be
    // cut at both ends in the same pass.
    if (end < record.start + record.length) {
      // The range ends inside: the run's last part keeps the old style.
      int32_t rightLength = record.start + record.length - end;
      RuntimeObject* right = CopyRunPart(scratch, rightLength, 1);
      if (!right) QNReportAssertion(__FILE__, __LINE__, "rightSrd");
      int32_t keep = end - record.start;
      SetText(record.run, string::Adopt(StringDBCSLeft(StyleRunFields(record.run)->text, keep)));
      record.length = keep;
      record.alignment = 0;
      SetValue(record.run, attribute, value.number, value.text);
      mRecords[i] = record;
      if (right) {
        mRecords.insert(mRecords.begin() + i + 1, RunRecord{right, end, rightLength, 0});
        // Steps over the right piece, which must keep the old style and would otherwise be visited
        // next.
        ++last;
        ++i;
      }
      split = true;
    }
    if (!split) {
      SetValue(record.run, attribute, value.number, value.text);
      mRecords[i] = record;
    }
    RuntimeUnlockObject(scratch);
    covered += record.length;
  }
  if (pastTheText && covered != length) {
    // The part past the text becomes a run of its own that carries the
    // attribute alone.
    RuntimeObject* run = NewStyleRunObject(StyleRunValues());
    if (!run) return;
    SetValue(run, attribute, value.number, value.text);
    int32_t from = 0, alignment = 0;
    if (!mRecords.empty()) {
      from = mRecords.back().start + mRecords.back().length;
      alignment = mRecords.back().alignment;
    }
    // With one run 0-5 and the range (3, 4), covered is 2, so the new run starts at 5 with length
    // 2. This length comes from the range and not from a text.
    mRecords.push_back(RunRecord{run, from, length - covered, alignment});
  }
}

// The six setters pack their argument into a Value. Only the member that the attribute uses
// matters, so number stays 0 for a font and text stays empty for the others.
void StyledTextBaseImp::SetRangeBold(int32_t start, int32_t length, bool on) {
  SetRange(start, length, Value{on ? 1 : 0}, kBold);
}
void StyledTextBaseImp::SetRangeItalic(int32_t start, int32_t length, bool on) {
  SetRange(start, length, Value{on ? 1 : 0}, kItalic);
}
void StyledTextBaseImp::SetRangeUnderline(int32_t start, int32_t length, bool on) {
  SetRange(start, length, Value{on ? 1 : 0}, kUnderline);
}
void StyledTextBaseImp::SetRangeFont(int32_t start, int32_t length, const string& name) {
  SetRange(start, length, Value{0, name}, kFont);
}
void StyledTextBaseImp::SetRangeSize(int32_t start, int32_t length, int32_t size) {
  SetRange(start, length, Value{size}, kSize);
}
void StyledTextBaseImp::SetRangeColor(int32_t start, int32_t length, uint32_t colour) {
  // The cast to a signed number keeps the bits, and HasValue and SetValue cast back to unsigned.
  SetRange(start, length, Value{(int32_t)colour}, kColour);
}

bool StyledTextBaseImp::GetBoolRange(int32_t start, int32_t length, bool* mixed,
                                     int32_t attribute) {
  if (attribute < kBold || attribute > kUnderline) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, __FILE__, __LINE__, "",
                         "Trying to get a boolean range on a non-boolean attribute");
    return false;
  }
  // Must come before FindRuns, since joining runs changes the indexes.
  Normalize();
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  // Set in advance, so the early return on the first differing run leaves it true; the other ways
  // out below clear it.
  if (mixed) *mixed = true;
  int32_t stop = std::min(last, (int32_t)mRecords.size() - 1);
  // True for a negative start or length, where FindRuns gives (0, -1), and for an empty list,
  // where stop is -1. The answer is then false and not mixed.
  if (first > stop) {
    if (mixed) *mixed = false;
    return false;
  }
  auto value = [&](int32_t i) {
    StyleRunObject* r = StyleRunFields(mRecords[i].run);
    return attribute == kBold ? r->bold : attribute == kItalic ? r->italic : r->underline;
  };
  uint8_t candidate = value(first);
  for (int32_t i = first + 1; i <= stop; ++i)
    if (value(i) != candidate) return true;
  if (mixed) *mixed = false;
  return candidate != 0;
}

// Works as GetBoolRange does, but runs that disagree give 0xFFFFFFFF, which no 0x00RRGGBB colour
// can equal. No run at all gives 0.
uint32_t StyledTextBaseImp::GetUInt32Range(int32_t start, int32_t length, bool* mixed,
                                           int32_t attribute) {
  if (attribute != kColour && attribute != kSize) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, __FILE__, __LINE__, "",
                         "Trying to get a UInt32 range on a non-UInt32 attribute");
    return 0;
  }
  Normalize();
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  if (mixed) *mixed = true;
  int32_t stop = std::min(last, (int32_t)mRecords.size() - 1);
  if (first > stop) {
    if (mixed) *mixed = false;
    return 0;
  }
  auto value = [&](int32_t i) {
    StyleRunObject* r = StyleRunFields(mRecords[i].run);
    return attribute == kColour ? r->textColor : (uint32_t)r->size;
  };
  uint32_t candidate = value(first);
  for (int32_t i = first + 1; i <= stop; ++i)
    if (value(i) != candidate) return 0xFFFFFFFFu;
  if (mixed) *mixed = false;
  return candidate;
}

// Runs that disagree give an empty string, as does a range without runs; only the mixed flag tells
// the two apart. For kText the answer is the whole text of the run, not cut to the range.
string StyledTextBaseImp::GetStringRange(int32_t start, int32_t length, bool* mixed,
                                         int32_t attribute) {
  if (attribute != kFont && attribute != kText) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, __FILE__, __LINE__, "",
                         "Trying to get a string range on a non-string attribute");
    return string();
  }
  Normalize();
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  if (mixed) *mixed = true;
  int32_t stop = std::min(last, (int32_t)mRecords.size() - 1);
  if (first > stop) {
    if (mixed) *mixed = false;
    return string();
  }
  auto value = [&](int32_t i) {
    StyleRunObject* r = StyleRunFields(mRecords[i].run);
    return string(attribute == kFont ? r->font : r->text);
  };
  string candidate = value(first);
  for (int32_t i = first + 1; i <= stop; ++i)
    if (value(i).Compare(candidate) != 0) return string();
  if (mixed) *mixed = false;
  return candidate;
}

// These getters pass no mixed flag, so a false here means either that the runs are not bold or
// that they disagree.
bool StyledTextBaseImp::GetRangeBold(int32_t start, int32_t length) {
  return GetBoolRange(start, length, nullptr, kBold);
}
bool StyledTextBaseImp::GetRangeItalic(int32_t start, int32_t length) {
  return GetBoolRange(start, length, nullptr, kItalic);
}
bool StyledTextBaseImp::GetRangeUnderline(int32_t start, int32_t length) {
  return GetBoolRange(start, length, nullptr, kUnderline);
}
string StyledTextBaseImp::GetRangeFont(int32_t start, int32_t length) {
  return GetStringRange(start, length, nullptr, kFont);
}
int32_t StyledTextBaseImp::GetRangeSize(int32_t start, int32_t length) {
  // Runs of different sizes give 0xFFFFFFFF, which becomes -1 here.
  return (int32_t)GetUInt32Range(start, length, nullptr, kSize);
}
uint32_t StyledTextBaseImp::GetRangeColor(int32_t start, int32_t length) {
  return GetUInt32Range(start, length, nullptr, kColour);
}

// Starts need no repair: a dropped run had length 0, and a joined run keeps the first one's start
// and takes the sum of both lengths. One run always remains of a list that had any. An empty run
// at the very end goes only if its style matches the run before it.
void StyledTextBaseImp::Normalize() {
  if (mRecords.size() < 2) return;
  for (size_t i = 1; i < mRecords.size();) {
    RunRecord& before = mRecords[i - 1];
    if (mRecords.size() >= 2 && before.length == 0) {
      RuntimeUnlockObject(before.run);
      mRecords.erase(mRecords.begin() + (i - 1));
      // The index stays where it is after an erase, so the new pair at i - 1 and i is looked at
      // next; three equal runs in a row thus become one.
      continue;
    }
    if (SameStyle(before.run, mRecords[i].run)) {
      StyleRunObject* into = StyleRunFields(before.run);
      string joined = string(into->text) + string(StyleRunFields(mRecords[i].run)->text);
      StoreStringField(&into->text, joined.Storage());
      // The joined run keeps the alignment of the first record; the second one's is dropped.
      before.length += mRecords[i].length;
      RuntimeUnlockObject(mRecords[i].run);
      mRecords.erase(mRecords.begin() + i);
      continue;
    }
    ++i;
  }
}

int32_t StyledTextBaseImp::GetStyleRunCount() {
  Normalize();
  return (int32_t)mRecords.size();
}

RuntimeObject* StyledTextBaseImp::GetStyleRun(int32_t index) {
  Normalize();
  if (index < 0 || index >= (int32_t)mRecords.size()) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  // The caller gets a copy, so changing it does not reach the store or upset the record's length.
  return CopyRunPart(mRecords[index].run, -1, 0);
}

// The index counts the runs as they stand, with no Normalize first, and the new run is not joined
// to its neighbours here.
void StyledTextBaseImp::InsertStyleRun(RuntimeObject* run, int32_t index) {
  if (!run) {
    QNReportAssertion(__FILE__, __LINE__, "sr");
    return;
  }
  if (index < 0 || index > (int32_t)mRecords.size()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  RuntimeObject* copy = CopyRunPart(run, -1, 0);
  if (!copy) return;
  // Read before the insertion, while index still names the run that will be pushed up. With runs
  // 0-5 and 5-10, three characters put in at index 1 start at 5, and Restart moves the old second
  // run to 8.
  int32_t start = 0;
  if (index < (int32_t)mRecords.size())
    start = mRecords[index].start;
  else if (!mRecords.empty())
    start = mRecords.back().start + mRecords.back().length;
  int32_t length = CharacterCount(string(StyleRunFields(copy)->text));
  mRecords.insert(mRecords.begin() + index, RunRecord{copy, start, length, 0});
  Restart(index, start);
}

void StyledTextBaseImp::AppendStyleRun(RuntimeObject* run) {
  if (!run) {
    QNReportAssertion(__FILE__, __LINE__, "sr");
    return;
  }
  InsertStyleRun(run, (int32_t)mRecords.size());
}

void StyledTextBaseImp::RemoveStyleRun(int32_t index) {
  if (index < 0 || index >= (int32_t)mRecords.size()) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  // Kept because the run that moves into this index takes over the removed run's start.
  int32_t start = mRecords[index].start;
  RuntimeUnlockObject(mRecords[index].run);
  mRecords.erase(mRecords.begin() + index);
  Restart(index, start);
  // Gives memory back only when much of it is idle: with 10 runs left, the capacity must be above
  // 36.
  if (mRecords.capacity() > 2 * mRecords.size() + 16) mRecords.shrink_to_fit();
}

// Does not call Normalize, unlike GetStyleRun, so the index counts the records as they stand.
RuntimeObject* StyledTextBaseImp::GetStyleRunRange(int32_t index) {
  if (index < 0 || index >= (int32_t)mRecords.size()) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  return NewRangeObject(mRecords[index].start, mRecords[index].length);
}

// Answers the alignment of the first run touched, even if later runs in the range have another; 0
// when there is no run.
int32_t StyledTextBaseImp::GetParagraph(int32_t start, int32_t length) {
  Normalize();
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  if (first >= (int32_t)mRecords.size() || first > last) return 0;
  return mRecords[first].alignment;
}

// Sets whole runs and splits none: with runs 0-5 and 5-10, the range (3, 4) aligns both from 0 to
// 10.
void StyledTextBaseImp::SetParagraphAlignment(int32_t start, int32_t length, int32_t alignment) {
  Normalize();
  int32_t first, last;
  FindRuns(start, length, &first, &last);
  int32_t stop = std::min(last, (int32_t)mRecords.size() - 1);
  for (int32_t i = first; i <= stop; ++i) mRecords[i].alignment = alignment;
}
