#pragma once

#include <cstdint>

// What the last send run did with a row of the list, as the grid shows it until the next
// import: nothing yet (no run reached it), or sent, failed, maybe sent (no answer came),
// left out as sent before, left out for the suppression list, or not reached; and, from the
// reports fetched afterwards, bounced (the mail went out and came back as undeliverable for good).
enum class RowState : std::uint8_t { None, Sent, Failed, Unsure, Skipped, Suppressed, Left, Bounced };
