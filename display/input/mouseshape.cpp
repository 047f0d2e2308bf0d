// The nine built-in pointer shapes, drawn as 16x16 pictures: '#' black, '.' white, ' ' screen.
#include "display/input/mouseshape.h"

namespace {

// Turns pictures written as text into pairs of 16x16 one-bit bitmaps at compile time. make reads a
// picture twice, once for the image and once for the mask, and SHAPE names the two results. The
// exported shapes at the end point to these pairs and add four numbers each, so changing a
// pointer's look means editing its picture only.
typedef const char* Art[16];

// Image: white pixels ('.'); mask: every pixel not part of the shape.
constexpr moushape_bitmap make(const Art& art, bool mask)
{
    moushape_bitmap b = {16, 16, {}};
    for (int y = 0; y < 16; y++) {
        unsigned row = 0;
        for (int x = 0; x < 16; x++) {
            char c = art[y][x];
            // A '.' sets only the image bit, a space only the mask bit, and '#' neither, which
            // gives white, screen and black.
            bool on = mask ? c == ' ' : c == '.';
            if (on)
                row |= 0x8000u >> x;
        }
        // The high byte goes first whatever the machine's byte order, so each row takes two bytes
        // from left to right.
        b.rows[2 * y] = (uint8_t)(row >> 8);
        b.rows[2 * y + 1] = (uint8_t)row;
    }
    return b;
}

// Each picture needs 16 rows of 16 characters. In a row of 15 the terminating zero would be read
// as a black pixel; a still shorter row fails to compile, as make would read past its end.
constexpr Art arrow = {
    "#               ", "##              ", "#.#             ", "#..#            ",
    "#...#           ", "#....#          ", "#.....#         ", "#......#        ",
    "#.......#       ", "#........#      ", "#.....#####     ", "#..#..#         ",
    "#.# #..#        ", "##  #..#        ", "#    #..#       ", "     ####       ",
};
// There is no '.' here, so the image is all zero and the mask alone draws the shape. Row 1 has
// black at columns 3 and 4, giving mask 0xE7FF.
constexpr Art ibeam = {
    "###  ###        ", "   ##           ", "   ##           ", "   ##           ",
    "   ##           ", "   ##           ", "   ##           ", "   ##           ",
    "   ##           ", "   ##           ", "   ##           ", "   ##           ",
    "   ##           ", "   ##           ", "   ##           ", "###  ###        ",
};
constexpr Art wait = {
    "############    ", "#..........#    ", " #........#     ", " #.#....#.#     ",
    "  #.#..#.#      ", "   #.##.#       ", "    #..#        ", "     ##         ",
    "    #..#        ", "   #....#       ", "  #..##..#      ", " #..#..#..#     ",
    " #.#....#.#     ", "#..........#    ", "############    ", "                ",
};
// Also black only. The lines meet at column 7 of row 7, and the last row and column stay clear, so
// the arms are equally long.
constexpr Art cross = {
    "       #        ", "       #        ", "       #        ", "       #        ",
    "       #        ", "       #        ", "       #        ", "############### ",
    "       #        ", "       #        ", "       #        ", "       #        ",
    "       #        ", "       #        ", "       #        ", "                ",
};
constexpr Art fourarrow = {
    "       #        ", "      #.#       ", "     #...#      ", "    ###.###     ",
    "   #   #.#  #   ", "  ##   #.#  ##  ", " #.#####.#####. ", "#...............",
    " #.#####.#####. ", "  ##   #.#  ##  ", "   #   #.#  #   ", "    ###.###     ",
    "     #...#      ", "      #.#       ", "       #        ", "                ",
};
// Row 7 is white from column 1 to 13, giving image 0x7FFC and mask 0x0001.
constexpr Art dblhz = {
    "                ", "                ", "                ", "                ",
    "   #       #    ", "  ##       ##   ", " #.#########.#  ", "#.............# ",
    " #.#########.#  ", "  ##       ##   ", "   #       #    ", "                ",
    "                ", "                ", "                ", "                ",
};
// Rows 0 to 14 mirror each other around row 7, so a change to one arrowhead belongs in the other
// as well.
constexpr Art dblvt = {
    "       #        ", "      #.#       ", "     #...#      ", "    #.....#     ",
    "    ###.###     ", "      #.#       ", "      #.#       ", "      #.#       ",
    "      #.#       ", "      #.#       ", "    ###.###     ", "    #.....#     ",
    "     #...#      ", "      #.#       ", "       #        ", "                ",
};
constexpr Art dblullr = {
    "######          ", "#....#          ", "#...#           ", "#....#          ",
    "#.##..#         ", "##  #..#        ", "     #..#       ", "      #..#      ",
    "       #..#     ", "        #..#  ##", "         #..##.#", "          #....#",
    "           #...#", "          #....#", "          ######", "                ",
};
// The left-right mirror image of dblullr, row by row; edit the two together to keep them matched.
constexpr Art dbllllur = {
    "          ######", "          #....#", "           #...#", "          #....#",
    "         #..##.#", "        #..#  ##", "       #..#     ", "      #..#      ",
    "     #..#       ", "##  #..#        ", "#.##..#         ", "#....#          ",
    "#...#           ", "#....#          ", "######          ", "                ",
};

// Both bitmaps come from one picture, so they cannot drift apart. SHAPE(arrow) defines arrow_image
// and arrow_mask, which live as long as the program, as the pointers below require.
#define SHAPE(art)                                                 \
    constexpr moushape_bitmap art##_image = make(art, false);      \
    constexpr moushape_bitmap art##_mask = make(art, true);
SHAPE(arrow)
SHAPE(ibeam)
SHAPE(wait)
SHAPE(cross)
SHAPE(fourarrow)
SHAPE(dblhz)
SHAPE(dblvt)
SHAPE(dblullr)
SHAPE(dbllllur)
#undef SHAPE

}  // namespace

// The first three shapes share the same four numbers.
const _mouseshape moushape_Arrow = {&arrow_image, &arrow_mask, 0, 0, 0x77FF, 0x7700};
const _mouseshape moushape_IBeam = {&ibeam_image, &ibeam_mask, 0, 0, 0x77FF, 0x7700};
const _mouseshape moushape_Wait = {&wait_image, &wait_mask, 0, 0, 0x77FF, 0x7700};
// From here on the shapes use 8, 8 and 0x0000, and differ only in bitmaps and last value.
const _mouseshape moushape_Cross = {&cross_image, &cross_mask, 8, 8, 0x0000, 0x702B};
const _mouseshape moushape_FourArrow = {&fourarrow_image, &fourarrow_mask, 8, 8, 0x0000, 0x702B};
const _mouseshape moushape_DblArrowHz = {&dblhz_image, &dblhz_mask, 8, 8, 0x0000, 0x701D};
const _mouseshape moushape_DblArrowVt = {&dblvt_image, &dblvt_mask, 8, 8, 0x0000, 0x7012};
const _mouseshape moushape_DblArrowULLR = {&dblullr_image, &dblullr_mask, 8, 8, 0x0000, 0x705C};
const _mouseshape moushape_DblArrowLLUR = {&dbllllur_image, &dbllllur_mask, 8, 8, 0x0000, 0x702F};
