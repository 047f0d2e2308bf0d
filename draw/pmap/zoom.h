// Zoomed blits with bilinear filtering in 16.16 fixed point, and the free-standing bilinear scalers.
#pragma once
#include <stdint.h>
#include "draw/pmap/pmap.h"

// Draws req->src_box of req->src scaled into req->dst_box of req->dst,
// limited by clip (null: the destination's port rectangle). With fill, the
// area that would be drawn becomes fill_pixel instead. zoom_x, zoom_y (null:
// from the boxes) are source steps per destination pixel. Returns 1.
int mgr_DrawPixmapZoomed(const _pmapreq_blit* req, const _opbox* clip, bool fill, uint32_t fill_pixel,
                         const double* zoom_x, const double* zoom_y);

// x0, y0, step_x, step_y: 16.16 source position of the first destination
// pixel and the source step per destination pixel. Source pixels are 32-bit.
void pmap_ScaleBilinear(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, void* dst,
                        unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool is565, bool out32, int x0,
                        int y0, int step_x, int step_y);
void pmap_ScaleBilinearAlpha(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, void* dst,
                             unsigned dst_w, unsigned dst_h, int dst_stride_bytes, bool is565, bool out32,
                             int x0, int y0, int step_x, int step_y);
void pmap_ScaleBilinearBlend(const uint8_t* src, int16_t src_w, int16_t src_h, int src_stride_px, uint32_t* dst,
                             unsigned dst_w, unsigned dst_h, int dst_stride_bytes, int x0, int y0, int step_x,
                             int step_y, const unsigned char* table);
void pmap_FillBox32(uint32_t* base, const _opbox* box, int row_pixels, uint32_t value);
