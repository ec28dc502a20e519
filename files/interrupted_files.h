#pragma once
// Temporary files that an interrupt removes: while a file is written whole (atomic_file.h),
// SIGINT, SIGTERM or SIGHUP would end the process with the half-written temporary file left
// beside the target. Each name watched here is unlinked by the signal's handler, which then
// ends the process by the same signal as before (its exit status stays that of the signal).
//
// The handlers are installed with the first watched name, and only for a signal that still
// has its default action: a program that handles or ignores one itself keeps doing so.
// Names are copied into fixed slots (no allocation in the handler); a name that finds no free
// slot, or is longer than a slot, is written all the same but not removed on an interrupt.
//
//   const int slot = files::watchTemporaryFile(".plan.pdf.a1b2c3");
//   ...                                  // Ctrl+C here removes .plan.pdf.a1b2c3
//   files::forgetTemporaryFile(slot);    // renamed or removed: nothing to remove any more

#include <string_view>

namespace files {

// Watches the name; returns its slot, or -1 where it cannot be watched.
int watchTemporaryFile(std::string_view path);

// Ends the watch of a slot that watchTemporaryFile returned; -1 does nothing.
void forgetTemporaryFile(int slot);

} // namespace files
