/*
 * Builds and draws the row of controls for one band and keeps it in step with the band's
 * parameters. Clicks on power, shape, delete and the arrows go to the graph, while the value
 * fields and the slope selector are given their parameters directly. Changes come back through two
 * parameter attachments, whose callbacks run updateLayout() to swap slope for gain, re-fit the
 * width and repaint. A panel serves one band for its whole life, so another band needs another
 * panel.
 */
#include "ui/graph/BandPanel.h"

#include "engine/ParameterLayout.h"
#include "ui/look/DrawingHelpers.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Fonts.h"
#include "ui/look/Palette.h"
#include "ui/controls/ParameterGesture.h"
#include "ui/graph/BandPanelLayout.h"
#include "ui/graph/FilterGraph.h"
#include "ui/graph/GraphGeometry.h"

namespace quorvel::ui
{
namespace
{
const char* const glyphNames[] = { "Previous", "Next", "Delete" };

/** Runs an action on the graph after the current event: Previous and Next rebuild the panel whose
    button is still in its click. */
void later (FilterGraph& graph, std::function<void (FilterGraph&)> action)
{
    // The graph may be deleted before the message loop reaches this call; the safe pointer then
    // reads null and the action is dropped.
    juce::Component::SafePointer<FilterGraph> safe (&graph);
    juce::MessageManager::callAsync ([safe, action = std::move (action)]
                                     {
                                         if (safe != nullptr)
                                             action (*safe);
                                     });
}
} // namespace

// Only the index into the names is clamped, as an outside value would read past the array; kind
// keeps the value passed in.
BandPanel::GlyphButton::GlyphButton (int k) : juce::Button (glyphNames[juce::jlimit (0, 2, k)]), kind (k)
{
    setMouseClickGrabsKeyboardFocus (false);
}

void BandPanel::GlyphButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& pal = palette();
    if (highlighted || down)
    {
        // A pressed button gets the stronger tint, whether or not the pointer is still over it.
        g.setColour (pal.fieldText.withAlpha (down ? 0.1f : 0.06f));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
    g.setColour (highlighted ? pal.fieldText : pal.fieldTextMuted);

    const auto c = getLocalBounds().toFloat().getCentre();
    juce::Path p;
    if (kind == 0)
    {
        p.startNewSubPath (c.x + 2.0f, c.y - 4.0f);
        p.lineTo (c.x - 2.0f, c.y);
        p.lineTo (c.x + 2.0f, c.y + 4.0f);
    }
    else if (kind == 1)
    {
        p.startNewSubPath (c.x - 2.0f, c.y - 4.0f);
        p.lineTo (c.x + 2.0f, c.y);
        p.lineTo (c.x - 2.0f, c.y + 4.0f);
    }
    else
    {
        p.startNewSubPath (c.x - 3.5f, c.y - 3.5f);
        p.lineTo (c.x + 3.5f, c.y + 3.5f);
        p.startNewSubPath (c.x - 3.5f, c.y + 3.5f);
        p.lineTo (c.x + 3.5f, c.y - 3.5f);
    }
    g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
BandPanel::BandPanel (FilterGraph& owner, juce::AudioProcessorValueTreeState& tree, const char* prefix, int band, juce::Colour accent)
    : graph (owner), index (band), powerButton ("Band", palette().controlOn), colour (accent)
{
    namespace ids = quorvel::parameterIds;
    const auto id = [&] (const char* suffix) { return makeBandParamId (prefix, band, suffix); };
    // Both parameters must exist in the tree: getParameter gives null for an unknown id, and the
    // attachments below dereference the result.
    typeParam = tree.getParameter (id (ids::bandType));
    bypassParam = tree.getParameter (id (ids::bandBypass));

    powerButton.onColour = colour;
    // Constructing an attachment does not run its callback. That matters here, since
    // updateLayout() uses children that are only made further down.
    bypassAttachment = std::make_unique<juce::ParameterAttachment> (*bypassParam, [this] (float v)
                                                                    {
                                                                        // The parameter means bypassed and the button means
                                                                        // on, so the value is inverted: 0 lights the button.
                                                                        // No notification is sent, as this only mirrors the
                                                                        // parameter.
                                                                        powerButton.setToggleState (v < 0.5f, juce::dontSendNotification);
                                                                        updateLayout();
                                                                    });
    // The value passed in is ignored because isCutType() reads the parameter itself, which lets
    // both callbacks share updateLayout().
    typeAttachment = std::make_unique<juce::ParameterAttachment> (*typeParam, [this] (float) { updateLayout(); });

    previousButton.setTooltip ("Previous band.");
    nextButton.setTooltip ("Next band.");
    previousButton.onClick = [this] { later (graph, [] (FilterGraph& g) { g.selectNeighbour (-1); }); };
    nextButton.onClick = [this] { later (graph, [] (FilterGraph& g) { g.selectNeighbour (1); }); };
    addAndMakeVisible (previousButton);
    addAndMakeVisible (nextButton);

    // The power state follows the Byp parameter, not the click.
    powerButton.setClickingTogglesState (false);
    powerButton.setTooltip ("Turns the band on or bypasses it.");
    powerButton.onClick = [this] { graph.toggleBypass (index); };
    addAndMakeVisible (powerButton);

    typePicker = std::make_unique<ShapePicker> (typeParam);
    typePicker->setTooltip ("Band shape.");
    typePicker->onChange = [this] (int type) { graph.setType (index, type); };
    addAndMakeVisible (*typePicker);

    slopeSelector = std::make_unique<ChoiceSelector> (*tree.getParameter (id (ids::bandSlope)), colour);
    slopeSelector->setJustification (juce::Justification::centredLeft);
    slopeSelector->setKeepCase (true);
    slopeSelector->setTooltip ("Cut slope.");
    // Added without being shown; updateLayout() makes it visible for a cut type.
    addChildComponent (*slopeSelector);

    freqField = std::make_unique<ValueField> (tree, id (ids::bandFrequency), "Frequency", "", colour);
    gainField = std::make_unique<ValueField> (tree, id (ids::bandGain), "Gain", "", colour);
    qField = std::make_unique<ValueField> (tree, id (ids::bandQ), "Q", "Q ", colour);
    addAndMakeVisible (*freqField);
    addAndMakeVisible (*gainField);
    addAndMakeVisible (*qField);

    deleteButton.setTooltip ("Deletes the band.");
    deleteButton.onClick = [this] { graph.removePoint (index); };
    addAndMakeVisible (deleteButton);

    // A click here would otherwise pass the keyboard up to the graph, whose keys move and delete bands.
    setMouseClickGrabsKeyboardFocus (false);
    for (auto* c : std::initializer_list<juce::Component*> { typePicker.get(), slopeSelector.get(), freqField.get(),
                                                             gainField.get(), qField.get() })
        c->setMouseClickGrabsKeyboardFocus (false);

    // Must stay last: these calls run updateLayout() at once, which needs every child to exist,
    // and they give the panel its first size. BandPanelPlacement reads that width straight after
    // construction.
    bypassAttachment->sendInitialUpdate();
    typeAttachment->sendInitialUpdate();
}

// Members are destroyed in reverse order of declaration, so the attachments, declared last, stop
// listening before the children their callbacks use are gone.
BandPanel::~BandPanel() = default;

juce::Font BandPanel::badgeFont()
{
    return makeFont (9.0f, 1, 0.14f).withExtraKerningFactor (0.0f);
}

void BandPanel::drawBadge (juce::Graphics& g, juce::Rectangle<float> box, int number, juce::Colour colour, bool bypassed, float ringInset)
{
    g.setColour (colour);
    // An ellipse's stroke is centred on its path, so half of the 1.5 px line lies outside it. A
    // ringInset of 0.75 therefore puts the ring's outer edge exactly where the filled disc's edge
    // would be.
    if (bypassed)
        g.drawEllipse (box.reduced (ringInset), 1.5f);
    else
        g.fillEllipse (box);
    g.setColour (bypassed ? colour : palette().badgeText);
    g.setFont (badgeFont());
    g.drawText (juce::String (number), box, juce::Justification::centred, false);
}

int BandPanel::textWidth (const juce::String& text)
{
    return juce::roundToInt (makeFont (11.0f, 0, 0.0f).getStringWidthFloat (text)) + 4;
}

bool BandPanel::isCutType() const
{
    return ui::isCutType (juce::roundToInt (readParamValue (typeParam)));
}

// Measuring and placing share one calculation, so the width the panel asks for matches where its
// children end up. With place false no child is touched, which lets updateLayout() ask for the
// width before it resizes.
int BandPanel::layoutChildren (bool place)
{
    const bool cut = isCutType();
    // The fields are measured with fixed sample texts rather than their current values, so the
    // panel does not change width while a value is being dragged.
    const BandPanelWidths widths { textWidth ("20.0 kHz"), textWidth ("-18.0 dB"), textWidth ("Q 18.00"), slopeSelector->getIdealWidth() };
    const auto l = layoutBandPanel (widths, cut);
    if (place)
    {
        // Centres the 22 px children vertically: at the panel's height of 30 they start at y = 4.
        const int y = (getHeight() - 22) / 2;
        powerButton.setBounds (l.power, y, 20, 22);
        typePicker->setBounds (l.type, y, 26, 22);
        slopeSelector->setBounds (l.slope, y, widths.slope, 22);
        freqField->setBounds (l.freq, y, widths.freq, 22);
        gainField->setBounds (l.gain, y, widths.gain, 22);
        qField->setBounds (l.q, y, widths.q, 22);
        previousButton.setBounds (l.previous, y, 16, 22);
        nextButton.setBounds (l.next, y, 16, 22);
        deleteButton.setBounds (l.remove, y, 18, 22);
    }
    return l.width;
}

void BandPanel::updateLayout()
{
    const bool cut = isCutType();
    slopeSelector->setVisible (cut);
    gainField->setVisible (! cut);
    const int width = layoutChildren (false);
    // The height test catches a new panel, which is still 0 px high.
    if (width != getWidth() || getHeight() != 30)
    {
        setSize (width, 30);
        // During construction there is no parent yet, so the graph is not asked to place a panel
        // its placement does not hold so far.
        if (getParentComponent() != nullptr)
            graph.resized();
    }
    // setSize() calls resized() only when the size really changes, so children are placed here too
    // for a type change that leaves the width as it was.
    layoutChildren (true);
    repaint();
}

void BandPanel::resized()
{
    layoutChildren (true);
}

void BandPanel::paint (juce::Graphics& g)
{
    const auto& pal = palette();
    const float w = (float) getWidth(), h = (float) getHeight();
    // The half-pixel inset puts the 1 px outline on whole pixels instead of smearing it over two.
    // The lower limit of 0 avoids a negative size while the panel has none.
    const juce::Rectangle<float> body (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (pal.chipFill);
    g.fillRoundedRectangle (body, 6.0f);
    g.setColour (pal.chipOutline);
    g.drawRoundedRectangle (body, 6.0f, 1.0f);

    // The badge is painted, not a child component: it sits midway between the arrow buttons, so
    // their bounds must be set before it is drawn.
    const float cx = ((float) previousButton.getRight() + (float) nextButton.getX()) / 2.0f;
    const juce::Rectangle<float> badge (cx - 6.5f, h / 2.0f - 6.5f, 13.0f, 13.0f);
    // Bands count from 0 inside and from 1 on screen.
    drawBadge (g, badge, index + 1, displayColourFor (*this, colour), bypassParam->getValue() >= 0.5f, 0.75f);
}

} // namespace quorvel::ui
