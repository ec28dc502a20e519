#pragma once
// A QIODevice over a files::Output, so that Qt's writers (QPdfWriter, QSvgGenerator,
// QImage::save) put their bytes through the same checked outputs as everything else. Opened for
// writing on construction; bytes are collected into blocks of 64 KiB and handed on when a
// block is full and at flush().

#include <string>

#include <QIODevice>

#include "files/output.h"

namespace draw {

class OutputDevice final : public QIODevice {
public:
    explicit OutputDevice(files::Output &out);
    ~OutputDevice() override;

    // Hands on what is collected. False once the output has failed.
    bool flush();

protected:
    qint64 readData(char *data, qint64 size) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    static constexpr std::size_t kBlock = 1 << 16;
    files::Output &m_out;
    std::string m_buffer;
};

} // namespace draw
