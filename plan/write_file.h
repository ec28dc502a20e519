#pragma once
// Writing a file of the planning outputs whole or not at all (plan/atomic_file.h), for writers
// of bytes and for Qt's writers.
//
//   const int error = plan::writeFile("chart.svg", [&](QIODevice &device) { ... });
//   if (error != 0) ... "cannot write chart.svg: " + std::strerror(error)

#include <functional>
#include <string>

#include <QIODevice>

#include "plan/output.h"

namespace plan {

// Writes the file through write, which returns false where it could not produce the file;
// commits it only when write succeeded and every byte reached the disk. Returns 0, or the
// errno of the failure (EIO where write failed though every byte it wrote was written).
int writeFile(const std::string &path, const std::function<bool(Output &)> &write);
int writeFile(const std::string &path, const std::function<bool(QIODevice &)> &draw);

} // namespace plan
