#pragma once
// Writing a drawn file (a chart, a report, the plant's form) whole or not at all through Qt's
// writers (files/write_file.h, draw/output_device.h).
//
//   const int error = draw::writeFile("chart.svg", [&](QIODevice &device) { ... });
//   if (error != 0) ... "cannot write chart.svg: " + std::strerror(error)

#include <functional>
#include <string>

class QIODevice;

namespace draw {

// Writes the file through Qt's writer draw, which returns false where it could not produce
// the file; commits it only when draw succeeded and every byte reached the disk. Returns 0, or
// the errno of the failure (EIO where draw failed though every byte it wrote was written).
int writeFile(const std::string &path, const std::function<bool(QIODevice &)> &draw);

} // namespace draw
