// Number texts: rounding within a width and thousands separators, 8-bit and
// wide alike, under the default and a changed locale record.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>

#include "tests/util/strfile_text.h"
#include "util/ocountry.h"
#include "util/strnum.h"

template <class C>
class StrNum : public ::testing::Test {
protected:
    void TearDown() override
    {
        ocountry.decimal = '.';
        ocountry.thousands = ',';
    }
};
using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StrNum, CharTypes);

struct RoundCase {
    const char* in;
    int places, width;
    const char* out;
};

struct CommaCase {
    const char* in;
    const char* out;
};

// Runs `edit` on each case's text in a marked buffer and checks the result
// pointer, the text, and that no place beyond the longer of the text and
// the result was written.
template <class C, class Case, size_t N, class F>
void ExpectEdits(const char* what, const Case (&cases)[N], F edit)
{
    for (const Case& c : cases) {
        Buf<C> b(c.in);
        EXPECT_EQ(edit((C*)b, c), b.b) << what << " '" << c.in << "'";
        EXPECT_EQ(b.str(), c.out) << what << " '" << c.in << "'";
        size_t used = std::max(strlen(c.in), strlen(c.out)) + 1;
        for (size_t i = used; i < used + 4; i++)
            EXPECT_EQ(b.b[i], (C)0x7F) << what << " '" << c.in << "' wrote place " << i;
    }
}

const RoundCase kRound[] = {
    {"2.345", 2, 10, "2.35"},
    {"2.344", 2, 10, "2.34"},
    {"9.996", 2, 10, "10.00"},
    {"99.95", 1, 10, "100.0"},
    {"9.996", 2, 4, "10.0"},      // places cut to 2; the carry's digit costs one decimal
    {"0.995", 2, 10, "1.00"},
    {"12", 2, 10, "12.00"},
    {"12", 0, 10, "12"},
    {"12", 3, 5, "12.00"},       // places cut to the width
    {"1.75", 0, 10, "1"},        // no rounding at 0 places
    {"3.14159", 4, 5, "3.142"},
    {"1.5", 3, 10, "1.500"},
    {"1.25", 2, 10, "1.25"},
    {"19.9", 0, 10, "19"},
    {"1.5E-9", 2, 10, "0.00"},
    {"1.5E+3", 2, 10, "1.5E+3"},
    {"1.5e-4", 2, 10, "0.00"},    // -4 is not above -places-2
    {"1.5e-4", 3, 10, "1.5e-4"},
    {"1.5e-3", 2, 10, "1.5e-3"},
    {"7.", 2, 10, "7.00"},
    {"12345", 2, 5, "12345"},     // the integer part fills the width
};

TYPED_TEST(StrNum, Round)
{
    using C = TypeParam;
    ExpectEdits<C>("strround", kRound, [](C* s, const RoundCase& c) { return strround(s, c.places, c.width); });
}

TYPED_TEST(StrNum, RoundSigned)
{
    using C = TypeParam;
    const RoundCase cases[] = {
        {"-0.999", 2, 10, "-1.00"},
        {"-2.345", 2, 10, "-2.35"},
        {"2.345", 2, 10, "2.35"},
        {"-12", 3, 5, "-12.0"},  // the sign takes one place of the width
        {"-9.96", 1, 10, "-10.0"},
    };
    ExpectEdits<C>("strroundsigned", cases,
                   [](C* s, const RoundCase& c) { return strroundsigned(s, c.places, c.width); });
}

// Texts of a field (blanks around the number) and carries at the width: the result never
// passes the width; markers right after the width's buffer stay.
TYPED_TEST(StrNum, RoundStaysWithinWidth)
{
    using C = TypeParam;
    struct Case {
        bool sign;
        const char* in;
        int places, width;
        const char* out;
    };
    const Case cases[] = {
        {false, " 12", 2, 5, " 12.0"},
        {false, "12  ", 2, 5, "12  "},      // no room left
        {false, "   7", 3, 6, "   7.0"},
        {false, "12", 2, 3, "12"},          // the point alone would not fit
        {false, "9.96", 1, 3, "10"},        // the carry leaves no decimal
        {false, "99.96", 1, 5, "100.0"},
        {false, "0", 2, 4, "0.00"},
        {true, "- 12", 2, 6, "- 12.0"},
        {true, "-12  ", 1, 5, "-12  "},
        {true, "-9.96", 1, 4, "-10"},
        {true, "-3", 2, 5, "-3.00"},
    };
    for (const Case& c : cases) {
        Buf<C> b(c.in);
        C* r = c.sign ? strroundsigned((C*)b, c.places, c.width) : strround((C*)b, c.places, c.width);
        EXPECT_EQ(r, b.b) << c.in;
        EXPECT_EQ(b.str(), c.out) << c.in << " width " << c.width;
        EXPECT_LE((int)b.str().size(), c.width) << c.in;
        // Past the width's buffer (or the text's own, when it came in longer) nothing is written.
        int from = std::max(c.width, (int)strlen(c.in)) + 1;
        for (int i = from; i < from + 8; i++)
            EXPECT_EQ(b.b[i], (C)0x7F) << c.in << " wrote place " << i << " past width " << c.width;
    }
}

TYPED_TEST(StrNum, RoundWithLocalePoint)
{
    using C = TypeParam;
    ocountry.decimal = ',';
    Buf<C> b("2,345");
    strround((C*)b, 2, 10);
    EXPECT_EQ(b.str(), "2,35");
    Buf<C> e("12");
    strround((C*)e, 2, 10);
    EXPECT_EQ(e.str(), "12,00");
}

TYPED_TEST(StrNum, Comma)
{
    using C = TypeParam;
    const CommaCase cases[] = {
        {"     1234567", "   1,234,567"},
        {"   12,34", "   1,234"},
        {"  1234.5678", " 1,234.5678"},  // only the integer part
        {"   1,234", "   1,234"},          // already placed
        {"  12,3,4", "   1,234"},         // misplaced separators removed
        {"    123", "    123"},
        {"  -1234", " -1,234"},
        {"$  1234567", "$1,234,567"},     // the first character comes back
        {" 12345", "12,345"},              // exactly the room needed
        {"1234", "1234"},                  // no room: the separator at the front goes again
    };
    ExpectEdits<C>("strcomma", cases, [](C* s, const CommaCase&) { return strcomma(s); });
}

TYPED_TEST(StrNum, NoComma)
{
    using C = TypeParam;
    const CommaCase cases[] = {
        {"   1,234", "    1234"},
        {"   1,234,567", "     1234567"},
        {"12", "12"},
        {",", " "},
    };
    ExpectEdits<C>("strnocomma", cases, [](C* s, const CommaCase&) { return strnocomma(s); });
}

TYPED_TEST(StrNum, CommaWithLocaleSeparators)
{
    using C = TypeParam;
    ocountry.decimal = ',';
    ocountry.thousands = '.';
    Buf<C> b("   1234567,25");
    strcomma((C*)b);
    EXPECT_EQ(b.str(), " 1.234.567,25");
    strnocomma((C*)b);
    EXPECT_EQ(b.str(), "   1234567,25");
}
