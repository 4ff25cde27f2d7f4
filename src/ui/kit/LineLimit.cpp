#include "ui/kit/LineLimit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

namespace tarnwick {

QString limitedToLines(const QString& text, const QFont& font, int width, int lines)
{
    if (lines <= 0 || width <= 0 || text.isEmpty())
        return text;
    QTextLayout layout(text, font);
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
    shown.append(QFontMetricsF(font).elidedText(text.mid(starts[lines - 1]).simplified(), Qt::ElideRight, width));
    return shown.join(u'\n');
}

} // namespace tarnwick
