// The progress record a field shows as a bar in its spacing area.
#ifndef VARN_EDITOR_PROGRESSBAR_H
#define VARN_EDITOR_PROGRESSBAR_H

#pragma pack(push, 1)
struct ProgressBarDataptr {
    unsigned char percent;      // above 100 counts as 100
    unsigned char frame_width;
    bool alpha;                 // blended bar
    unsigned char inset;        // from the lower (horizontal) or right (vertical) edge of the box
    unsigned char thickness;
    unsigned int frame_colour;  // alpha in the top byte
    unsigned int done_colour;
    unsigned int rest_colour;

    ProgressBarDataptr()
        : percent(0), frame_width(1), alpha(true), inset(3), thickness(8), frame_colour(0xFF8B98BBu),
          done_colour(0x803192F3u), rest_colour(0x809CABD2u)
    {
    }
    ProgressBarDataptr(unsigned char p, unsigned char fw, bool a, unsigned char in, unsigned char th, unsigned int fc,
                       unsigned int dc, unsigned int rc)
        : percent(p), frame_width(fw), alpha(a), inset(in), thickness(th), frame_colour(fc), done_colour(dc),
          rest_colour(rc)
    {
    }
};
#pragma pack(pop)

static_assert(sizeof(ProgressBarDataptr) == 17, "packed progress record");

struct menu_struct;
// The same as Sed::SetFieldProgressBar on a form not yet opened.
void menu_SetFieldProgressBar(menu_struct* m, int field, ProgressBarDataptr* p, bool horizontal);

#endif
