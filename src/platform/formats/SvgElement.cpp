#include "platform/formats/SvgElement.h"

#include <QXmlStreamReader>

namespace tarnwick {

std::optional<SvgElement> parseXmlDocument(const QString& text)
{
    QXmlStreamReader reader(text);
    std::optional<SvgElement> root;
    // The open elements from the root down; each points into its parent's
    // children, which do not move while a child is open.
    std::vector<SvgElement*> open;
    while (true) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::DTD)
            return std::nullopt;
        if (token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::StartElement) {
            SvgElement element;
            element.name = reader.name().toString();
            element.attributes = reader.attributes();
            // The reader stands just after the start tag, and no "<" can
            // stand inside a tag, so the last one before is where it opens.
            element.begin = text.lastIndexOf(u'<', reader.characterOffset() - 1);
            if (open.empty()) {
                root = std::move(element);
                open.push_back(&*root);
            } else {
                open.back()->children.push_back(std::move(element));
                open.push_back(&open.back()->children.back());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            open.back()->end = reader.characterOffset();
            open.pop_back();
        }
    }
    if (reader.hasError() || !root)
        return std::nullopt;
    return root;
}

} // namespace tarnwick
