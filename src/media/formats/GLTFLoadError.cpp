/*
 * Builds the errors of the glTF loader, each from a kind, a raw detail and a message. Only the
 * fixed text goes through localized(); the detail is joined on afterwards, so one translation
 * serves whatever part or file is named.
 */
#include "media/formats/GLTFLoadError.h"

#include "platform/text/Localization.h"

namespace tarnwick::GLTF {

LoadError LoadError::corrupt(const QString& detail)
{
    return {Kind::corrupt, detail,
            localized(QStringLiteral("glTF file is damaged (")) + detail + QStringLiteral(")")};
}

LoadError LoadError::unsupported(const QString& what)
{
    return {Kind::unsupported, what, what + localized(QStringLiteral(" is not supported in the preview"))};
}

LoadError LoadError::missingFile(const QString& name)
{
    return {Kind::missingFile, name, localized(QStringLiteral("glTF refers to a missing file: ")) + name};
}

LoadError LoadError::notGLTF()
{
    return {Kind::notGLTF, {}, localized(QStringLiteral("Not a glTF file"))};
}

LoadError LoadError::noGeometry()
{
    return {Kind::noGeometry, {}, localized(QStringLiteral("glTF file has no meshes to show"))};
}

} // namespace tarnwick::GLTF
