// The vector layer's null driver: nothing drawn, neutral answers, shared null slots.
#include <gtest/gtest.h>
#include "draw/ogl.h"

TEST(OglNull, InitialTableIsTheNullDriver)
{
    _ogl& o = ogl_state;
    EXPECT_EQ(o.savedClose, nullptr);  // no driver active
    EXPECT_EQ(o.savedControl, nullptr);
    EXPECT_EQ(o.Control(15, nullptr, nullptr), 1);
    char text[] = "abc";
    EXPECT_EQ(o.GetTextWidth(3, text), 0u);
    EXPECT_EQ(o.ReadPixel(nullptr, 1, 2), 0u);
    unsigned row[3] = {7, 8, 9};
    o.ReadPixelRow(nullptr, 0, 0, 3, row);
    EXPECT_EQ(row[0], 7u);
    EXPECT_EQ(row[2], 9u);
    // Shared null functions serve the polygon, box and arc slots.
    EXPECT_EQ(o.Poly, o.PolyLine);
    EXPECT_EQ(o.Poly, o.PolyFill);
    EXPECT_EQ(o.Rect, o.FillRect);
    EXPECT_EQ(o.Arc, o.FillArc);
    EXPECT_EQ(o.Poly, &ogl_NullPoly);
    EXPECT_EQ(ogl_NullOGL(&o, "BdFont"), 0);
    EXPECT_EQ(o.CloseOGL, &ogl_NullCloseOGL);
    // Every drawing slot runs without effect.
    _opoint pts[2] = {{0, 0}, {5, 5}};
    _opbox b = {0, 5, 0, 5};
    o.DrawLine(pts);
    o.Poly(pts, 2);
    o.Rect(&b);
    o.FrameRect(&b, &b);
    o.Arc(&b, 0, 900);
    o.DrawText(1, 2, 3, text);
    o.DrawBoxText(&b, "x");
    o.DrawBoxTextW(&b, L"x");
    o.DrawPixel(1, 1, 5);
    o.DrawPixelRow(0, 0, 3, row);
    o.PrivStart(nullptr);
    o.Stop();
    o.CloseOGL();
    EXPECT_EQ(b.xmax, 5);
    EXPECT_EQ(o.frame.xmax, 1000);
}

TEST(OglNull, SetNullDriverRestoresEverySlot)
{
    _ogl o = {};
    ogl_SetNullDriver(&o);
    void (**first)() = (void (**)())&o.CloseOGL;
    for (int i = 0; i < 21; i++)
        EXPECT_NE(first[i], nullptr) << i;
    EXPECT_EQ(o.ReadPixel, &ogl_NullReadPixel);
    EXPECT_EQ(o.GetTextWidth, &ogl_NullGetTextWidth);
}
