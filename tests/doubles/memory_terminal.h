// The in-memory face of the console for tests: keys come from a script, the
// bell is counted, and the screen is read back from the Console itself. The
// frame last presented is kept: what a user would see at that moment.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace relk {

// Thrown when a flow asks for a key the script does not have.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script is exhausted") {}
};

class MemoryTerminal : public Terminal {
 public:
  void Present(const Frame& frame) override;
  Key ReadKey() override;
  void Bell() override { ++bells_; }

  // Queue keys. Type() queues each character of a text as its own key.
  void Press(const Key& key) { script_.push_back(key); }
  void Type(std::string_view text);
  bool ScriptDone() const { return script_.empty(); }
  size_t KeysLeft() const { return script_.size(); }
  int Bells() const { return bells_; }
  int Presents() const { return presents_; }
  int KeysRead() const { return keysRead_; }
  // The characters of a row of the frame last presented (blanks before the
  // first), as code page 437 bytes.
  std::string ShownRow(int row) const;

 private:
  std::deque<Key> script_;
  int bells_ = 0;
  int presents_ = 0;
  int keysRead_ = 0;
  Grid shown_{};
};

}  // namespace relk
