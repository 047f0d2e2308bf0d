// menu_Printf on mutated forms under the guard allocator: a clean result or a numbered error, records
// that stay inside their blocks, and a form that destroys cleanly.
#include <gtest/gtest.h>

#include <stdarg.h>
#include <string.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"
#include "menudump.h"
#include "util/omalloc.h"

using menudump::Catcher;
using menudump::Fatal;

namespace {

// The formats of the markup table's rows (test_mprintf.cpp), the seeds of the mutations.
const char* const seeds[] = {
    "ab", "a@@b@]c", "x@#y#", "@p[5]z", "@p[2,7]q", "ab\ncd", "@a[x1F]a@a[0x1F]b@a[31]c@c[A]d", "@a[9]@c[]",
    "ab\n@a[5]\n", "@a[2]x@p[0,5]@a[4]y", "@a[3]@p[1,2]@a[6]v", "@[3,ab]", "@[0,ab]", "@[2,a\nb]", "@[2,@]@@,]",
    "%d|%s|%d", "%hd", "%.2f%%%x", "%ls%hs%ws%c", "%5s|%-4s|%.2ls", "a%sb%lsc", "%600d", "%k rest",
    "%000000000000000000000000000000000000001d", "@f[%hd#%s]", "\x03" "00e9", "\x03" "41 g", "@f[\x03" "2500f]",
    "@fw5[##]", "@f[Name: ####]", "@f[100@#]", "@f[@[5,#]@[3,@#]x@]@@]", "@fd2[#]", "@fD3[#]", "@fw[#]x",
    "@fpc<>nxmts3v-5h1w-1[ab#]", "@fv200s-2h40[#]@fv-300[#]", "@f{ok}[#]", "Name: @f[####] ok",
    "@p[%d,3]@fw%d[@[%d,#]]", "@fpcnw%d[ %s ]\n", "@fpcnw%d[ %ws ]\n", "@fpctnw%d[ %s ]\n", "@p[%d]@fcw10[%ls]",
    "@p[%d]@fd9ctw14[]", "@p[%d,%d]@f[ Ok ]", "%s", "%sf[#]", "@f%s[#]", "50%d", "@[ab]", "@[3,]", "@[-1,ab]",
    "@[600,ab]", "@p[3", "ab@", "@f[ab", "@q", "@p5", "@a5", "@cA", "@fw5m[#]", "@fwm5[#]", "@fo[#]",
    "@fw99999999999[#]", "@fd-2[#]", "@p[4294967301]x", "@p[0,2147483647]x", "@p[0,31998]xy", "@fw2147483647[#]",
    "@fs300[#]", "@fD1073741824[#]", "%10000000d", "%.600g",
};

const char* const pieces[] = {"@", "#", "[", "]", "{", "}", ",", "%", "-", "\n", "\x03", "@f", "@p[", "@a[",
                              "@c[", "@[", "%d", "%s", "%ls", "%f", "%x", "%.9f", "%99d", "d", "D", "w", "h",
                              "s", "v", "p", "x", "n", "t", "c", "<", ">", "m", "0", "1", "9", "255", "256",
                              "1000", "1001", "32000", "31999", "2147483647", "2147483648", "4294967301",
                              "1073741824", "99999999999", "@[999,#]", "@fD300[#]", "@fw1000[#]", "{%%}"};

// The one kind of argument: zero bytes, so a string is empty, a number small and a field's
// functions are never called; the argument list is an array of pointers to it.
alignas(16) unsigned char blank[64];
void* words[1200];

std::string Mutate(std::mt19937& rng)
{
    auto rnd = [&](size_t n) { return (size_t)(rng() % (unsigned)n); };
    const size_t nseeds = sizeof seeds / sizeof seeds[0], npieces = sizeof pieces / sizeof pieces[0];
    std::string s = seeds[rnd(nseeds)];
    int steps = 1 + (int)rnd(4);
    for (int i = 0; i < steps; i++) {
        size_t at = s.empty() ? 0 : rnd(s.size() + 1);
        switch (rnd(5)) {
        case 0:  // insert a piece
            s.insert(at, pieces[rnd(npieces)]);
            break;
        case 1:  // replace a byte
            if (!s.empty())
                s[at % s.size()] = pieces[rnd(npieces)][0];
            break;
        case 2:  // delete a span
            if (!s.empty())
                s.erase(at % s.size(), 1 + rnd(4));
            break;
        case 3:  // splice another seed in
            s.insert(at, seeds[rnd(nseeds)]);
            break;
        default: {  // repeat a span
            size_t from = s.empty() ? 0 : rnd(s.size());
            s.insert(at, s.substr(from, 1 + rnd(8)));
        }
        }
    }
    // Option b takes a window from the arguments, which this test has none of.
    for (char& c : s)
        if (c == 'b')
            c = 'B';
    return s;
}

int Feed(menu_struct* m, const std::string& format)
{
    static_assert(sizeof(va_list) == sizeof(char*), "a va_list here is a pointer to the arguments");
    va_list ap;
    char* args = (char*)words;
    memcpy(&ap, &args, sizeof ap);
    return menu_VPrintf(m, format.c_str(), ap);
}

// Every place of every record is within its block: reading and writing them faults under the guard
// allocator when a size was wrong.
void Touch(menu_struct* m, const std::string& format)
{
    for (int i = 0; i < m->nfields; i++) {
        field_struct* f = menu_GetField(m, i);
        ASSERT_NE(f, nullptr) << format;
        ASSERT_LE(f->tmpl_len, 1000) << format;
        ASSERT_LE(f->rec_len, f->tmpl_len) << format;
        ASSERT_LE(f->width, 1000) << format;
        ASSERT_GE(f->ndata, 1) << format;
        ASSERT_LE(f->ndata, 256) << format;
        EXPECT_EQ(field_SetData(f, f->ndata - 1, blank), 1);
        EXPECT_EQ(field_GetData(f, f->ndata - 1), blank);
        for (int k = 0; k < f->rec_len; k++)
            field_SetChar(f, k, L'Z');
        if (f->merge) {
            EXPECT_EQ(f->merge[f->tmpl_len], 0) << format;
        }
        EXPECT_EQ(f->record[f->rec_len], 0) << format;
    }
}

TEST(MarkupFuzz, MutatedFormsUnderTheGuardAllocator)
{
    for (void*& w : words)
        w = blank;
    const std::set<int> numbered = {PELL_CONV_LONG, PELL_C_FULL, PELL_CONV_BAD, PELL_EOF, PELL_REPEAT_FORM,
                                    PELL_TOO_LONG, PELL_P_FULL, PELL_REPEAT_FULL, PELL_REPEAT_COUNT,
                                    PELL_A_BRACKET, PELL_A_FULL, PELL_AT, PELL_P_BRACKET, PELL_C_BRACKET,
                                    PELL_OPTION, PELL_NAME, PELL_PUT_POS};
    std::mt19937 rng(20261219);
    int built = 0, refused = 0, failed = 0;
    const int forms = 3000;
    for (int i = 0; i < forms; i++) {
        std::string format = Mutate(rng);
        Catcher catcher;
        omalloc_Guard(true);
        menu_struct* m = menu_Open();
        ASSERT_NE(m, nullptr);
        try {
            int r = Feed(m, format);
            r ? built++ : failed++;
        } catch (const Fatal& e) {
            EXPECT_TRUE(numbered.count(e.number)) << "form " << i << " '" << format << "': " << e.what();
            refused++;
        }
        Touch(m, format);
        // The form keeps taking markup after an error, then goes whole.
        try {
            EXPECT_EQ(Feed(m, "@p[0,0]x@f{after}[##]"), 1) << format;
            EXPECT_EQ(menu_GetNameNo(m, "after"), m->nfields - 1) << format;
        } catch (const Fatal& e) {
            ADD_FAILURE() << "form " << i << " '" << format << "' then: " << e.what();
        }
        menu_Destroy(m);
        omalloc_Guard(false);
        if (HasFatalFailure() || HasFailure())
            break;
    }
    EXPECT_GT(built, forms / 5);
    EXPECT_GT(refused, forms / 5);
    EXPECT_EQ(built + refused + failed, forms);
}

}  // namespace
