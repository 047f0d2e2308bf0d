// menu_Printf: one row per construct, conversion, error and mend.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"
#include "menudump.h"
#include "util/omalloc.h"

using menudump::Catcher;
using menudump::Fatal;

namespace {

// One set of field functions, all null with the type VAR_STRING, serves the fields in these tests.
// The tests look only at how a field is recorded, and compare the address of this object.
field_funcs_struct kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
// Goes through the variable arguments as the second pointer of a field, right after its variable.
// It must be a real pointer type there, because nothing converts a variadic argument to what the
// callee reads.
field_funcs_struct* K = &kind;
// Only the addresses are used, as field variables and as data pointers. Two separate arrays let a
// test tell which argument ended up in which place.
char var1[64], var2[64];

// One row is one or more menu_Printf calls on a newly opened menu, with the outcome expected of
// them. Row fills in the observed values and compares them with these members.
struct Case {
    const char* what;
    // A callable rather than a format string, since the argument lists differ and the last row
    // makes two calls. Arguments follow the order in which the format is read: a field takes its
    // variable and functions at @f, before conversions in its options or template. So
    // "@p[%d,3]@fw%d[@[%d,#]]" takes 2, then null and K, then 30 and 40. A format joined from
    // temporary strings lives until the call returns.
    std::function<int(menu_struct*)> call;
    // Rows that expect an error hold 0 here, the value Row fills in when the call is left by an
    // exception and gives no answer.
    int result;          // answer of the last call
    // Null also stands in a few succeeding rows whose text or name is very long; those check only
    // the answer and the absence of an error. In the dump, T shows runs as text and hexadecimal
    // attribute, with NL for a row's end, H the sizes and print position, and F the fields. Text
    // makes the width one more than its end column, a field does not: "ab" gives width 3, while a
    // field of width 10 at column 5 gives 15.
    const char* dump;    // menudump::All, or null when an error is expected
    // Limits are tested on both sides where the table can do so. Two characters from column 31998
    // end at 32000 and are accepted, three would end at 32001 and give PELL_P_BRACKET. Likewise
    // width 1000 passes and 1001 fails, and 256 slots pass and 257 fail.
    int pell;            // error number, 0 for none
    // The count starts again for every row, so a row with a single failing call expects 1. The
    // last row first makes a good call and therefore expects 2.
    int call_no;         // call number reported with it
};

std::string X(int n, char c)
{
    // The count must not be negative: the cast would turn it into a huge size and the string
    // constructor would throw.
    return std::string((size_t)n, c);
}

// Long enough to show that plain text is not cut or split into several runs. LongRunsAndLimits
// checks its exact content, which the table row leaves out.
const std::string x200 = X(200, 'x');
// These lie on the two sides of the limit for one expanded conversion: 510 characters are accepted
// and 511 give PELL_CONV_LONG. The %510d row finds the same limit through a field width.
const std::string s511 = X(511, 's'), s510 = X(510, 's');
const std::string digits90 = X(90, '1');
// One character over the template limit of 1000. The row with two repeats reaches the same length
// another way, 999 + 2 = 1001, so the limit applies to the expanded template and not to the
// written one.
const std::string tmpl1001 = "@f[" + X(1001, 'a') + "]";
// One letter over the longest accepted name. The braces are not counted, as the 29-letter form
// below is accepted.
const std::string name30 = "@f{" + X(30, 'n') + "}[#]";
const std::string name29 = "@f{" + X(29, 'n') + "}[#]";

// Some rows guard against numbers that wrap: 4294967301 is 5 when cut to 32 bits, so without a
// range check "@p[4294967301]x" would quietly print at column 5. Others fix what text from
// arguments may do: @a in a %s argument still acts as markup, @f and the option d are refused, and
// a percent sign is not expanded again. Literals are split after \x03 because a hex escape would
// otherwise swallow the hex digits that follow it.
const Case cases[] = {
    // Plain text, escapes and positions.
    {"plain", [](menu_struct* m) { return menu_Printf(m, "ab"); }, 1,
     "T:[ab|00][NL|00] H:rows=1 width=3 frows=0 print=0,2 attr=00/00 F:", 0, 0},
    {"at pairs", [](menu_struct* m) { return menu_Printf(m, "a@@b@]c"); }, 1,
     "T:[a@b\\]c|00][NL|00] H:rows=1 width=6 frows=0 print=0,5 attr=00/00 F:", 0, 0},
    {"at hash is a hash", [](menu_struct* m) { return menu_Printf(m, "x@#y#"); }, 1,
     "T:[x\\#y\\#|00][NL|00] H:rows=1 width=5 frows=0 print=0,4 attr=00/00 F:", 0, 0},
    {"@p column", [](menu_struct* m) { return menu_Printf(m, "@p[5]z"); }, 1,
     "T:[     z|00][NL|00] H:rows=1 width=7 frows=0 print=0,6 attr=00/00 F:", 0, 0},
    {"@p row and column", [](menu_struct* m) { return menu_Printf(m, "@p[2,7]q"); }, 1,
     "T:[NL|00][NL|00][       q|00][NL|00] H:rows=3 width=9 frows=0 print=2,8 attr=00/00 F:", 0, 0},
    {"newline", [](menu_struct* m) { return menu_Printf(m, "ab\ncd"); }, 1,
     "T:[ab|00][NL|00][cd|00][NL|00] H:rows=2 width=3 frows=0 print=1,2 attr=00/00 F:", 0, 0},
    // Attributes.
    {"@a and @c forms", [](menu_struct* m) { return menu_Printf(m, "@a[x1F]a@a[0x1F]b@a[31]c@c[A]d"); }, 1,
     "T:[abc|1F][d|41][NL|41] H:rows=1 width=5 frows=0 print=0,4 attr=41/41 F:", 0, 0},
    {"@c empty is 0", [](menu_struct* m) { return menu_Printf(m, "@a[9]@c[]"); }, 1,
     "T:[NL|09] H:rows=1 width=0 frows=0 print=0,0 attr=00/00 F:", 0, 0},
    {"empty run colours the current row's end", [](menu_struct* m) { return menu_Printf(m, "ab\n@a[5]\n"); }, 1,
     "T:[ab|00][NL|05] H:rows=1 width=3 frows=0 print=2,0 attr=05/05 F:", 0, 0},
    {"attribute across @p", [](menu_struct* m) { return menu_Printf(m, "@a[2]x@p[0,5]@a[4]y"); }, 1,
     "T:[x    |02][y|04][NL|04] H:rows=1 width=7 frows=0 print=0,6 attr=04/04 F:", 0, 0},
    {"blanks to a position take the earlier attribute", [](menu_struct* m) { return menu_Printf(m, "@a[3]@p[1,2]@a[6]v"); }, 1,
     "T:[NL|03][  |03][v|06][NL|06] H:rows=2 width=4 frows=0 print=1,3 attr=06/06 F:", 0, 0},
    // Repeats.
    {"repeat", [](menu_struct* m) { return menu_Printf(m, "@[3,ab]"); }, 1,
     "T:[ababab|00][NL|00] H:rows=1 width=7 frows=0 print=0,6 attr=00/00 F:", 0, 0},
    {"repeat zero", [](menu_struct* m) { return menu_Printf(m, "@[0,ab]"); }, 1,
     "T:[NL|00] H:rows=1 width=0 frows=0 print=0,0 attr=00/00 F:", 0, 0},
    {"repeat with newlines", [](menu_struct* m) { return menu_Printf(m, "@[2,a\nb]"); }, 1,
     "T:[a|00][NL|00][ba|00][NL|00][b|00][NL|00] H:rows=3 width=3 frows=0 print=2,1 attr=00/00 F:", 0, 0},
    {"repeat escapes", [](menu_struct* m) { return menu_Printf(m, "@[2,@]@@,]"); }, 1,
     "T:[\\]@,\\]@,|00][NL|00] H:rows=1 width=7 frows=0 print=0,6 attr=00/00 F:", 0, 0},
    {"200-character run", [](menu_struct* m) { return menu_Printf(m, x200.c_str()); }, 1,
     nullptr, 0, 0},
    // Conversions.
    {"%d and %s", [](menu_struct* m) { return menu_Printf(m, "%d|%s|%d", -42, "hi", 0); }, 1,
     "T:[-42\\|hi\\|0|00][NL|00] H:rows=1 width=9 frows=0 print=0,8 attr=00/00 F:", 0, 0},
    {"%hd of 65537", [](menu_struct* m) { return menu_Printf(m, "%hd", 65537); }, 1,
     "T:[1|00][NL|00] H:rows=1 width=2 frows=0 print=0,1 attr=00/00 F:", 0, 0},
    {"%.2f %% %x", [](menu_struct* m) { return menu_Printf(m, "%.2f%%%x", 3.14159, 255); }, 1,
     "T:[3.14%ff|00][NL|00] H:rows=1 width=8 frows=0 print=0,7 attr=00/00 F:", 0, 0},
    {"%ls %hs %ws %c", [](menu_struct* m) { return menu_Printf(m, "%ls%hs%ws%c", L"w\u2500", "n\xe9", L"v", 'Q'); }, 1,
     "T:[w?n\\xE9vQ|00][NL|00] H:rows=1 width=7 frows=0 print=0,6 attr=00/00 F:", 0, 0},
    {"string width and precision", [](menu_struct* m) { return menu_Printf(m, "%5s|%-4s|%.2ls", "ab", "cd", L"xyz"); }, 1,
     "T:[   ab\\|cd  \\|xy|00][NL|00] H:rows=1 width=14 frows=0 print=0,13 attr=00/00 F:", 0, 0},
    {"null strings expand to nothing", [](menu_struct* m) { return menu_Printf(m, "a%sb%lsc", (char*)nullptr, (wchar_t*)nullptr); }, 1,
     "T:[abc|00][NL|00] H:rows=1 width=4 frows=0 print=0,3 attr=00/00 F:", 0, 0},
    {"%600d", [](menu_struct* m) { return menu_Printf(m, "%600d", 1); }, 0, nullptr, PELL_CONV_LONG, 1},
    {"%k", [](menu_struct* m) { return menu_Printf(m, "%k rest", 1); }, 0, nullptr, PELL_CONV_BAD, 1},
    {"conversion of 40 characters", [](menu_struct* m) { return menu_Printf(m, "%000000000000000000000000000000000000001d", 1); }, 0, nullptr, PELL_CONV_BAD, 1},
    {"exact %s of 511", [](menu_struct* m) { return menu_Printf(m, "%s", s511.c_str()); }, 0, nullptr, PELL_CONV_LONG, 1},
    {"exact %s of 510", [](menu_struct* m) { return menu_Printf(m, "%s", s510.c_str()); }, 1, nullptr, 0, 0},
    {"conversion in a template", [](menu_struct* m) { return menu_Printf(m, "@f[%hd#%s]", nullptr, K, 65537, "@#"); }, 1,
     "T:[NL|00] H:rows=1 width=3 frows=1 print=0,3 attr=00/00 F:0,0 '1#\\#' rec=1 w=3 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    // Byte 3 escapes.
    {"byte 3, four digits", [](menu_struct* m) { return menu_Printf(m, "\x03" "00e9"); }, 1,
     "T:[\\xE9|00][NL|00] H:rows=1 width=2 frows=0 print=0,1 attr=00/00 F:", 0, 0},
    {"byte 3, two digits", [](menu_struct* m) { return menu_Printf(m, "\x03" "41 g"); }, 1,
     "T:[A g|00][NL|00] H:rows=1 width=4 frows=0 print=0,3 attr=00/00 F:", 0, 0},
    {"byte 3, five characters", [](menu_struct* m) { return menu_Printf(m, "@f[\x03" "2500f]", nullptr, K); }, 1,
     "T:[NL|00] H:rows=1 width=2 frows=1 print=0,2 attr=00/00 F:0,0 '\\u2500f' rec=0 w=2 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    // Fields.
    {"@fw5[##]", [](menu_struct* m) { return menu_Printf(m, "@fw5[##]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=5 frows=1 print=0,5 attr=00/00 F:0,0 '##' rec=2 w=5 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"literal and data", [](menu_struct* m) { return menu_Printf(m, "@f[Name: ####]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=10 frows=1 print=0,10 attr=00/00 F:0,0 'Name: ####' rec=4 w=10 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"escaped hash in a template", [](menu_struct* m) { return menu_Printf(m, "@f[100@#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=4 frows=1 print=0,4 attr=00/00 F:0,0 '100\\#' rec=0 w=4 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"template repeats", [](menu_struct* m) { return menu_Printf(m, "@f[@[5,#]@[3,@#]x@]@@]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=11 frows=1 print=0,11 attr=00/00 F:0,0 '#####\\#\\#\\#x\\]@' rec=5 w=11 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"@fd2 takes two pointers", [](menu_struct* m) { return menu_Printf(m, "@fd2[#]", var1, K, var1, var2); }, 1,
     "T:[NL|00] H:rows=1 width=1 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 nd=2:2 <-1 -1 0>", 0, 0},
    {"@fD3 takes none", [](menu_struct* m) { return menu_Printf(m, "@fD3[#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=1 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 nd=3:0 <-1 -1 0>", 0, 0},
    {"@fw without digits", [](menu_struct* m) { return menu_Printf(m, "@fw[#]x", var1, K); }, 1,
     "T:[x|00][NL|00] H:rows=1 width=2 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=0 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"every option", [](menu_struct* m) { return menu_Printf(m, "@fpc<>nxmts3v-5h1w-1[ab#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=3 frows=1 print=0,3 attr=00/00 F:0,0 'ab#' rec=1 w=3 fl=41C1 t sep=3 v=-5 nd=1:0 <-1 -1 0>", 0, 0},
    {"clamps", [](menu_struct* m) { return menu_Printf(m, "@fv200s-2h40[#]@fv-300[#]", var1, K, var2, K); }, 1,
     "T:[NL|00] H:rows=1 width=2 frows=1 print=0,2 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 v=127 nd=1:0 <-1 1 0>; 0,1 '#' rec=1 w=1 fl=2000 v=-127 nd=1:0 <0 -1 1>", 0, 0},
    {"name", [](menu_struct* m) { return menu_Printf(m, "@f{ok}[#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=1 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 nd=1:0 {ok} <-1 -1 0>", 0, 0},
    {"name of 29", [](menu_struct* m) { return menu_Printf(m, name29.c_str(), var1, K); }, 1, nullptr, 0, 0},
    {"text and field together", [](menu_struct* m) { return menu_Printf(m, "Name: @f[####] ok", var1, K); }, 1,
     "T:[Name:      ok|00][NL|00] H:rows=1 width=14 frows=1 print=0,13 attr=00/00 F:0,6 '####' rec=4 w=4 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    // The installer's formats with their real arguments.
    {"menu line", [](menu_struct* m) { return menu_Printf(m, "@p[%d,3]@fw%d[@[%d,#]]", 2, nullptr, K, 30, 40); }, 1,
     "T:[NL|00] H:rows=1 width=33 frows=3 print=2,33 attr=00/00 F:2,3 '########################################' rec=40 w=30 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"prompt line", [](menu_struct* m) { return menu_Printf(m, "@fpcnw%d[ %s ]\n", nullptr, K, 20, "Install"); }, 1,
     "T:[NL|00] H:rows=1 width=20 frows=1 print=1,0 attr=00/00 F:0,0 ' Install ' rec=0 w=20 fl=21 nd=1:0 <-1 -1 0>", 0, 0},
    {"prompt line, wide", [](menu_struct* m) { return menu_Printf(m, "@fpcnw%d[ %ws ]\n", nullptr, K, 12, L"W\u2500"); }, 1,
     "T:[NL|00] H:rows=1 width=12 frows=1 print=1,0 attr=00/00 F:0,0 ' W\\u2500 ' rec=0 w=12 fl=21 nd=1:0 <-1 -1 0>", 0, 0},
    {"prompt line, transparent", [](menu_struct* m) { return menu_Printf(m, "@fpctnw%d[ %s ]\n", nullptr, K, 9, "ab"); }, 1,
     "T:[NL|00] H:rows=1 width=9 frows=1 print=1,0 attr=00/00 F:0,0 ' ab ' rec=0 w=9 fl=21 t nd=1:0 <-1 -1 0>", 0, 0},
    {"unquoted bracket in an argument ends the template", [](menu_struct* m) { return menu_Printf(m, "@fpctnw%d[ %s ]\n", nullptr, K, 9, "a]b"); }, 1,
     "T:[         b \\]|00][NL|00] H:rows=1 width=13 frows=1 print=1,0 attr=00/00 F:0,0 ' a' rec=0 w=9 fl=21 t nd=1:0 <-1 -1 0>", 0, 0},
    {"prompt line, transparent, wide", [](menu_struct* m) { return menu_Printf(m, "@fpctnw%d[ %ws ]\n", nullptr, K, 9, L"ab"); }, 1,
     "T:[NL|00] H:rows=1 width=9 frows=1 print=1,0 attr=00/00 F:0,0 ' ab ' rec=0 w=9 fl=21 t nd=1:0 <-1 -1 0>", 0, 0},
    {"ok button", [](menu_struct* m) { return menu_Printf(m, "@p[%d]@fcw10[%ls]", 5, nullptr, K, L"Ok"); }, 1,
     "T:[NL|00] H:rows=1 width=15 frows=1 print=0,15 attr=00/00 F:0,5 'Ok' rec=0 w=10 fl=2020 nd=1:0 <-1 -1 0>", 0, 0},
    {"picture button with nine data", [](menu_struct* m) {
         // The 3 goes to @p, then come the variable and K, then exactly nine pointers for d9:
         // seven null and two strings. The dump shows this as nd=9:2, nine slots of which two are
         // not null. The width is 3 + 14 = 17. With fewer pointers the call would read past its
         // arguments.
         return menu_Printf(m, "@p[%d]@fd9ctw14[]", 3, nullptr, K, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, "-10079", "1,2"); }, 1,
     "T:[NL|00] H:rows=1 width=17 frows=1 print=0,17 attr=00/00 F:0,3 '' rec=0 w=14 fl=2020 t nd=9:2 <-1 -1 0>", 0, 0},
    {"pop-up ok", [](menu_struct* m) { return menu_Printf(m, "@p[%d,%d]@f[ Ok ]", 4, 6, nullptr, K); }, 1,
     "T:[NL|00] H:rows=1 width=10 frows=5 print=4,10 attr=00/00 F:4,6 ' Ok ' rec=0 w=4 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    // Outside text as markup.
    {"argument markup keeps its meaning", [](menu_struct* m) { return menu_Printf(m, "%s", "@a[12]z"); }, 1,
     "T:[z|0C][NL|0C] H:rows=1 width=2 frows=0 print=0,1 attr=0C/0C F:", 0, 0},
    {"argument @f is no directive", [](menu_struct* m) { return menu_Printf(m, "%s", "@fd9[x]"); }, 0, nullptr, PELL_AT, 1},
    {"argument @ before a format f", [](menu_struct* m) { return menu_Printf(m, "%sf[#]", "@", var1, K); }, 0, nullptr, PELL_AT, 1},
    {"argument d is no option", [](menu_struct* m) { return menu_Printf(m, "@f%s[#]", var1, K, "d2"); }, 0, nullptr, PELL_OPTION, 1},
    {"argument b is no option", [](menu_struct* m) { return menu_Printf(m, "@f%s[#]", var1, K, "b"); }, 0, nullptr, PELL_OPTION, 1},
    {"argument D and w are options", [](menu_struct* m) { return menu_Printf(m, "@f%s[#]", var1, K, "D2w5"); }, 1,
     "T:[NL|00] H:rows=1 width=5 frows=1 print=0,5 attr=00/00 F:0,0 '#' rec=1 w=5 fl=2000 nd=2:0 <-1 -1 0>", 0, 0},
    {"argument percent is literal", [](menu_struct* m) { return menu_Printf(m, "%s", "50%d"); }, 1,
     "T:[50%d|00][NL|00] H:rows=1 width=5 frows=0 print=0,4 attr=00/00 F:", 0, 0},
    // Errors.
    {"@[ab]", [](menu_struct* m) { return menu_Printf(m, "@[ab]"); }, 0, nullptr, PELL_REPEAT_FORM, 1},
    {"@[3,]", [](menu_struct* m) { return menu_Printf(m, "@[3,]"); }, 0, nullptr, PELL_REPEAT_FORM, 1},
    {"@[-1,ab]", [](menu_struct* m) { return menu_Printf(m, "@[-1,ab]"); }, 0, nullptr, PELL_REPEAT_COUNT, 1},
    {"@[600,ab]", [](menu_struct* m) { return menu_Printf(m, "@[600,ab]"); }, 0, nullptr, PELL_REPEAT_COUNT, 1},
    {"format ends in @p", [](menu_struct* m) { return menu_Printf(m, "@p[3"); }, 0, nullptr, PELL_EOF, 1},
    {"format ends after @", [](menu_struct* m) { return menu_Printf(m, "ab@"); }, 0, nullptr, PELL_EOF, 1},
    {"format ends in a template", [](menu_struct* m) { return menu_Printf(m, "@f[ab", var1, K); }, 0, nullptr, PELL_EOF, 1},
    {"unknown directive", [](menu_struct* m) { return menu_Printf(m, "@q"); }, 0, nullptr, PELL_AT, 1},
    {"@p without bracket", [](menu_struct* m) { return menu_Printf(m, "@p5"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"@a without bracket", [](menu_struct* m) { return menu_Printf(m, "@a5"); }, 0, nullptr, PELL_A_BRACKET, 1},
    {"@c without bracket", [](menu_struct* m) { return menu_Printf(m, "@cA"); }, 0, nullptr, PELL_C_BRACKET, 1},
    {"@p fills the buffer", [](menu_struct* m) { return menu_Printf(m, ("@p[" + digits90 + "]").c_str()); }, 0, nullptr, PELL_P_FULL, 1},
    {"@a fills the buffer", [](menu_struct* m) { return menu_Printf(m, ("@a[" + digits90 + "]").c_str()); }, 0, nullptr, PELL_A_FULL, 1},
    {"@c fills the buffer", [](menu_struct* m) { return menu_Printf(m, ("@c[" + digits90 + "]").c_str()); }, 0, nullptr, PELL_C_FULL, 1},
    {"repeat fills the buffer", [](menu_struct* m) { return menu_Printf(m, ("@[1," + digits90 + "]").c_str()); }, 0, nullptr, PELL_REPEAT_FULL, 1},
    {"template over 1000", [](menu_struct* m) { return menu_Printf(m, tmpl1001.c_str(), var1, K); }, 0, nullptr, PELL_TOO_LONG, 1},
    {"template repeat over 1000", [](menu_struct* m) { return menu_Printf(m, "@f[@[999,#]@[2,#]]", var1, K); }, 0, nullptr, PELL_TOO_LONG, 1},
    {"@fw5m", [](menu_struct* m) { return menu_Printf(m, "@fw5m[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"@fwm5", [](menu_struct* m) { return menu_Printf(m, "@fwm5[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"@fo", [](menu_struct* m) { return menu_Printf(m, "@fo[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"option number past int", [](menu_struct* m) { return menu_Printf(m, "@fw99999999999[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"option number past the buffer", [](menu_struct* m) { return menu_Printf(m, ("@fw" + digits90 + "[#]").c_str(), var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"minus in d", [](menu_struct* m) { return menu_Printf(m, "@fd-2[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"name of 30", [](menu_struct* m) { return menu_Printf(m, name30.c_str(), var1, K); }, 0, nullptr, PELL_NAME, 1},
    // Numbers the buffers and records cannot hold are refused, not wrapped.
    {"@p past int", [](menu_struct* m) { return menu_Printf(m, "@p[4294967301]x"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"@p column at the buffer's width", [](menu_struct* m) { return menu_Printf(m, "@p[0,32000]x"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"@p column of int max", [](menu_struct* m) { return menu_Printf(m, "@p[0,2147483647]x"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"@p row past the limit", [](menu_struct* m) { return menu_Printf(m, "@p[32001,0]x"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"text across the buffer's width", [](menu_struct* m) { return menu_Printf(m, "@p[0,31998]xyz"); }, 0, nullptr, PELL_P_BRACKET, 1},
    {"text up to the buffer's width", [](menu_struct* m) { return menu_Printf(m, "@p[0,31998]xy"); }, 1, nullptr, 0, 0},
    {"@a past int", [](menu_struct* m) { return menu_Printf(m, "@a[4294967301]x"); }, 0, nullptr, PELL_A_BRACKET, 1},
    {"repeat count past int", [](menu_struct* m) { return menu_Printf(m, "@[4294967296,a]"); }, 0, nullptr, PELL_REPEAT_COUNT, 1},
    {"width past the template limit", [](menu_struct* m) { return menu_Printf(m, "@fw1001[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"width of int max", [](menu_struct* m) { return menu_Printf(m, "@fw2147483647[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"width at the template limit", [](menu_struct* m) { return menu_Printf(m, "@fw1000[#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=1000 frows=1 print=0,1000 attr=00/00 F:0,0 '#' rec=1 w=1000 fl=2000 nd=1:0 <-1 -1 0>", 0, 0},
    {"separator past a byte", [](menu_struct* m) { return menu_Printf(m, "@fs300[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"separator of 255", [](menu_struct* m) { return menu_Printf(m, "@fs255[#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=1 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 sep=255 nd=1:0 <-1 -1 0>", 0, 0},
    {"slot count that wraps the record size", [](menu_struct* m) { return menu_Printf(m, "@fD1073741824[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"slot count past the limit", [](menu_struct* m) { return menu_Printf(m, "@fD257[#]", var1, K); }, 0, nullptr, PELL_OPTION, 1},
    {"slot count at the limit", [](menu_struct* m) { return menu_Printf(m, "@fD256[#]", var1, K); }, 1,
     "T:[NL|00] H:rows=1 width=1 frows=1 print=0,1 attr=00/00 F:0,0 '#' rec=1 w=1 fl=2000 nd=256:0 <-1 -1 0>", 0, 0},
    {"conversion width past the buffer", [](menu_struct* m) { return menu_Printf(m, "%10000000d", 1); }, 0, nullptr, PELL_CONV_LONG, 1},
    {"conversion precision past the buffer", [](menu_struct* m) { return menu_Printf(m, "%.600g", 1.0); }, 0, nullptr, PELL_CONV_LONG, 1},
    {"conversion width of 510", [](menu_struct* m) { return menu_Printf(m, "%510d", 1); }, 1, nullptr, 0, 0},
    {"error in call 2", [](menu_struct* m) { menu_Printf(m, "ok"); return menu_Printf(m, "@q"); }, 0, nullptr, PELL_AT, 2},
};

// Holds no state of its own. Row opens a new menu for every case, so the rows do not depend on one
// another or on their order.
class MarkupTable : public ::testing::TestWithParam<Case> {};

// Runs one row and turns both ways a call can end, an answer or a Fatal, into the same three
// values, so one set of comparisons serves successes and errors alike.
TEST_P(MarkupTable, Row)
{
    const Case& c = GetParam();
    // Must be in place before the call under test, since errors are expected to arrive as a Fatal
    // while it lives. The tests below that expect no Fatal do without it.
    Catcher catcher;
    menu_struct* m = menu_Open();
    ASSERT_NE(m, nullptr);
    // -1 is neither of the two answers the table uses, so it cannot pass for a result. The zeros
    // are what a row without an error expects, so an unexpected error shows up as a differing
    // number.
    int got = -1, pell = 0, call = 0;
    try {
        got = c.call(m);
    } catch (const Fatal& e) {
        pell = e.number;
        call = e.call;
        // The exception leaves no return value, so the 0 that error rows carry is put in here.
        got = 0;
    }
    // These are EXPECT checks and not ASSERT, so a wrong error number does not hide the other
    // differences and the menu is still destroyed at the end.
    EXPECT_EQ(pell, c.pell) << c.what;
    EXPECT_EQ(call, c.call_no) << c.what;
    EXPECT_EQ(got, c.result) << c.what;
    if (c.dump) {
        EXPECT_EQ(menudump::All(m), c.dump) << c.what;
    }
    // Reached after an error too, so a call that is abandoned halfway must leave the menu in a
    // state that can be destroyed.
    menu_Destroy(m);
}

// Every row becomes a test of its own, named by its index in the table. Inserting a row shifts the
// later names, which is why the checks print the row's description.
INSTANTIATE_TEST_SUITE_P(Markup, MarkupTable, ::testing::ValuesIn(cases));

// Checks the exact results for long input where the table has no dump.
TEST(Markup, LongRunsAndLimits)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, x200.c_str()), 1);
    // The expected text is built from the same string as the input, so all 200 characters must
    // come back as a single run with attribute 00.
    EXPECT_EQ(menudump::Text(m), "[" + x200 + "|00][NL|00]");
    EXPECT_EQ(m->print_col, 200);
    // One more than the print column, as with short text.
    EXPECT_EQ(m->width, 201);
    menu_Destroy(m);
    // A new menu puts the print position back at column 0, so the 510 expected below comes from
    // the %s text alone.
    m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "%s", s510.c_str()), 1);
    EXPECT_EQ(m->print_col, 510);
    // Added behind the text on the same menu. Text does not take field numbers, so this first
    // field is number 0.
    ASSERT_EQ(menu_Printf(m, name29.c_str(), var1, K), 1);
    // The lookup takes the bare name without braces, and finding it with all 29 letters shows that
    // it was not shortened when stored.
    EXPECT_EQ(menu_GetNameNo(m, X(29, 'n').c_str()), 0);
    menu_Destroy(m);
}

// The refused numbers are refused before anything is allocated for them.
TEST(Markup, RefusedNumbersAllocateNothing)
{
    // Each form asks for a size far beyond the limits, through a position, a width, a slot count,
    // a conversion or a repeat. With four-byte slots, 1073741824 of them need 4294967296 bytes,
    // which is 0 in 32 bits, so a check made after the multiplication would come too late.
    const char* forms[] = {"@p[0,2147483647]x", "@p[2147483647,0]x", "@fw2147483647[#]", "@fD1073741824[#]",
                           "@fd1073741824[#]", "%10000000d", "%.100000f", "@[2147483647,a]"};
    for (const char* form : forms) {
        Catcher catcher;
        menu_struct* m = menu_Open();
        // Switched on after menu_Open, so that the menu's own allocations stay out of the
        // measurement.
        omalloc_Guard(true);
        int pell = 0;
        try {
            menu_Printf(m, form, var1, K, 1.0);
        } catch (const Fatal& e) {
            pell = e.number;
        }
        // Read while the guard is still on, and before the checks, so that it covers just the
        // refused call.
        unsigned largest = omalloc_GuardLargest();
        omalloc_Guard(false);
        // Any error number will do here. The table pins the exact number for several of these
        // forms.
        EXPECT_NE(pell, 0) << form;
        // Small working buffers are allowed. The bound still catches a buffer sized by the input,
        // since the smallest number in the list is 100000 and the bound is 65536 bytes.
        EXPECT_LT(largest, 64u * 1024) << form;
        menu_Destroy(m);
    }
}

// Two fields with a position between them, to show that pointers and integers are taken from one
// argument list in the right order.
TEST(Markup, DataSlotsInOrder)
{
    menu_struct* m = menu_Open();
    // Kept in variables so that the slots can be compared with these very pointers and not just
    // with equal text.
    const char* a = "-10079";
    const char* b = "1,2";
    // The first field takes var1, K and two data pointers, @p takes the 3, and the second field
    // takes var2, K, seven nulls, a and b. One argument too many or too few in the first field
    // would shift all that follows.
    ASSERT_EQ(menu_Printf(m, "@fd2[#]@p[%d]@fd9[#]", var1, K, var1, var2, 3, var2, K, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, a, b), 1);
    field_struct* f0 = menu_GetField(m, 0);
    field_struct* f1 = menu_GetField(m, 1);
    EXPECT_EQ(f0->var, var1);
    EXPECT_EQ(f0->funcs, K);
    EXPECT_EQ(field_GetData(f0, 0), var1);
    EXPECT_EQ(field_GetData(f0, 1), var2);
    // The second field begins after the first one's data and the integer, so a wrong count before
    // it would show here.
    EXPECT_EQ(f1->var, var2);
    // The lone number in @p is a column, and this one came through %d.
    EXPECT_EQ(f1->col, 3);
    // The last two of nine slots, numbered from 0. They are right only if the seven nulls before
    // them were each taken as an argument.
    EXPECT_EQ(field_GetData(f1, 7), a);
    EXPECT_EQ(field_GetData(f1, 8), b);
    // A null argument fills its slot as null; it does not end the list or move later pointers
    // forward.
    EXPECT_EQ(field_GetData(f1, 0), nullptr);
    menu_Destroy(m);
}

// A null menu and a menu without its tb are both reported as errors through a Fatal, not through a
// 0 answer.
TEST(Markup, NullAndInvalidMenu)
{
    Catcher catcher;
    try {
        menu_Printf(nullptr, "x");
        // Reached only if the call returned. FAIL leaves the test function at once, so nothing
        // after the try block runs in that case.
        FAIL();
    } catch (const Fatal& e) {
        EXPECT_EQ(e.number, PELL_MENU);
        // The call is counted even though there is no menu to print to.
        EXPECT_EQ(e.call, 1);
    }
    menu_struct* m = menu_Open();
    // Saved so that the menu can be made whole again after the test has broken it on purpose.
    tb_struct* tb = m->tb;
    m->tb = nullptr;
    try {
        menu_Printf(m, "x");
        FAIL();
    } catch (const Fatal& e) {
        // Compares the message text this time, including the number written in it, where the first
        // case compared the number itself.
        EXPECT_STREQ(e.what(), "PELL: Error Number 61.");
    }
    // Put back before menu_Destroy, which could otherwise not reach the tb through the menu.
    m->tb = tb;
    menu_Destroy(m);
}

// A field whose record cannot be made leaves no name behind and the call answers 0.
TEST(Markup, FailedFieldLeavesNoName)
{
    menu_struct* m = menu_Open();
    // An earlier field shows later that the failure leaves existing names and numbers alone.
    ASSERT_EQ(menu_Printf(m, "@f{first}[#]", var1, K), 1);
    // The last argument 1 arms the failure for this kind of allocation and 0 disarms it. It has to
    // be disarmed again before the retry below, which must succeed.
    omalloc_FailNth(1000, 1);
    EXPECT_EQ(menu_Printf(m, "@f{nm}[##]", var1, K), 0);
    omalloc_FailNth(1000, 0);
    // The failed field is not counted, so its number stays free for the next one.
    EXPECT_EQ(m->nfields, 1);
    // -1 is the answer for a name that is not known. A name entered before the record was made
    // would have to be taken out again to give this.
    EXPECT_EQ(menu_GetNameNo(m, "nm"), -1);
    EXPECT_EQ(menu_GetNameNo(m, "first"), 0);
    // The same call as the failed one. It shows that the name can be used afterwards and that the
    // field gets number 1, directly after the first.
    ASSERT_EQ(menu_Printf(m, "@f{nm}[##]", var1, K), 1);
    EXPECT_EQ(menu_GetNameNo(m, "nm"), 1);
    menu_Destroy(m);
}

// An allocation failing in the text write: 0, what came before stays.
TEST(Markup, FailedWriteAnswersZero)
{
    menu_struct* m = menu_Open();
    // Puts two characters in row 0 that the failing write then tries to cover.
    ASSERT_EQ(menu_Printf(m, "ab"), 1);
    omalloc_FailNth(301, 1);
    // Goes back to the start of the row and writes 40 characters over the 2 that are there, so the
    // row has to grow. The answer is kept in a variable so that the failure can be switched off
    // before anything is checked.
    int r = menu_Printf(m, "@p[0,0]" "0123456789012345678901234567890123456789");
    // Comes before the dump and the clean-up, so that neither of them runs with the failure still
    // armed.
    omalloc_FailNth(301, 0);
    EXPECT_EQ(r, 0);
    // Neither letter of "ab" was overwritten and no part of the new text was added, although the
    // print position had been moved onto them.
    EXPECT_EQ(menudump::Text(m), "[ab|00][NL|00]");
    menu_Destroy(m);
}

}  // namespace
