#pragma once
// The start-up probe on a real terminal: ask, read the replies for a bounded time, and decide
// how the graphics screen is shown.
#include <optional>

#include "platform/terminal/graphics/probe.h"
#include "platform/terminal/picture_layout.h"
#include "platform/terminal/terminal_size.h"

namespace lumenohm {

// Long enough for a terminal at the far end of a slow ssh link; a terminal that answers
// nothing at all costs this much once, at start.
inline constexpr int kProbeTimeoutMs = 300;

// Writes kProbeQuery to out_fd and reads in_fd until the DA1 reply has come or timeout_ms
// has passed. Bytes typed meanwhile come back in `leftover`. Never throws; a terminal that
// fails to answer gives an empty result.
ProbeResult probe_terminal(int in_fd, int out_fd, int timeout_ms);

// LUMENOHM_GRAPHICS: "cells", "sixel" or "kitty" forces that form; anything else (unset
// included) leaves the choice to the probe.
std::optional<GraphicsForm> forced_graphics_form(const char* value);

// Whether to probe at all: not for a forced cell form, and not inside tmux, which shows cells
// anyway and would take the kitty query for a window title.
bool probe_wanted(std::optional<GraphicsForm> forced, bool inside_tmux);

// The form (the forced one, else choose_graphics_form) and the cell size the replies give
// for a terminal of `size` cells.
TerminalGraphics graphics_from_probe(const ProbeResult& probe, TerminalSize size,
                                     bool inside_tmux, std::optional<GraphicsForm> forced);

}  // namespace lumenohm
