#pragma once

#include "media/formats/MayaAscii.h"

#include <cstdint>
#include <vector>

namespace tarnwick::test {

// A mesh's faces written out face by face, as a test states them.
inline MayaAscii::Faces faces(const std::vector<std::vector<std::int64_t>>& each)
{
    MayaAscii::Faces all;
    for (const std::vector<std::int64_t>& face : each) {
        all.entries.insert(all.entries.end(), face.begin(), face.end());
        all.close();
    }
    return all;
}

} // namespace tarnwick::test
