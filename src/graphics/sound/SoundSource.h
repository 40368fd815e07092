// Where a Sound's samples come from: a file that the C library can open by
// its native path. The files layer (above this one) hands in its folder
// items through this interface; resources hand in a plain path. A source is
// owned by the one implementation that holds it.
#pragma once
#include <string>

class SoundSource {
 public:
  virtual ~SoundSource() {}
  // A new source for the same file (the caller owns it); null when none.
  virtual SoundSource* Clone() const = 0;
  // The path fopen takes; empty when the file has none.
  virtual std::string NativePath() const = 0;
};

// A source named by a path and nothing else.
class SoundPathSource : public SoundSource {
 public:
  explicit SoundPathSource(std::string path) : mPath(std::move(path)) {}
  SoundSource* Clone() const override { return new SoundPathSource(mPath); }
  std::string NativePath() const override { return mPath; }

 private:
  std::string mPath;
};
