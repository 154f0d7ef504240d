/*
 * Stores the facts and the time of asking, from which wait_ms counts down until take has completed
 * probe_.
 */
#include "backends/terminal/startup_answers.h"

#include <algorithm>

namespace lumenohm {

std::string StartupAnswers::ask(const TerminalFacts& facts, std::int64_t now_ms) {
  facts_ = facts;
  asked_ = true;
  asked_at_ms_ = now_ms;
  return probe_query(probe_questions(facts_));
}

int StartupAnswers::wait_ms(std::int64_t now_ms) const {
  if (!asked_ || probe_.complete) return 0;
  return static_cast<int>(std::max<std::int64_t>(0, asked_at_ms_ + kProbeTimeoutMs - now_ms));
}

bool StartupAnswers::take(const std::vector<std::string>& replies) {
  bool taken = false;
  // The call stands left of the ||, so replies after the first match still reach probe_.
  for (const std::string& reply : replies) taken = take_probe_reply(reply, probe_) || taken;
  // Replies that come before ask are still recorded, but reported as false.
  return taken && asked_;
}

void StartupAnswers::keep_note(const std::string& note) {
  if (!note.empty() && std::find(notes_.begin(), notes_.end(), note) == notes_.end())
    notes_.push_back(note);
}

}  // namespace lumenohm
