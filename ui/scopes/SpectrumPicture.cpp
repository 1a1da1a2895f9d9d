/*
 * Keeps two images of the same size: a static layer, and a frame that adds the traces to it. paint
 * redraws the static layer when its inputs change, has compose bring the frame up to date and then
 * draws the frame into the context. compose converts the traces to device pixels, then measures
 * and writes the columns in blocks. drawnRows carries the rows of the last composition over to the
 * next, so it must match what the frame holds; a new static layer therefore forces a full
 * composition.
 */
#include "ui/scopes/SpectrumPicture.h"

#include "ui/scopes/ColumnCoverage.h"
#include "ui/scopes/DevicePixels.h"

#include <cmath>

namespace quorvel::ui
{
namespace
{
/** The device pixel holding the user space's origin. */
juce::Point<int> originPixel (const juce::AffineTransform& t) noexcept
{
    // Rounds down for negative offsets too: -0.25 lies in pixel -1, which leaves 0.75 as the
    // offset within the pixel.
    return { (int) std::floor (t.mat02), (int) std::floor (t.mat12) };
}

/** The transform within the device pixels from the origin's pixel on. */
juce::AffineTransform fromOriginPixel (const juce::AffineTransform& t) noexcept
{
    const auto o = originPixel (t);
    return t.translated ((float) -o.x, (float) -o.y);
}

/** Paints of one picture come with the origin at other whole device pixels (each repaint renders into
    an image of its own region), which leaves their sub-pixel offsets equal but for rounding. */
bool samePlacement (const juce::AffineTransform& a, const juce::AffineTransform& b) noexcept
{
    const auto p = fromOriginPixel (a), q = fromOriginPixel (b);
    constexpr float tolerance = 1.0f / 1024.0f;
    // Scales must match exactly, since a small change in them adds up over the width; just the
    // offsets may differ by rounding.
    return p.mat00 == q.mat00 && p.mat11 == q.mat11 && p.mat01 == q.mat01 && p.mat10 == q.mat10
           && std::abs (p.mat02 - q.mat02) < tolerance && std::abs (p.mat12 - q.mat12) < tolerance;
}

bool sameGradient (const juce::ColourGradient& a, const juce::ColourGradient& b)
{
    return a == b;
}

/** Blends as the renderer does a lone pixel of the level (0 ... 256, 255 and more fully). */
void blendPixel (juce::PixelARGB& p, juce::PixelARGB colour, int level) noexcept
{
    if (level >= 255)
        p.blend (colour);
    else if (level > 0)
        p.blend (colour, (juce::uint32) level);
}

/** Blends as the renderer does a pixel inside a run of equal level. */
void blendRunPixel (juce::PixelARGB& p, juce::PixelARGB colour, int level) noexcept
{
    if (level >= 255)
        p.blend (colour);
    else if (level > 0)
    {
        colour.multiplyAlpha (level);
        p.blend (colour);
    }
}
} // namespace

bool SpectrumTraces::operator== (const SpectrumTraces& o) const noexcept
{
    return left == o.left && bottom == o.bottom && inputY == o.inputY && outputY == o.outputY && showInput == o.showInput
           && areaColour == o.areaColour && lineColour == o.lineColour && lineWidth == o.lineWidth
           && sameGradient (addedFill, o.addedFill);
}

bool SpectrumPicture::paint (juce::Graphics& g, juce::Point<int> size, const std::vector<float>& staticKey,
                             const std::function<void (juce::Graphics&)>& paintStatic, const SpectrumTraces& traces)
{
    const auto device = deviceTransformOf (g);
    if (! device.has_value() || size.x <= 0 || size.y <= 0)
        return false;

    const bool newStatic = ! staticLayer.isValid() || ! samePlacement (*device, shownDevice) || size != shownSize
                           || staticKey != shownKey;
    if (newStatic)
    {
        redrawStatic (*device, size, paintStatic);
        shownKey = staticKey;
        // The new frame image holds nothing usable yet, so it has to be composed from scratch.
        composed = false;
    }

    // Only the levels moved: rewrite what they touch. Anything else starts again from the static layer.
    const auto& s = shownTraces;
    const bool sameShape = composed && s.left == traces.left && s.bottom == traces.bottom
                           && s.inputY.size() == traces.inputY.size() && s.outputY.size() == traces.outputY.size()
                           && s.showInput == traces.showInput && s.areaColour == traces.areaColour
                           && s.lineColour == traces.lineColour && s.lineWidth == traces.lineWidth
                           && sameGradient (s.addedFill, traces.addedFill);
    // Equal traces reach neither call, and the frame is drawn again as it stands.
    if (! sameShape)
        compose (traces, true);
    else if (! (s == traces))
        compose (traces, false);

    drawAtDevicePixel (g, frame, originPixel (*device));
    return true;
}

void SpectrumPicture::redrawStatic (const juce::AffineTransform& device, juce::Point<int> size,
                                    const std::function<void (juce::Graphics&)>& paintStatic)
{
    // Kept from the origin's pixel on, so that only the sub-pixel offset stays.
    shownDevice = fromOriginPixel (device);
    shownSize = size;
    // The images reach to the far corner, rounded up: 300 x 200 at scale 1.5 with an offset of 0.5
    // ends at 450.5 x 300.5 and takes 451 x 301 pixels.
    const auto corner = juce::Point<float> ((float) size.x, (float) size.y).transformedBy (shownDevice);
    const int w = juce::jmax (1, (int) std::ceil (corner.x));
    const int h = juce::jmax (1, (int) std::ceil (corner.y));

    staticLayer = juce::Image (juce::Image::ARGB, w, h, true, juce::SoftwareImageType());
    {
        juce::Graphics sg (staticLayer);
        sg.addTransform (shownDevice);
        paintStatic (sg);
    }
    // Left uncleared, because a full composition copies the whole static layer into it before the
    // traces are blended.
    frame = juce::Image (juce::Image::ARGB, w, h, false, juce::SoftwareImageType());
}

// Stores one colour per device row, read at column 0, so addedFill has to run vertically. compose
// calls it just for a full composition; a changed fill or number of output points brings one
// about, so the colours stay right in between.
void SpectrumPicture::prepareRowColours (const SpectrumTraces& traces)
{
    // The renderer's own gradient stepping, so that each row gets the colour a filled path gets.
    auto gradient = traces.addedFill;
    auto t = shownDevice.translated (-0.5f, -0.5f);
    if (t.isOnlyTranslation())
    {
        // A plain translation goes into the gradient's end points, and the iterator then works
        // without a transform.
        gradient.point1.applyTransform (t);
        gradient.point2.applyTransform (t);
        t = {};
    }
    juce::HeapBlock<juce::PixelARGB> table;
    const int entries = gradient.createLookupTable (t, table);
    // As the renderer's gradient filler: the iterator's count is the last entry's index, which it may read.
    juce::RenderingHelpers::GradientPixelIterators::Linear iterator (gradient, t, table, entries - 1);
    rowColours.resize ((size_t) frame.getHeight());
    for (int r = 0; r < frame.getHeight(); ++r)
    {
        iterator.setY (r);
        rowColours[(size_t) r] = iterator.getPixel (0);
    }
}

// Brings the frame to the given traces. Without everything, the frame, drawnRows and rowColours
// must still be those of shownTraces, with the same shape.
void SpectrumPicture::compose (const SpectrumTraces& traces, bool everything)
{
    const int w = frame.getWidth(), h = frame.getHeight();
    const juce::Image::BitmapData source (staticLayer, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData target (frame, juce::Image::BitmapData::readWrite);
    if (everything)
    {
        // Copied row by row, since an image line may be longer in memory than its pixels.
        for (int r = 0; r < h; ++r)
            std::memcpy (target.getLinePointer (r), source.getLinePointer (r), (size_t) w * sizeof (juce::PixelARGB));
        drawnRows.assign ((size_t) w, {});
        if (! traces.outputY.empty())
            prepareRowColours (traces);
    }

    const auto geometry = toDevice (traces);
    // A width of 50 gives blocks from 0, 16, 32 and 48, the last with 2 columns. work starts
    // afresh in each, as its offsets count from the block's first coverage value.
    for (int c0 = 0; c0 < w; c0 += columnBlock)
    {
        const int c1 = juce::jmin (w, c0 + columnBlock);
        ColumnWork work[columnBlock];
        const auto rows = measureColumns (geometry, c0, c1, everything, work);
        writeRows (geometry, source, target, c0, c1, work, rows);
    }

    shownTraces = traces;
    composed = true;
}

// The returned lines point into inY, upperY and outY, so they hold until the next call rewrites
// these. Just the scales and offsets of shownDevice are applied, so it must not rotate or shear.
SpectrumPicture::Geometry SpectrumPicture::toDevice (const SpectrumTraces& traces)
{
    const auto& d = shownDevice;
    const int n = (int) traces.inputY.size();
    const bool withOutput = n > 1 && (int) traces.outputY.size() == n;
    const auto toRow = [&] (float y) { return d.mat11 * y + d.mat12; };
    inY.resize ((size_t) n);
    upperY.resize ((size_t) n);
    outY.resize ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        inY[(size_t) i] = toRow (traces.inputY[(size_t) i]);
        if (withOutput)
        {
            outY[(size_t) i] = toRow (traces.outputY[(size_t) i]);
            // y grows downwards, so the smaller value is the louder level.
            upperY[(size_t) i] = juce::jmin (inY[(size_t) i], outY[(size_t) i]);
        }
    }

    Geometry g;
    const float x0 = d.mat00 * traces.left + d.mat02;
    g.in = { x0, d.mat00, inY.data(), n };
    g.upper = { x0, d.mat00, upperY.data(), withOutput ? n : 0 };
    g.out = { x0, d.mat00, outY.data(), withOutput ? n : 0 };
    g.bottom = toRow (traces.bottom);
    g.bottomRow = (int) std::floor (g.bottom);
    g.halfWidth = 0.5f * traces.lineWidth * d.mat00;
    g.withOutput = withOutput;
    g.hasArea = n > 1 && traces.showInput;
    g.area = traces.areaColour.getPixelARGB();
    g.line = traces.lineColour.getPixelARGB();
    // Allows one column more on either side than the stroke reaches. With fewer than two points
    // the range is empty, and the columns get no rows.
    g.firstColumn = n > 1 ? juce::jmax (0, (int) std::floor (x0 - g.halfWidth) - 1) : frame.getWidth();
    g.endColumn = n > 1 ? juce::jmin (frame.getWidth(), (int) std::ceil (g.in.lastX() + g.halfWidth) + 1) : 0;
    return g;
}

juce::Range<int> SpectrumPicture::measureColumns (const Geometry& g, int c0, int c1, bool everything, ColumnWork* work)
{
    const int h = frame.getHeight();
    const float hw = g.halfWidth;
    covIn.clear();
    covUpper.clear();
    covLine.clear();
    int rowStart = h, rowEnd = 0;
    for (int c = c0; c < c1; ++c)
    {
        auto& col = work[c - c0];
        if (c >= g.firstColumn && c < g.endColumn)
        {
            // The stroke reaches hw beyond its points, sideways and up and down.
            auto span = columnSpan (g.in, c, hw);
            if (g.withOutput)
                span = span.getUnionWith (columnSpan (g.out, c, hw));
            // Clipped to the image; a trace beyond its top or bottom leaves an empty range.
            col.rows = { juce::jmax (0, (int) std::floor (span.getStart() - hw)), juce::jmin (h, (int) std::ceil (span.getEnd() + hw)) };
            if (col.rows.isEmpty())
                col.rows = {};
        }

        // A trace that moves from rows 10 to 20 down to rows 80 to 90 has rows 10 to 90 redone,
        // because the area fill between the two places has to go as well.
        const auto& before = drawnRows[(size_t) c];
        // Below the traces a column is filled to the bottom: a new picture draws all of it once.
        col.redo = everything ? (col.rows.isEmpty() ? col.rows : col.rows.withEnd (h))
                              : before.isEmpty() ? col.rows : col.rows.isEmpty() ? before : before.getUnionWith (col.rows);
        // Has to follow the choice of redo: before refers to this same element and would already
        // read as the new rows.
        drawnRows[(size_t) c] = col.rows;
        if (col.redo.isEmpty())
            continue;
        rowStart = juce::jmin (rowStart, col.redo.getStart());
        rowEnd = juce::jmax (rowEnd, col.redo.getEnd());

        // Coverage only where the traces are; above them the static layer, below them the full area.
        col.traced = col.redo.getIntersectionWith (col.rows);
        // The three buffers grow together, so one offset serves them all.
        col.offset = covIn.size();
        const int r0 = col.traced.getStart(), count = col.traced.getLength();
        covIn.resize (col.offset + (size_t) count, 0.0f);
        covUpper.resize (col.offset + (size_t) count, 0.0f);
        covLine.resize (col.offset + (size_t) count, 0.0f);
        if (count > 0)
        {
            addCoverageBelow (g.in, g.bottom, c, r0, r0 + count, covIn.data() + col.offset);
            if (g.withOutput)
            {
                addCoverageBelow (g.upper, g.bottom, c, r0, r0 + count, covUpper.data() + col.offset);
                addStrokeCoverage (g.out, hw, c, r0, r0 + count, covLine.data() + col.offset);
            }
        }
    }
    return { rowStart, juce::jmax (rowStart, rowEnd) };
}

// Rebuilds each pixel from the static layer rather than from the last frame, so blending does not
// build up. The area comes first, then the added region, then the line on top. Rows of redo above
// the traces just get the static pixel back.
void SpectrumPicture::writeRows (const Geometry& g, const juce::Image::BitmapData& source, juce::Image::BitmapData& target,
                                 int c0, int c1, const ColumnWork* work, juce::Range<int> rows) const
{
    for (int r = rows.getStart(); r < rows.getEnd(); ++r)
    {
        const auto* sourceRow = reinterpret_cast<const juce::PixelARGB*> (source.getLinePointer (r));
        auto* targetRow = reinterpret_cast<juce::PixelARGB*> (target.getLinePointer (r));
        for (int c = c0; c < c1; ++c)
        {
            const auto& col = work[c - c0];
            if (! col.redo.contains (r))
                continue;
            auto p = sourceRow[c];
            if (col.traced.contains (r))
            {
                const size_t k = col.offset + (size_t) (r - col.traced.getStart());
                if (g.hasArea)
                {
                    const int level = coverageLevel (covIn[k]);
                    if (r == g.bottomRow)
                        blendRunPixel (p, g.area, level);
                    else
                        blendPixel (p, g.area, level);
                }
                if (g.withOutput)
                {
                    // Below the louder line but not below the input's: coverages of 0.9 and 0.25
                    // leave 0.65 for the added region.
                    blendPixel (p, rowColours[(size_t) r], coverageLevel (covUpper[k] - covIn[k]));
                    blendPixel (p, g.line, coverageLevel (covLine[k]));
                }
            }
            else if (r >= col.rows.getEnd() && g.hasArea)
            {
                // Beneath both traces the added region and the stroke are out of reach, which
                // leaves the area. A pixel counts as fully covered unless it juts out past the
                // trace's ends or the bottom: with a bottom of 300.5, row 300 is measured and,
                // well inside the ends, comes to 0.5.
                float below = 1.0f;
                if ((float) c < g.in.x0 || (float) c + 1.0f > g.in.lastX() || (float) r + 1.0f > g.bottom)
                {
                    below = 0.0f;
                    addCoverageBelow (g.in, g.bottom, c, r, r + 1, &below);
                }
                if (r == g.bottomRow)
                    blendRunPixel (p, g.area, coverageLevel (below));
                else
                    blendPixel (p, g.area, coverageLevel (below));
            }
            targetRow[c] = p;
        }
    }
}

} // namespace quorvel::ui
