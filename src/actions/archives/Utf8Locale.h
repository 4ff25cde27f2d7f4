#pragma once

#include <locale.h>

namespace tarnwick::Archive {

// libarchive converts recorded names into the character set of the calling
// thread's locale. Under C.UTF-8, names recorded as UTF-8 stay UTF-8 and raw
// names stay their bytes, whatever locale the program was started in.
class Utf8Locale {
public:
    Utf8Locale() : previous_(::uselocale(utf8())) {}
    ~Utf8Locale() { ::uselocale(previous_); }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    // Made once and kept; none (which leaves the locale as it is) when the
    // system lacks it.
    static locale_t utf8()
    {
        static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        return locale;
    }

    locale_t previous_;
};

} // namespace tarnwick::Archive
