/*
 * Offers font families in a themed picker and passes the chosen one to the caller. The static part
 * orders the machine's families once; the constructor turns the offered list into options and
 * fixes them. After that refresh only moves the selection to what the current_ callback returns,
 * without adding options.
 */
#include "ui/photoeditor/FontPicker.h"

#include "platform/text/Localization.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/photoeditor/PanelCaption.h"
#include "ui/kit/ThemeText.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSet>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarnwick {

// For example, Zed, Georgia, abc, Futura, Zed gives Futura, Georgia, Zed, abc: the two preferred
// names in the order of kPreferred, then the rest with Z (0x5A) before a (0x61).
QStringList FontPicker::orderedFamilies(const QStringList& available)
{
    const QSet<QString> present(available.begin(), available.end());
    QSet<QString> preferred;
    QStringList ordered;
    for (const char* name : kPreferred) {
        const QString family = QString::fromUtf8(name);
        preferred.insert(family);
        if (present.contains(family))
            ordered.append(family);
    }
    // By code point: UTF-16 units would put a family beyond the basic plane
    // before one in the private-use area.
    std::vector<std::pair<std::u32string, QString>> others;
    // Drops repeats among the other families; the preferred ones cannot repeat, as they come from
    // walking kPreferred and not the available list.
    QSet<QString> taken;
    for (const QString& family : available) {
        if (preferred.contains(family) || taken.contains(family))
            continue;
        taken.insert(family);
        others.emplace_back(family.toStdU32String(), family);
    }
    std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, family] : others)
        ordered.append(family);
    return ordered;
}

const QStringList& FontPicker::families()
{
    // QFontDatabase needs the application object, so the first call has to come after it is made.
    // Fonts installed later are not picked up.
    static const QStringList kept = orderedFamilies(QFontDatabase::families());
    return kept;
}

FontPicker::FontPicker(std::function<QString()> current, std::function<void(const QString&)> choose,
                       const QStringList& offered, QWidget* parent)
    : QWidget(parent), current_(std::move(current))
{
    QList<ThemedPicker::Option> options;
    // A family that is not installed (the default text's on most Linux
    // machines) is still named first, drawn through the fallback face, so
    // the row never reads empty.
    const QString shown = current_();
    // An empty family adds no option of its own.
    if (!shown.isEmpty() && !offered.contains(shown))
        options.append({shown, shown});
    for (const QString& family : offered)
        options.append({family, family});
    picker_ = new ThemedPicker(std::move(options), current_());
    connect(picker_, &ThemedPicker::selectionChanged, this,
            [choose](const QVariant& family) { choose(family.toString()); });
    ThemeText* label = panelCaption(localized(u"Font"_s));
    // Changes a copy of the caption's style, so that only wrapping differs and the label stays on
    // one line beside the picker.
    label->setStyle([style = label->style()]() mutable {
        style.wraps = false;
        return style;
    }());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(picker_, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void FontPicker::refresh()
{
    picker_->setSelection(current_());
}

} // namespace tarnwick
