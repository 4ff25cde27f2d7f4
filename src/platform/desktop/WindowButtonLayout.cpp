/*
 * Turns the button settings of two desktops into one Layout. Both parsers read the left side first
 * and share a list of the buttons already placed, so a button named twice keeps its first place.
 * The same list shows whether the setting named a button at all; if not, the caller gets none
 * instead of an empty layout. readKde() only finds the two values and leaves their meaning to
 * fromKde().
 */
#include "platform/desktop/WindowButtonLayout.h"

#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QStringList>

namespace tarnwick::WindowButtonLayout {
namespace {

std::optional<Button> gnomeButton(QStringView name)
{
    if (name == u"close")
        return Button::close;
    if (name == u"minimize")
        return Button::minimize;
    if (name == u"maximize")
        return Button::maximize;
    return std::nullopt;
}

std::optional<Button> kdeButton(QChar letter)
{
    switch (letter.unicode()) {
    case u'X': return Button::close;
    case u'I': return Button::minimize;
    case u'A': return Button::maximize;
    default: return std::nullopt;
    }
}

// Adds what it places to `taken`, so the order of the calls matters: "close:close,minimize" puts
// close at the left and leaves only minimize for the right.
QList<Button> gnomeSide(QStringView side, QList<Button>& taken)
{
    QList<Button> buttons;
    for (const QStringView name : side.split(u',')) {
        const std::optional<Button> button = gnomeButton(name.trimmed());
        if (button && !taken.contains(*button)) {
            buttons.append(*button);
            taken.append(*button);
        }
    }
    return buttons;
}

QList<Button> kdeSide(const QString& letters, QList<Button>& taken)
{
    QList<Button> buttons;
    for (const QChar letter : letters) {
        const std::optional<Button> button = kdeButton(letter);
        if (button && !taken.contains(*button)) {
            buttons.append(*button);
            taken.append(*button);
        }
    }
    return buttons;
}

} // namespace

Layout standard() { return {{}, {Button::minimize, Button::maximize, Button::close}}; }

std::optional<Layout> fromGnome(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    QList<Button> taken;
    Layout layout;
    layout.left = gnomeSide(QStringView(text).first(colon < 0 ? text.size() : colon), taken);
    // A colon at the very end is fine: in "close:" it stands at 5, and slicing from 6, the size of
    // the text, gives an empty side.
    if (colon >= 0)
        layout.right = gnomeSide(QStringView(text).sliced(colon + 1), taken);
    if (taken.isEmpty())
        return std::nullopt;
    return layout;
}

std::optional<Layout> fromKde(const QString& left, const QString& right)
{
    QList<Button> taken;
    Layout layout;
    layout.left = kdeSide(left, taken);
    layout.right = kdeSide(right, taken);
    if (taken.isEmpty())
        return std::nullopt;
    return layout;
}

std::optional<Layout> readKde(const QString& configFolder)
{
    // A settings file of a few kilobytes; read whole only when it is one.
    const WholeFile file = readWholeFile(nativePath(configFolder + QStringLiteral("/kwinrc")), 1 << 20);
    if (file.error != 0)
        return std::nullopt;
    // With neither key in the file, "MS" names no button known here and "HIAX" gives minimize,
    // maximize and close, the same as standard().
    QString left = QStringLiteral("MS");
    QString right = QStringLiteral("HIAX");
    bool inGroup = false;
    for (const QByteArray& raw : file.content.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // The whole line must match, so the keys of a nested group, which has a second pair of
            // brackets, are passed over.
            inGroup = line == QStringLiteral("[org.kde.kdecoration2]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals < 0)
            continue;
        // Only the first "=" splits the line. A key given twice keeps its later value, and an
        // empty value replaces the default, leaving that side without buttons.
        const QString key = line.first(equals).trimmed();
        const QString value = line.sliced(equals + 1).trimmed();
        if (key == QStringLiteral("ButtonsOnLeft"))
            left = value;
        else if (key == QStringLiteral("ButtonsOnRight"))
            right = value;
    }
    return fromKde(left, right);
}

} // namespace tarnwick::WindowButtonLayout
