#pragma once
// The start-up questions and what has come of them: asked once, answered whenever the replies
// come in (or never), waited for at most kProbeTimeoutMs, and turned into one TerminalSettings
// value as far as they have come.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/terminal/terminal_probe.h"

namespace lumenohm {

class StartupAnswers {
 public:
  // The bytes that ask the questions for `facts`, asked at now_ms.
  std::string ask(const TerminalFacts& facts, std::int64_t now_ms);
  bool asked() const { return asked_; }
  bool complete() const { return probe_.complete; }
  // How long the answers may still be waited for (0: not asked, all in, or too late).
  int wait_ms(std::int64_t now_ms) const;
  // Takes the terminal's replies; true when one of them answered a question asked.
  bool take(const std::vector<std::string>& replies);
  // What the answers so far make of a terminal of `size`.
  TerminalSettings settings(TerminalSize size) const {
    return terminal_settings(probe_, size, facts_);
  }
  // A line for the user once the terminal is theirs again, kept once.
  void keep_note(const std::string& note);
  const std::vector<std::string>& notes() const { return notes_; }

 private:
  bool asked_ = false;
  std::int64_t asked_at_ms_ = 0;
  TerminalFacts facts_;
  ProbeResult probe_;
  std::vector<std::string> notes_;
};

}  // namespace lumenohm
