/*
 * Wraps a namespace-aware expat parser for reading a spreadsheet's XML parts in pieces. Each
 * static callback takes the XmlParser back from expat's user data and does nothing once the parse
 * has stopped. The start and end callbacks track the nesting depth, and every callback passes
 * names split into URI and local part to a subclass's start, end and text. stop() halts expat and
 * records either a finish or a problem, and feed() tells that halt apart from malformed input.
 */
#include "files/xml_parser.h"

#include <cstring>

#include <expat.h>

namespace files {

namespace {

// Between a namespace's URI and the local name, in the names expat hands on: no XML name or
// URI holds it.
constexpr char kSeparator = '\x01';

XML_Parser parser(void *p)
{
    return static_cast<XML_Parser>(p);
}

} // namespace

XmlParser::XmlParser(std::string part)
    : m_parser(XML_ParserCreateNS(nullptr, kSeparator)), m_part(std::move(part))
{
    // The callbacks get this object back as their first argument, so it must not move while
    // parsing.
    XML_SetUserData(parser(m_parser), this);
    XML_SetElementHandler(parser(m_parser), onStart, onEnd);
    XML_SetCharacterDataHandler(parser(m_parser), onText);
    XML_SetStartDoctypeDeclHandler(parser(m_parser), onDoctype);
}

XmlParser::~XmlParser()
{
    XML_ParserFree(parser(m_parser));
}

bool XmlParser::feed(std::string_view bytes, bool last)
{
    if (!m_problem.empty() || m_finished)
        return false;
    // A handler's stop() also makes XML_Parse return an error status. The checks on m_problem and
    // m_finished keep that from being reported as malformed XML.
    if (XML_Parse(parser(m_parser), bytes.data(), static_cast<int>(bytes.size()), last) ==
            XML_STATUS_ERROR &&
        m_problem.empty() && !m_finished) {
        m_problem = m_part + " line " + std::to_string(XML_GetCurrentLineNumber(parser(m_parser))) +
                    ": not well-formed XML (" +
                    XML_ErrorString(XML_GetErrorCode(parser(m_parser))) + ")";
    }
    return m_problem.empty() && !m_finished;
}

void XmlParser::stop(std::string problem)
{
    if (!m_problem.empty() || m_finished)
        return;
    if (problem.empty())
        m_finished = true;
    else
        m_problem = std::move(problem);
    // XML_FALSE makes the halt final: the parse cannot be resumed.
    XML_StopParser(parser(m_parser), XML_FALSE);
}

const char *XmlParser::attribute(const char **attributes, std::string_view local,
                                 std::string_view uri)
{
    // The array holds pairs and ends at a null name. With no uri given, the first attribute whose
    // local name matches is returned, whatever its namespace.
    for (const char **a = attributes; *a != nullptr; a += 2) {
        const XmlName name = split(*a);
        if (name.local == local && (uri.empty() || name.uri == uri))
            return a[1];
    }
    return nullptr;
}

XmlName XmlParser::split(const char *name)
{
    const std::string_view whole(name);
    const std::size_t at = whole.find(kSeparator);
    // A name with no namespace keeps its whole text as the local part. The views point into
    // expat's strings, which stay valid only during the handler call.
    if (at == std::string_view::npos)
        return {{}, whole};
    return {whole.substr(0, at), whole.substr(at + 1)};
}

void XmlParser::onStart(void *self, const char *name, const char **attributes)
{
    auto *p = static_cast<XmlParser *>(self);
    if (!p->m_problem.empty() || p->m_finished)
        return;
    // The depth goes up before the test, so the element that would be level kMaxXmlDepth + 1 stops
    // the parse and never reaches start().
    if (++p->m_depth > kMaxXmlDepth) {
        p->stop(p->m_part + " nests its elements deeper than " + std::to_string(kMaxXmlDepth) +
                ", the most a spreadsheet's part may");
        return;
    }
    p->start(split(name), attributes);
}

void XmlParser::onEnd(void *self, const char *name)
{
    auto *p = static_cast<XmlParser *>(self);
    if (!p->m_problem.empty() || p->m_finished)
        return;
    --p->m_depth;
    p->end(split(name));
}

void XmlParser::onText(void *self, const char *text, int length)
{
    auto *p = static_cast<XmlParser *>(self);
    if (!p->m_problem.empty() || p->m_finished)
        return;
    p->text(std::string_view(text, static_cast<std::size_t>(length)));
}

void XmlParser::onDoctype(void *self, const char *, const char *, const char *, int)
{
    auto *p = static_cast<XmlParser *>(self);
    // stop() leaves an earlier problem or finish in place.
    p->stop(p->m_part + " declares a document type, which no spreadsheet's part does");
}

} // namespace files
