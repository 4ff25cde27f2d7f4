#include "media/formats/FBXReader.h"

#include "media/formats/FBXBinaryReader.h"
#include "media/formats/FBXTextParser.h"

namespace tarnwick::FBXReader {

QByteArrayView binaryMagic()
{
    static constexpr char kMagic[] = "Kaydara FBX Binary  \0\x1a";
    // The literal's own closing NUL is the signature's last byte.
    return QByteArrayView(kMagic, 23);
}

QString string(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes);
}

std::vector<FBXNode> parse(QByteArrayView data)
{
    if (data.startsWith(binaryMagic()))
        return FBXBinaryReader::readDocument(data);
    return FBXTextParser::parseDocument(data);
}

} // namespace tarnwick::FBXReader
