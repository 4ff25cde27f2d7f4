#pragma once

#include <QString>
#include <QStringView>
#include <QXmlStreamAttributes>

#include <optional>
#include <vector>

namespace tarnwick {

// One element of a parsed XML document with its element children, kept as
// a plain tree so SVG artwork can be measured without drawing it.
struct SvgElement {
    QString name; // the local name, without a namespace prefix
    QXmlStreamAttributes attributes;
    std::vector<SvgElement> children;
    // Where the element's own XML text lies in the document, in UTF-16 units
    // of the text that was parsed: from "<" of its start tag to just after
    // its end tag, so `source.sliced(begin, end - begin)` is exactly its text.
    qsizetype begin = 0;
    qsizetype end = 0;

    bool hasAttribute(QStringView attribute) const { return attributes.hasAttribute(attribute.toString()); }
    QString attribute(QStringView attribute) const { return attributes.value(attribute.toString()).toString(); }
};

// The root element of a whole XML document, or none when the text is not
// well-formed XML. A document type declaration is refused like broken XML,
// so no entity it declares is ever expanded. Text, comments and processing
// instructions are not kept.
std::optional<SvgElement> parseXmlDocument(const QString& text);

} // namespace tarnwick
