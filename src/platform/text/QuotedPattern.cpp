#include "platform/text/QuotedPattern.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString quotedPattern(QStringView text)
{
    QString quoted = u"\\Q"_s;
    quoted.reserve(text.size() + 4);
    for (qsizetype index = 0; index < text.size(); ++index) {
        // "\E" becomes "\" (closed, quoted as "\\"), then a fresh quote
        // opens before the "E".
        if (text[index] == u'\\' && index + 1 < text.size() && text[index + 1] == u'E')
            quoted += u"\\E\\\\\\Q"_s;
        else
            quoted += text[index];
    }
    quoted += u"\\E"_s;
    return quoted;
}

} // namespace tarnwick
