// Text helpers, bounded copies and file-name cleaning, 8-bit and wide alike.
#include <gtest/gtest.h>

#include "tests/util/strfile_text.h"
#include "util/strfname.h"
#include "util/strtext.h"
#include "util/xstrncpy.h"

// Each TYPED_TEST below runs twice, once with TypeParam as char and once as wchar_t, so a helper
// must give the same text for both.
template <class C>
class StrText : public ::testing::Test {};
using CharTypes = ::testing::Types<char, wchar_t>;
TYPED_TEST_SUITE(StrText, CharTypes);

// Cases are written as narrow text for both character types, with the results read back through
// str().
struct WidthCase {
    const char* in;
    int n;
    const char* out;
};

TYPED_TEST(StrText, Justify)
{
    using C = TypeParam;
    // Leading blanks go first, then the text is cut or padded to exactly n: " a b " at 4 becomes
    // "a b ", where the last blank is the text's own.
    const WidthCase left[] = {
        {"  ab", 5, "ab   "}, {"abcdef", 3, "abc"}, {"", 2, "  "}, {"   ", 0, ""}, {" a b ", 4, "a b "},
    };
    for (const auto& c : left) {
        Buf<C> b(c.in);
        // Each helper works in place and must return the start of the buffer it was given.
        EXPECT_EQ(strleft((C*)b, c.n), b.b);
        EXPECT_EQ(b.str(), c.out) << "strleft '" << c.in << "' " << c.n;
    }
    // Trailing blanks are dropped and the rest is pushed right to width n. A longer text is never
    // cut here: "abcd  " at 3 gives "abcd".
    const WidthCase right[] = {
        {"ab  ", 4, "  ab"}, {"abcdef", 3, "abcdef"}, {"ab", 2, "ab"}, {" a  ", 3, "  a"}, {"", 3, "   "},
        {"abcd  ", 3, "abcd"},
    };
    for (const auto& c : right) {
        Buf<C> b(c.in);
        EXPECT_EQ(strright((C*)b, c.n), b.b);
        EXPECT_EQ(b.str(), c.out) << "strright '" << c.in << "' " << c.n;
    }
    // Blanks at both ends go before centring, and an odd spare place goes to the right: "ab" at 5
    // has three spare, one before and two after. Long text stays whole.
    const WidthCase center[] = {
        {"ab", 5, " ab  "}, {"  ab ", 6, "  ab  "}, {"abcdef", 3, "abcdef"}, {"  abc  ", 3, "abc"},
        {"a", 4, " a  "}, {"", 2, "  "},
    };
    for (const auto& c : center) {
        Buf<C> b(c.in);
        EXPECT_EQ(strcenter((C*)b, c.n), b.b);
        EXPECT_EQ(b.str(), c.out) << "strcenter '" << c.in << "' " << c.n;
    }
    // Unlike strleft, leading blanks count as text here, so " a" at 2 is unchanged.
    const WidthCase pad[] = {{"abcdef", 3, "abc"}, {"ab", 4, "ab  "}, {" a", 2, " a"}, {"x", 0, ""}};
    for (const auto& c : pad) {
        Buf<C> b(c.in);
        EXPECT_EQ(strpad((C*)b, c.n), b.b);
        EXPECT_EQ(b.str(), c.out) << "strpad '" << c.in << "' " << c.n;
    }
}

TYPED_TEST(StrText, ClipAndCompact)
{
    using C = TypeParam;
    // The clip helpers take spaces from one end only, while strcompact removes white space
    // everywhere, tabs and line ends included.
    const struct {
        const char* in;
        const char* clip;
        const char* preclip;
        const char* compact;
    } cases[] = {
        {"  a b  ", "  a b", "a b  ", "ab"},
        {"one\ttwo\r\nthree  four\n", "one\ttwo\r\nthree  four\n", "one\ttwo\r\nthree  four\n",
         "onetwothreefour"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"\ta ", "\ta", "\ta ", "a"},  // only the space is a blank for clipping
    };
    for (const auto& c : cases) {
        // Three separate copies, since each helper changes its own buffer.
        Buf<C> a(c.in), b(c.in), d(c.in);
        EXPECT_EQ(strclip((C*)a), a.b);
        EXPECT_EQ(a.str(), c.clip) << "strclip '" << c.in << "'";
        EXPECT_EQ(strpreclip((C*)b), b.b);
        EXPECT_EQ(b.str(), c.preclip) << "strpreclip '" << c.in << "'";
        EXPECT_EQ(strcompact((C*)d), d.b);
        EXPECT_EQ(d.str(), c.compact) << "strcompact '" << c.in << "'";
    }
}

TYPED_TEST(StrText, FillAndQuote)
{
    using C = TypeParam;
    Buf<C> f("zzzzzzz");
    EXPECT_EQ(strfill((C*)f, (C)'-', 4), f.b);
    EXPECT_EQ(f.str(), "----");
    // Four dashes and the terminator fill places 0 to 4, so place 5 must still hold the old text.
    EXPECT_EQ(f.b[5], (C)'z');
    strfill((C*)f, (C)'x', 0);
    EXPECT_EQ(f.str(), "");

    const struct {
        const char* in;
        const char* out;
    } q[] = {{"a\"b\\c", "a\\\"b\\\\c"}, {"plain", "plain"}, {"", ""}, {"\"\"", "\\\"\\\""}};
    for (const auto& c : q) {
        Buf<C> src(c.in), dst("");
        EXPECT_EQ(strquote((C*)dst, src.b), dst.b);
        EXPECT_EQ(dst.str(), c.out);
        // In place: the text grows by the inserted backslashes and no more.
        Buf<C> same(c.in);
        strquote((C*)same, same.b);
        EXPECT_EQ(same.str(), c.out);
        // The place just after the terminator must be untouched: a"b\c grows from 5 to 7
        // characters, so place 8 is checked.
        EXPECT_EQ(same.b[std::string(c.out).size() + 1], (C)0x7F);
    }
}

TYPED_TEST(StrText, BoundedCopySameType)
{
    using C = TypeParam;
    auto src = T<C>("0123456789");
    Buf<C> d("");
    EXPECT_EQ(x_strncpy((C*)d, src.c_str(), 4), d.b);
    // The size counts the terminator, so 4 places hold three characters.
    EXPECT_EQ(d.str(), "012");
    EXPECT_EQ(d.b[4], (C)0x7F);  // nothing beyond n places
    Buf<C> z("");
    x_strncpy((C*)z, T<C>("ab").c_str(), 6);
    for (int i = 2; i < 6; i++)
        EXPECT_EQ(z.b[i], (C)0) << i;  // the rest of the n places is zeroed
    EXPECT_EQ(z.b[6], (C)0x7F);
    Buf<C> one("xyz");
    x_strncpy((C*)one, src.c_str(), 1);
    EXPECT_EQ(one.str(), "");
    // With size 0 not even a terminator is written, so the old text stays.
    Buf<C> none("xyz");
    x_strncpy((C*)none, src.c_str(), 0);
    EXPECT_EQ(none.str(), "xyz");
}

TEST(StrCopy, WidenAndNarrow)
{
    wchar_t w[8];
    x_strncpy(w, "a\xe9z", 8);  // bytes widen as codes 0-255
    EXPECT_EQ(w[0], L'a');
    // A signed char must not be sign-extended on widening, which would give 0xFFE9 in a 16-bit
    // wchar_t.
    EXPECT_EQ(w[1], (wchar_t)0xE9);
    EXPECT_EQ(w[2], L'z');
    EXPECT_EQ(w[3], 0);

    char c[8];
    // 0x20AC does not fit in one byte and turns into '?', while 0xFF still fits and is kept.
    const wchar_t src[] = {L'p', 0x20AC, 0xFF, L'q', 0};
    x_strncpy(c, src, 8);
    EXPECT_STREQ(c, "p?\xffq");
    x_strncpy(c, src, 3);
    EXPECT_STREQ(c, "p?");
}

TEST(StrText, InvertChar)
{
    // The two hex digits change places. The cast keeps a signed char from comparing as a negative
    // number.
    EXPECT_EQ((unsigned char)invert_char((char)0x1F), 0xF1);
    EXPECT_EQ((unsigned char)invert_char((char)0x70), 0x07);
    EXPECT_EQ((unsigned char)invert_char((char)0xAB), 0xBA);
}

TEST(StrFname, Clean)
{
    char out[64];
    EXPECT_STREQ(strcpy_valid_fname(out, "a:b*c.txt"), "a_b_c.txt");
    EXPECT_STREQ(strcpy_valid_fname(out, "#$%&'()!-{}_^~@`.Az9"), "#$%&'()!-{}_^~@`.Az9");
    // Each refused byte becomes one underscore, so the length stays the same; the last three bytes
    // give three underscores.
    EXPECT_STREQ(strcpy_valid_fname(out, "a b\\c/d\"\xe9|"), "a_b_c_d___");
    // The s3 form refuses more: braces, '#', '$', '@' and '~' pass above but are replaced here.
    EXPECT_STREQ(strcpy_valid_fname_s3(out, "a{b}.txt"), "a_b_.txt");
    EXPECT_STREQ(strcpy_valid_fname_s3(out, "'!-_.()^#$@~"), "'!-_.()^____");
    strcpy(out, "dir_");
    EXPECT_STREQ(strcat_valid_fname(out, "x?y"), "dir_x_y");
    // This appends to the result of the line before, so the order of the two calls matters.
    EXPECT_STREQ(strcat_valid_fname_s3(out, "{1}"), "dir_x_y_1_");
}
