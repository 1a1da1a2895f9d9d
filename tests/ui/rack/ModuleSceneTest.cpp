/*
 * Lays out the module scene of a real processor at a fixed size, switches between its six views
 * and checks visibility, frame clocks, selector placement and title colours. SceneFixture builds
 * the processor first, then hands its parameter tree and taps to the scene. Parameter changes go
 * in through automate, and colours are read back from a snapshot of the scene.
 */
#include "TemporaryHome.h"
#include "UiTestSupport.h"

#include "engine/QuorvelProcessor.h"
#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/window/RackPanels.h"
#include "ui/graph/FilterGraph.h"
#include "ui/scopes/Visualiser.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
/** The plug-in's module scene at the editor's 100 % size. */
struct SceneFixture
{
    SceneFixture()
    {
        scene = makeModuleScene (processor.getParameterTree(), processor.getModuleTap(), processor.getEqTap());
        scene->setLookAndFeel (&lf);
        scene->setSize (976, 310);
    }
    ~SceneFixture()
    {
        // The scene refers to lf, so it lets go of the look first and is destroyed while lf and
        // the processor still exist.
        scene->setLookAndFeel (nullptr);
        scene.reset();
    }

    void automate (const juce::String& id, float value)
    {
        auto* p = processor.getParameterTree().getParameter (id);
        // The call takes a normalised value, so the plain one is converted first; id must name an
        // existing parameter, as getParameter gives null for an unknown one.
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    /** Pixels of the title area in a colour. */
    int titlePixels (juce::Colour c)
    {
        const auto image = scene->createComponentSnapshot (scene->getLocalBounds());
        return test::countNear (image, { 700, 11, 260, 24 }, c, 30);
    }

    // Declared first so that the temporary home exists before the processor is built and outlasts
    // it.
    const TemporaryHome home;
    test::FakeClock clock;
    QuorvelProcessor processor;
    LookAndFeel lf;
    std::unique_ptr<ModuleScene> scene;
};

TEST (ModuleScene, ShowsExactlyTheSelectedViewAndKeepsTheOthersAlive)
{
    SceneFixture f;
    struct Case
    {
        int requested, shown;
        const char* choice;
    } cases[] = { { 0, 0, "noiseType" }, { 1, 1, "satType" }, { 2, 2, nullptr }, { 3, 3, nullptr },
                  { 4, 4, nullptr },     { 5, 5, nullptr },  { -3, 0, "noiseType" }, { 9, 5, nullptr } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.requested);
        // The next view round, for example (5 + 1) % 6 = 0 after the last, is one that must be
        // hidden once the switch is done.
        auto* hidden = &f.scene->getView ((c.shown + 1) % 6);
        f.scene->setScene (c.requested);
        EXPECT_EQ (f.scene->getCurrent(), c.shown);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ (f.scene->getView (i).isVisible(), i == c.shown) << i;
            if (auto* selector = f.scene->getSelector (i))
            {
                EXPECT_EQ (selector->isVisible(), i == c.shown) << i;
            }
        }
        // Margins of 8 px at the sides and 4 px above and below: 976 - 16 = 960 and 310 - 8 = 302.
        EXPECT_EQ (f.scene->getView (c.shown).getBounds(), juce::Rectangle<int> (8, 4, 960, 302));
        EXPECT_EQ (hidden->getParentComponent(), f.scene.get()) << "a hidden view stays a child";

        auto* selector = f.scene->getSelector (c.shown);
        ASSERT_EQ (selector != nullptr, c.choice != nullptr);
        if (selector != nullptr)
        {
            EXPECT_EQ (selector->getProperties()[property::hintParam].toString(), c.choice);
        }
    }
}

TEST (ModuleScene, OnlyTheShownViewRunsAFrameClock)
{
    SceneFixture f;
    f.scene->setScene (1);
    auto& shown = dynamic_cast<Visualiser&> (f.scene->getView (1));
    auto& hidden = dynamic_cast<Visualiser&> (f.scene->getView (0));
    EXPECT_NE (shown.getFrameClock(), nullptr);
    EXPECT_EQ (hidden.getFrameClock(), nullptr);

    f.scene->setScene (0);
    EXPECT_EQ (shown.getFrameClock(), nullptr);
    EXPECT_NE (hidden.getFrameClock(), nullptr);
}

TEST (ModuleScene, TheSelectorIsCentredOverTheViewAndShrinksWithTheScene)
{
    SceneFixture f;
    f.scene->setScene (1);
    auto* selector = f.scene->getSelector (1);
    ASSERT_NE (selector, nullptr);
    const int width = selector->getIdealWidth();
    // Centred in 944 px that start at x 16: a width of 100 would give 472 - 50 + 16 = 438, whose
    // middle is 488, half of 976.
    EXPECT_EQ (selector->getBounds(), juce::Rectangle<int> (944 / 2 - width / 2 + 16, 11, width, 24));

    // The selector's top stays at 11, so a scene 11 px high leaves nothing and one of 30 px leaves
    // 19 of the full 24.
    f.scene->setSize (976, 11);
    EXPECT_EQ (selector->getHeight(), 0);
    f.scene->setSize (976, 30);
    EXPECT_EQ (selector->getHeight(), 19);
}

TEST (ModuleScene, TitlesDimWhileTheirItemIsOff)
{
    SceneFixture f;
    const auto& pal = palette();
    for (const auto& [item, id] : { std::pair { 0, "noiseOn" }, { 4, "inEqOn" }, { 5, "outEqOn" } })
    {
        SCOPED_TRACE (id);
        f.scene->setScene (item);
        f.automate (id, 1.0f);
        EXPECT_GT (f.titlePixels (pal.fieldText), 10);
        f.automate (id, 0.0f);
        EXPECT_EQ (f.titlePixels (pal.fieldText), 0);
        // Shows that the title is still drawn, only fainter; the zero above would also hold for a
        // title that vanished.
        EXPECT_GT (f.titlePixels (pal.fieldTextFaint), 10);
    }
}

} // namespace
} // namespace quorvel::ui
