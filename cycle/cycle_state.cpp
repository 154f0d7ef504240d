/*
 * Holds the one shared state object, built on the first call.
 */
#include "cycle/cycle_state.h"

namespace lumenohm {

CycleState& cycle_state() {
  static CycleState state;
  return state;
}

}  // namespace lumenohm
