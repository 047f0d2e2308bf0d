// Decimal number texts over 8-bit and wide text through one template each.
#include "util/strnum.h"
#include "util/txtlen.h"

#include "util/ocountry.h"

namespace {

// Edits decimal number texts in place, taking the thousands and decimal characters from ocountry
// at each call. Inserting or removing a separator shifts the text in front of it, so the field
// keeps its length and later columns stay put. Rounding works on the characters themselves,
// carrying from digit to digit without converting to a number, and treats width as the limit for
// what it adds. The exported functions just select the 8-bit or wide instance.
template <class C>
bool digit(C c)
{
    return c >= '0' && c <= '9';
}

template <class C>
C locale_char(char c)
{
    // The step through unsigned char keeps a separator such as 0xA0 at that value in wide text
    // instead of sign-extending it.
    return (C)(unsigned char)c;
}

template <class C>
C* comma(C* s)
{
    const C sep = locale_char<C>(ocountry.thousands);
    const C point = locale_char<C>(ocountry.decimal);
    C first = s[0];
    int n = txt_Len(s);
    int p = 0;
    while (p < n && s[p] != point)
        p++;
    int count = 0;
    int i = p - 1;
    while (i >= 0) {
        C c = s[i];
        if (digit(c)) {
            count++;
            // With two leading blanks, "  1234567" first becomes " 1234,567" and then "1,234,567".
            // Separators are not counted as digits, so count % 3 stays right across them.
            if (i > 0 && count % 3 == 0 && digit(s[i - 1])) {
                // Room from the front: the first character is lost.
                for (int k = 0; k < i - 1; k++)
                    s[k] = s[k + 1];
                s[i - 1] = sep;
            }
            // After an insertion the next step meets the new separator and accepts it as correctly
            // placed.
            i--;
        } else if (c == sep && c != ' ') {
            if (count > 0 && count % 3 == 0 && i > 0 && digit(s[i - 1])) {
                i--;
            } else {
                // A misplaced separator is squeezed out to the right and i stays, because another
                // character now stands there.
                for (int k = i; k > 0; k--)
                    s[k] = s[k - 1];
                s[0] = ' ';
            }
        } else {
            i--;
        }
    }
    // Brings back a character pushed out at the front, such as a sign, if a blank took its place:
    // "-  1234" ends as "- 1,234".
    if (n > 0 && s[0] == ' ')
        s[0] = first;
    return s;
}

template <class C>
C* nocomma(C* s)
{
    const C sep = locale_char<C>(ocountry.thousands);
    for (int i = 0; s[i]; i++) {
        if (s[i] == sep) {
            for (int k = i; k > 0; k--)
                s[k] = s[k - 1];
            s[0] = ' ';
        }
    }
    return s;
}

template <class C>
long exponent_value(const C* s)
{
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    long v = 0;
    // The bound stops long exponents before they can overflow.
    while (digit(*s) && v < 100000)
        v = v * 10 + (*s++ - '0');
    return neg ? -v : v;
}

template <class C>
C* round_text(C* s, int places, int width)
{
    const C point = locale_char<C>(ocountry.decimal);
    int n = txt_Len(s);
    int p = -1, e = -1;
    for (int i = 0; i < n; i++) {
        if (s[i] == point && p < 0)
            p = i;
        else if ((s[i] == 'E' || s[i] == 'e') && e < 0)
            e = i;
    }
    if (e >= 0) {
        // With 2 places, "1.5E-3" is returned unchanged, while "1.5E-9" is too small to show and
        // is replaced by "0", which then becomes "0.00".
        if (exponent_value(s + e + 1) > -(long)places - 2)
            return s;
        s[0] = '0';
        s[1] = 0;
        n = 1;
        p = -1;
    }
    if (p < 0) {
        // The point and the zeros go after the whole text, blanks of a field included.
        if (places > width - n - 1)
            places = width - n - 1;
        // Places were cut to the room left after the point: "12" with 5 places and width 6 becomes
        // "12.000".
        if (places > 0) {
            s[n++] = point;
            for (int k = 0; k < places; k++)
                s[n++] = '0';
            s[n] = 0;
        }
        return s;
    }
    if (places > width - p - 1)
        places = width - p - 1;
    if (places < 0)
        return s;
    if (places == 0) {
        s[p] = 0;
        return s;
    }
    int decimals = n - p - 1;
    if (decimals < places) {
        while (decimals < places) {
            s[n++] = '0';
            decimals++;
        }
        s[n] = 0;
        return s;
    }
    int last = p + places;  // last kept digit
    // Only the first dropped digit decides. For "1.996" at 2 places the 6 rounds up, both nines
    // turn to 0, the point is stepped over and the 1 becomes 2, giving "2.00".
    if (decimals > places && s[last + 1] >= '5') {
        int j = last;
        while (j >= 0 && (s[j] == '9' || s[j] == point)) {
            if (s[j] == '9')
                s[j] = '0';
            j--;
        }
        if (j >= 0) {
            s[j]++;
        } else {
            // Only the kept part moves: a dropped digit frees the place, so
            // the text never passes its own end.
            for (int k = last; k >= 0; k--)
                s[k + 1] = s[k];
            s[0] = '1';
            last++;
            // The added digit costs the last decimal where the width is full (the point too
            // when no decimal is left).
            if (last + 1 > width) {
                // "9.99" at 1 place gives "10.0" in width 4; in width 3 the decimal and its point
                // both go, leaving "10".
                last--;
                if (last == p + 1)
                    last--;
            }
        }
    }
    s[last + 1] = 0;
    return s;
}

template <class C>
C* round_signed(C* s, int places, int width)
{
    // The sign is kept out of the rounding, or the carry from "-9.99" would be added to the minus
    // character.
    if (s[0] == '-')
        round_text(s + 1, places, width - 1);
    else
        round_text(s, places, width);
    return s;
}

}  // namespace

char* strcomma(char* s) { return comma(s); }
wchar_t* strcomma(wchar_t* s) { return comma(s); }
char* strnocomma(char* s) { return nocomma(s); }
wchar_t* strnocomma(wchar_t* s) { return nocomma(s); }
char* strround(char* s, int places, int width) { return round_text(s, places, width); }
wchar_t* strround(wchar_t* s, int places, int width) { return round_text(s, places, width); }
char* strroundsigned(char* s, int places, int width) { return round_signed(s, places, width); }
wchar_t* strroundsigned(wchar_t* s, int places, int width) { return round_signed(s, places, width); }
