// Rectangle arithmetic. A rectangle is empty when its right edge is not
// right of its left edge or its bottom not below its top.
#include <algorithm>

#include "win/gdi.h"

namespace {

// Keeps the low 16 bits, so a value outside -32768..32767 wraps: 40000 becomes -25536.
int16_t narrow(int v) { return static_cast<int16_t>(v); }

} // namespace

void SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (rect)
        *rect = RECT{narrow(left), narrow(top), narrow(right), narrow(bottom)};
}

void SetRectEmpty(LPRECT rect) { SetRect(rect, 0, 0, 0, 0); }

void CopyRect(LPRECT dest, const RECT* source)
{
    if (dest && source)
        *dest = *source;
}

void OffsetRect(LPRECT rect, int dx, int dy)
{
    if (rect)
        SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

// Negative amounts shrink the rectangle, and its edges may cross: left 0 and right 10 with dx -6
// give 6 and 4, which IsRectEmpty counts as empty.
void InflateRect(LPRECT rect, int dx, int dy)
{
    if (rect)
        SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
}

BOOL IsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest)
        return FALSE;
    if (!a || !b || IsRectEmpty(a) || IsRectEmpty(b)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    // Built apart from dest, so dest may be the same rectangle as a or b. Rectangles that only
    // touch give an empty result: 0..10 and 10..20 leave left 10, right 10.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dest);
        return FALSE;
    }
    *dest = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b)
{
    if (!dest || !a || !b)
        return FALSE;
    bool a_empty = IsRectEmpty(a), b_empty = IsRectEmpty(b);
    if (a_empty && b_empty) {
        SetRectEmpty(dest);
        return FALSE;
    }
    // An empty operand must not take part in the min and max below, or its position would stretch
    // the result.
    if (a_empty || b_empty) {
        *dest = a_empty ? *b : *a;
        return TRUE;
    }
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // The right and bottom edges lie outside, so an empty rectangle holds no point.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares edges, not area: two empty rectangles at different places differ.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
