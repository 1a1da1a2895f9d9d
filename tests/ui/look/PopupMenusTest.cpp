#include "UiTestSupport.h"

#include "ui/look/ComponentProperties.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/PopupMenus.h"

#include <gtest/gtest.h>

namespace quorvel::ui
{
namespace
{
/** An editor-like root marked as popup host, painted in the window colour, with a control in it. */
struct PopupMenusTest : ::testing::Test
{
    test::ThemeScope theme { 0 };
    LookAndFeel lf;
    juce::Component root;
    struct Background : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (palette().windowBackground); }
    } background;
    juce::TextButton control { "Preset" };
    juce::PopupMenu menu;

    PopupMenusTest()
    {
        root.setLookAndFeel (&lf);
        root.setBounds (0, 0, 400, 300);
        root.setOpaque (true);
        background.setBounds (root.getLocalBounds());
        root.addAndMakeVisible (background);
        control.setBounds (60, 40, 120, 26);
        root.addAndMakeVisible (control);
        menu.addItem (1, "Graphite");
        menu.addItem (2, "Chalk");
    }

    void SetUp() override
    {
        // Menus place themselves on a display; the test scripts provide one with Xvfb.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";
    }

    ~PopupMenusTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        test::pumpMessages();
        root.setLookAndFeel (nullptr);
    }

    juce::Component* menuWindowIn (juce::Component& parent) const
    {
        for (auto* c : parent.getChildren())
            if (property::isSet (*c, property::menuWindowMark))
                return c;
        return nullptr;
    }
};

TEST_F (PopupMenusTest, MenuOpensInsideTheHostWithItsCardUnderTheControl)
{
    root.getProperties().set (property::popupHost, true);
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&control), {});

    auto* window = menuWindowIn (root);
    ASSERT_NE (window, nullptr);
    // The card, 10 px inside the window, starts at the control's left edge, 4 px below it.
    EXPECT_EQ (window->getX() + 10, control.getX());
    EXPECT_EQ (window->getY() + 10, control.getBottom() + 4);
    EXPECT_EQ (&window->getLookAndFeel(), &lf);
}

TEST_F (PopupMenusTest, HostScaleWidensTheShiftInScreenPixels)
{
    root.getProperties().set (property::popupHost, true);
    root.setTransform (juce::AffineTransform::scale (2.0f));
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&control), {});

    auto* window = menuWindowIn (root);
    ASSERT_NE (window, nullptr);
    // m = 20 screen px = 10 host px; the 4 px drop is in screen pixels (2 host px).
    EXPECT_EQ (window->getX() + 10, control.getX());
    EXPECT_EQ (window->getY() + 10, control.getBottom() + 2);
}

TEST_F (PopupMenusTest, MenuMarginInsideTheEditorShowsTheEditorBeneath)
{
    root.getProperties().set (property::popupHost, true);
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&control), {});
    auto* window = menuWindowIn (root);
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (window->isOpaque());

    const auto image = root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f);
    const auto card = window->getBounds().reduced (10);
    EXPECT_EQ (image.getPixelAt (card.getCentreX(), card.getCentreY()), palette().popupBackground);
    // Margin: the window colour under at most a faint shadow, never a fill of the menu's own.
    const auto marginTopLeft = window->getPosition() + juce::Point<int> (2, 2);
    EXPECT_LT (test::channelDistance (image.getPixelAt (marginTopLeft.x, marginTopLeft.y), palette().windowBackground), 8);
    const auto marginSide = juce::Point<int> (window->getRight() - 2, card.getCentreY());
    EXPECT_LT (test::channelDistance (image.getPixelAt (marginSide.x, marginSide.y), palette().windowBackground), 24);
}

TEST_F (PopupMenusTest, WithoutAHostOrForTheMainMenuTheMenuIsAWindowOfItsOwn)
{
    // Checked on the options the menu is shown with: a test that opens real windows would leave the
    // X libraries' allocations behind.
    const auto target = control.getScreenBounds();
    struct Case
    {
        const char* name;
        bool host, topLevel;
        float rootScale;
        juce::Rectangle<int> area;
    } cases[] = {
        { "no host: unchanged", false, false, 1.0f, target },
        { "main menu: shifted by 10 px, 4 px down", true, true, 1.0f, target.translated (-10, -6) },
        { "main menu at twice the size: shifted by 20 px", false, true, 2.0f, (target * 2).translated (-20, -16) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        root.getProperties().set (property::popupHost, c.host);
        root.setTransform (juce::AffineTransform::scale (c.rootScale));
        const auto placed = placePopupMenu (juce::PopupMenu::Options().withTargetComponent (&control), c.topLevel);
        EXPECT_EQ (placed.getParentComponent(), nullptr);
        EXPECT_EQ (placed.getTargetComponent(), &control);
        EXPECT_EQ (placed.getTargetScreenArea(), c.area);
    }
}

TEST_F (PopupMenusTest, DismissedMenuReportsZero)
{
    root.getProperties().set (property::popupHost, true);
    int result = -1;
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (&control), [&] (int id) { result = id; });
    ASSERT_NE (menuWindowIn (root), nullptr);

    juce::PopupMenu::dismissAllActiveMenus();
    test::pumpMessages();
    EXPECT_EQ (result, 0);
    EXPECT_EQ (menuWindowIn (root), nullptr);
}

} // namespace
} // namespace quorvel::ui
