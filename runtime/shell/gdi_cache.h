// The shared, counted cache of fonts and brushes. Every user that asks for
// an equal font or brush gets the same GDI object; the cache counts the
// users and deletes the object when the last one releases it. Users never
// delete a cached object themselves.
//
// Two tables, 0 fonts and 1 brushes, each a movable, shareable, zero-filled
// global block:
//   OFFSET  SIZE  FIELD
//      0     2    slot count (10 at creation, +10 per growth)
//      2     6n   slots: use count (32-bit), object handle (16-bit)
// A slot with use count 0 is free and holds no handle. Slot 0 is the
// fallback handed out again when no slot or no object can be had.
#pragma once

#include "win/gdi.h"

enum class GdiTable : WORD { Fonts = 0, Brushes = 1 };

// A font (the description is a LOGFONT whose height is in twips) or a brush
// (a LOGBRUSH) with its use count raised by one. 0 when the table cannot be
// created, or when nothing can be created and slot 0 holds nothing either.
HGDIOBJ get_cached_gdi_object(const void* description, GdiTable table);

// Lowers the use count of the handle's slot and deletes the object when it
// reaches 0. Returns 1, or 0 when no slot holds the handle.
int release_cached_gdi_object(HGDIOBJ object, GdiTable table);

// Whether an existing object matches a description already in pixels
// (fonts: height, weight, italic, underline, strike-out, pitch and family and
// the face name without regard to case; brushes: style, colour and hatch).
// FALSE for a null handle.
BOOL same_gdi_object(HGDIOBJ object, const void* description, GdiTable table);

// The use count of the slot holding the handle, 0 when none holds it.
DWORD cached_gdi_object_uses(HGDIOBJ object, GdiTable table);

// Deletes every object still cached and frees both tables (at shutdown).
void free_gdi_cache();

// The WM_CTLCOLOR answer for the control of a form object: sets the DC's
// background mode and colours from the object's style and returns the cached
// background brush; 0 when the object is not found or has no style. The
// colouring keeps one use of each brush it hands out until the cache is
// freed, so the caller neither releases nor deletes it.
HBRUSH set_control_colors(HWND control, HDC hdc, WORD control_type);
