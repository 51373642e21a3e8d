#pragma once
#include <cairo.h>

#include <cstdint>

// Things the pick-ups, the shop and the ring menu share: a draught looks the same lying on the
// field, on a shelf and in the item ring.
namespace art {

// A corked flask standing in a w x h box (drawn for 64 x 64; scale the context for other sizes):
// round-bodied for the small, tall with a golden collar for the strong.
void Potion(cairo_t* cr, double w, double h, uint32_t liquid, bool large, bool ornate);

// A coin of `metal` seen almost face on.
void Coin(cairo_t* cr, double cx, double cy, double r, uint32_t metal);

} // namespace art
