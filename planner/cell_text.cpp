/*
 * Shortens very long cell texts to their start and end without splitting a UTF-8 sequence.
 */
#include "planner/cell_text.h"

namespace planner {

namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string shownText(std::string_view text)
{
    if (text.size() <= kShownBytes)
        return std::string(text);
    constexpr std::size_t kPart = 1500;
    std::size_t head = kPart;
    // Steps back while text[head] continues a sequence, so the head stops before a lead byte; the
    // tail steps forward the same way.
    while (head > 0 && continuationByte(text[head]))
        --head;
    std::size_t tail = text.size() - kPart;
    while (tail < text.size() && continuationByte(text[tail]))
        ++tail;
    std::string shown(text.substr(0, head));
    shown += " … ";
    shown += text.substr(tail);
    return shown;
}

} // namespace planner
