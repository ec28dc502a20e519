#pragma once
// Writing a file whole or not at all (files/atomic_file.h) through a writer of bytes.
//
//   const int error = files::writeFile("plan.csv", [&](files::Output &out) { ... });
//   if (error != 0) ... "cannot write plan.csv: " + std::strerror(error)

#include <functional>
#include <string>

#include "files/output.h"

namespace files {

// Writes the file through write, which returns false where it could not produce the file;
// commits it only when write succeeded and every byte reached the disk. Returns 0, or the
// errno of the failure (EIO where write failed though every byte it wrote was written).
int writeFile(const std::string &path, const std::function<bool(Output &)> &write);

// The same for a library that writes a file by its name (libxlsxwriter): write gets the name of
// the temporary file to fill (files/atomic_file.h, writtenName()), which is put in place only
// where write succeeded.
int writeNamedFile(const std::string &path, const std::function<bool(const std::string &)> &write);

} // namespace files
