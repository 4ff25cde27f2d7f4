#include "ui/kit/LineLimit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

namespace tarnwick {

QString elidedAtWordEnd(const QString& text, const QFont& font, int width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const QString separators = QStringLiteral("\u00B7,;:\u2013\u2014-");
    for (qsizetype end = text.lastIndexOf(u' '); end > 0; end = text.lastIndexOf(u' ', end - 1)) {
        QString head = text.left(end);
        while (!head.isEmpty() && (head.back().isSpace() || separators.contains(head.back())))
            head.chop(1);
        if (!head.isEmpty() && metrics.horizontalAdvance(head + ellipsis) <= width)
            return head + ellipsis;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

QString limitedToLines(const QString& text, const QFont& font, int width, int lines, TextCut cut)
{
    if (lines <= 0 || width <= 0 || text.isEmpty())
        return text;
    // A line break of the text ends a line as the label draws it; the
    // layout breaks only at its own separator, which takes the same place.
    QString laidOut = text;
    laidOut.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<int> starts;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        starts.append(line.textStart());
        if (starts.size() > lines)
            break;
    }
    layout.endLayout();
    if (starts.size() <= lines)
        return text;
    QStringList shown;
    for (int line = 0; line + 1 < lines; ++line)
        shown.append(text.mid(starts[line], starts[line + 1] - starts[line]).trimmed());
    // The last line shown runs to the text's next line break at most: what
    // follows a break is on lines not shown, so the line ends marked.
    QString last = text.mid(starts[lines - 1]);
    if (const qsizetype lineBreak = last.indexOf(u'\n'); lineBreak >= 0)
        last = last.left(lineBreak).simplified() + QChar(0x2026);
    else
        last = last.simplified();
    shown.append(cut == TextCut::atWordEnd ? elidedAtWordEnd(last, font, width)
                                           : QFontMetricsF(font).elidedText(last, Qt::ElideRight, width));
    return shown.join(u'\n');
}

} // namespace tarnwick
