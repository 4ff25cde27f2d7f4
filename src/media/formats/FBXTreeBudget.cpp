/*
 * Keeps a falling count of the bytes a tree may still take, and throws once a request exceeds it.
 */
#include "media/formats/FBXTreeBudget.h"

#include "media/formats/FBXError.h"
#include "media/formats/FBXNode.h"
#include "platform/text/Localization.h"

namespace tarnwick::FBX {

void TreeBudget::take(std::uint64_t bytes)
{
    // Comparing before subtracting keeps the unsigned count from wrapping around.
    if (bytes > left_)
        throw FBXError::tooLarge(localized(QStringLiteral("over 3 GB of data")));
    left_ -= bytes;
}

void TreeBudget::takeNode()
{
    take(sizeof(FBXNode));
}

void TreeBudget::takeValue()
{
    take(sizeof(FBXValue));
}

} // namespace tarnwick::FBX
