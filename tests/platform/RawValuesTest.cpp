/*
 * Checks tables that pair enumeration cases with words, at compile time for completeness and order
 * and at run time for conversion both ways. The types come first, then their table specialisations
 * in the library's namespace, then the assertions and tests that use them. That order matters,
 * because a specialisation has to be declared before anything instantiates the template for its
 * type.
 */
#include "platform/RawValues.h"

#include <gtest/gtest.h>

using namespace tarnwick;

namespace {

// An enumeration whose words differ from its case names, so a table that
// were read by position or by case name would show.
class Season : public RawValueMembers<Season> {
public:
    enum Value { spring, summer, autumn };

    // Shortened and Shuffled inherit this list, so they differ from Season in their tables alone.
    static constexpr std::array<Value, 3> allCases{spring, summer, autumn};

    // The implicit conversions both ways let a bare Season::Value fill a table entry or be
    // compared with a Season.
    constexpr Season(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

// A plain enumeration, as the journal's kinds are.
enum class Tide { low, high };
// Its table below has as many entries as there are cases but names the first one twice, so
// counting entries would not be enough to refuse it.
enum class Repeated { once, twice };

// Tables the compiler must refuse: a case missing, and cases out of order.
class Shortened : public Season {
    using Season::Season;
};
// An inherited constructor keeps the access it has in Season, so the private using-declaration
// still lets entries be built from Season::Value.
class Shuffled : public Season {
    using Season::Season;
};

} // namespace

namespace tarnwick {

template <>
struct RawValueTable<Season> {
    static constexpr std::array<RawValue<Season>, 3> entries{{
        {Season::spring, "bloom"},
        {Season::summer, "heat"},
        {Season::autumn, "fall"},
    }};
};

template <>
struct RawValueTable<Shortened> {
    static constexpr std::array<RawValue<Shortened>, 2> entries{{
        {Season::spring, "bloom"},
        {Season::summer, "heat"},
    }};
};

template <>
struct RawValueTable<Shuffled> {
    static constexpr std::array<RawValue<Shuffled>, 3> entries{{
        {Season::summer, "heat"},
        {Season::spring, "bloom"},
        {Season::autumn, "fall"},
    }};
};

template <>
struct RawValueTable<Tide> {
    static constexpr std::array<RawValue<Tide>, 2> entries{{{Tide::low, "ebb"}, {Tide::high, "flood"}}};
};

template <>
struct RawValueTable<Repeated> {
    static constexpr std::array<RawValue<Repeated>, 2> entries{{{Repeated::once, "a"}, {Repeated::once, "b"}}};
};

} // namespace tarnwick

static_assert(namesEveryCaseInOrder<Tide>());
static_assert(!namesEveryCaseInOrder<Repeated>());
static_assert(namesEveryCaseInOrder<Season>());
static_assert(!namesEveryCaseInOrder<Shortened>());
static_assert(!namesEveryCaseInOrder<Shuffled>());

namespace {

TEST(RawValuesTest, EveryCaseRoundTripsThroughItsOwnWord)
{
    const struct {
        Season::Value value;
        const char* word;
    } cases[] = {{Season::spring, "bloom"}, {Season::summer, "heat"}, {Season::autumn, "fall"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(rawValue(Season(c.value)), c.word);
        EXPECT_EQ(Season(c.value).rawValue(), c.word);
        EXPECT_EQ(fromRawValue<Season>(QString::fromLatin1(c.word)), c.value);
        EXPECT_EQ(Season::fromRawValue(QString::fromLatin1(c.word)), c.value);
    }
}

TEST(RawValuesTest, APlainEnumerationRoundTripsThroughItsWords)
{
    EXPECT_EQ(rawValue(Tide::low), "ebb");
    EXPECT_EQ(rawValue(Tide::high), "flood");
    EXPECT_EQ(fromRawValue<Tide>(u"ebb"), Tide::low);
    EXPECT_EQ(fromRawValue<Tide>(u"flood"), Tide::high);
    // "high" is the name of a case, while its word is "flood".
    EXPECT_EQ(fromRawValue<Tide>(u"high"), std::nullopt);
}

TEST(RawValuesTest, OnlyTheExactWordNamesACase)
{
    // Near misses of the three words: empty, other capitals, a space at either end, a letter too
    // few or too many, and finally the case names themselves.
    for (const char* text : {"", "Bloom", "HEAT", "heat ", " fall", "fal", "falls", "spring",
                             "summer", "autumn"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRawValue<Season>(QString::fromLatin1(text)), std::nullopt);
        EXPECT_EQ(Season::fromRawValue(QString::fromLatin1(text)), std::nullopt);
    }
}

} // namespace
