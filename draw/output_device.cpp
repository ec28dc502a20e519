/*
 * Collects written bytes in a string and hands them to the output once 64 KiB gather, and at flush
 * and destruction; reading always fails.
 */
#include "draw/output_device.h"

namespace draw {

OutputDevice::OutputDevice(files::Output &out) : m_out(out)
{
    m_buffer.reserve(kBlock);
    open(QIODevice::WriteOnly);
}

OutputDevice::~OutputDevice()
{
    flush();
}

bool OutputDevice::flush()
{
    const bool ok = m_out.write(m_buffer);
    m_buffer.clear();
    return ok;
}

qint64 OutputDevice::readData(char *, qint64)
{
    return -1;
}

qint64 OutputDevice::writeData(const char *data, qint64 size)
{
    // Once the output reports an error, every later write fails at once.
    if (m_out.error() != 0)
        return -1;
    m_buffer.append(data, static_cast<std::size_t>(size));
    if (m_buffer.size() >= kBlock && !flush())
        return -1;
    return size;
}

} // namespace draw
