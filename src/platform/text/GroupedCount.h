#pragma once

#include <QString>

namespace tarnwick {

// A count with its digits grouped by the current locale's rule and a
// narrow no-break space (U+202F) between the groups, whatever separator the
// locale itself uses, so that large counts read the same in every language
// and never break across lines: 1234567 → "1 234 567". The plain decimal
// number when the locale's formatter cannot be made. Any thread.
QString groupedCount(qint64 count);

} // namespace tarnwick
