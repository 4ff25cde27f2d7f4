// The half of TabModel that gives the list's row shading its values.

#include "core/panes/TabModel.h"

namespace tarnwick {

std::optional<QList<qint64>> TabModel::shadingValues(RowShading shading) const
{
    if (shading != RowShading::size && shading != RowShading::date)
        return std::nullopt;
    // One slot, keyed by the shading: asking for dates after sizes replaces the sizes.
    std::optional<std::pair<int, QList<qint64>>>& kept = listing_.shadingValues;
    if (kept && kept->first == int(shading))
        return kept->second;
    QList<qint64> values;
    values.reserve(displayItems().size());
    for (const FileItem& item : displayItems()) {
        if (item.isParentLink)
            values.append(0);
        else if (shading == RowShading::date)
            values.append(std::max<qint64>(item.dateModified.toSecsSinceEpoch(), 1));
        else if (item.isDirectory && !item.isSymlink)
            values.append(folderSizes().value(item.url, 0));
        else
            values.append(item.size);
    }
    kept.emplace(int(shading), values);
    return values;
}

} // namespace tarnwick
