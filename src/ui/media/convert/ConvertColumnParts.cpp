#include "ui/media/convert/ConvertColumnParts.h"

namespace tarnwick {

ConvertColumnParts ConvertColumnParts::standard() { return {}; }

} // namespace tarnwick
