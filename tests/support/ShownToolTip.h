#pragma once

#include <QString>
#include <QTextDocument>

namespace tarnwick::test {

// The text a tool tip of `tip` shows, read the way Qt's tip label reads it:
// as markup when Qt takes it for rich text, else as typed. `hasPicture`
// tells whether the markup holds an image the tip would load.
inline QString shownToolTip(const QString& tip, bool* hasPicture = nullptr)
{
    QTextDocument document;
    if (Qt::mightBeRichText(tip))
        document.setHtml(tip);
    else
        document.setPlainText(tip);
    if (hasPicture)
        *hasPicture = document.toHtml().contains(QLatin1String("<img"));
    return document.toPlainText();
}

} // namespace tarnwick::test
