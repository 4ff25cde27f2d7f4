#include "platform/files/LowerName.h"

#include "platform/files/PathExtension.h"

#include <algorithm>

namespace tarnwick {

LowerName::LowerName(QStringView name)
{
    if (!std::ranges::all_of(name, [](QChar c) { return c.unicode() < 0x80; })) {
        // Beyond ASCII a character may lower-case to another length or into
        // ASCII (the Kelvin sign to "k"): Qt's own rules decide.
        other_ = name.toString().toLower();
        text_ = other_;
        return;
    }
    ascii_.resize(name.size());
    std::ranges::transform(name, ascii_.begin(), [](QChar c) {
        const char16_t unit = c.unicode();
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
    });
    text_ = QStringView(ascii_.constData(), ascii_.size());
}

QString LowerName::extension() const
{
    const QStringView extension = pathExtensionView(text_);
    return QString::fromRawData(reinterpret_cast<const QChar*>(extension.data()), extension.size());
}

} // namespace tarnwick
