/*
 * Draws a small response curve for each band type as an open path for the caller to stroke. Bends
 * have fixed pixel sizes and the straight parts take up the rest of the width; only the bell
 * stretches as a whole.
 */
#include "ui/graph/ShapeIcon.h"

namespace quorvel::ui
{

juce::Path makeShapeIcon (int type, juce::Rectangle<float> r)
{
    const float L = r.getX(), T = r.getY(), R = r.getRight(), B = r.getBottom(), cx = r.getCentreX();
    juce::Path p;
    switch (type)
    {
        // Rises from the bottom left and is flat from L + 8.5: in an 18 px wide icon, the last 9.5
        // px.
        case 0:
            p.startNewSubPath (L + 1.5f, B);
            p.cubicTo (L + 3.5f, T + 2.0f, L + 4.5f, T, L + 8.5f, T);
            p.lineTo (R, T);
            break;
        case 1:
            p.startNewSubPath (L, T + 1.0f);
            p.lineTo (cx - 3.0f, T + 1.0f);
            p.cubicTo (cx, T + 1.0f, cx, B - 1.0f, cx + 3.0f, B - 1.0f);
            p.lineTo (R, B - 1.0f);
            break;
        // Two mirrored curves meet at the top centre with level tangents, so the peak has no
        // corner.
        case 2:
            p.startNewSubPath (L, B - 1.0f);
            p.cubicTo (cx - 3.0f, B - 1.0f, cx - 3.0f, T, cx, T);
            p.cubicTo (cx + 3.0f, T, cx + 3.0f, B - 1.0f, R, B - 1.0f);
            break;
        case 3:
            p.startNewSubPath (L, B - 1.0f);
            p.lineTo (cx - 4.0f, B - 1.0f);
            p.lineTo (cx + 4.0f, T + 1.0f);
            p.lineTo (R, T + 1.0f);
            break;
        case 4:
            p.startNewSubPath (L, B - 1.0f);
            p.lineTo (cx - 3.0f, B - 1.0f);
            p.cubicTo (cx, B - 1.0f, cx, T + 1.0f, cx + 3.0f, T + 1.0f);
            p.lineTo (R, T + 1.0f);
            break;
        // The mirror image of case 0, measured from the right edge; a change to one needs the same
        // in the other.
        case 5:
            p.startNewSubPath (L, T);
            p.lineTo (R - 8.5f, T);
            p.cubicTo (R - 4.5f, T, R - 3.5f, T + 2.0f, R - 1.5f, B);
            break;
        default:
            break;
    }
    return p;
}

} // namespace quorvel::ui
