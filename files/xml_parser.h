#pragma once
// Streaming XML with expat, for the parts of a spreadsheet: elements reach the handlers with
// their namespace's URI and local name, text as it comes, in pieces. A part that declares a
// document type is refused (no spreadsheet's part has one, and it is where entity expansion
// would start; expat's own protection against it stays on), and so is one that nests its
// elements deeper than kMaxXmlDepth. A handler may stop the parse with its own problem.

#include <cstddef>
#include <string>
#include <string_view>

namespace files {

inline constexpr std::size_t kMaxXmlDepth = 128;

struct XmlName {
    std::string_view uri;   // empty where the name has no namespace
    std::string_view local; // "table-cell"
};

class XmlParser {
public:
    // part names the XML in problems: "content.xml line 3: not well-formed (invalid token)".
    explicit XmlParser(std::string part);
    virtual ~XmlParser();
    XmlParser(const XmlParser &) = delete;
    XmlParser &operator=(const XmlParser &) = delete;

    // Parses the next bytes; last where they end the part. False once the parse has stopped.
    bool feed(std::string_view bytes, bool last);
    // Why the parse stopped; empty while it goes on, or where it ended well.
    const std::string &problem() const { return m_problem; }
    // Whether a handler asked to stop without a problem (it has what it wanted).
    bool finished() const { return m_finished; }
    std::size_t depth() const { return m_depth; }

protected:
    // attributes: name, value, name, value, ..., nullptr; each name as XML_ParserCreateNS
    // gives it (see attribute()).
    virtual void start(XmlName name, const char **attributes) = 0;
    virtual void end(XmlName name) = 0;
    virtual void text(std::string_view text) = 0;

    // Stops the parse: with a problem, or (empty) because all that is wanted is read.
    void stop(std::string problem);
    // The value of the attribute with that local name (and URI, where one is given), nullptr
    // where it is not there.
    static const char *attribute(const char **attributes, std::string_view local,
                                 std::string_view uri = {});
    const std::string &part() const { return m_part; }
    void rename(std::string part) { m_part = std::move(part); }

private:
    static XmlName split(const char *name);
    static void onStart(void *self, const char *name, const char **attributes);
    static void onEnd(void *self, const char *name);
    static void onText(void *self, const char *text, int length);
    static void onDoctype(void *self, const char *, const char *, const char *, int);

    void *m_parser; // XML_Parser
    std::string m_part;
    std::string m_problem;
    std::size_t m_depth = 0;
    bool m_finished = false;
};

} // namespace files
