/*
 * Opens two editors whose lives overlap and closes the older one first, checking at each stage
 * that the process-wide default look and feel, and with it the face of a plain juce::Font, belongs
 * to an editor still open or, after the last, is back to what it was before.
 */
#include "engine/QuorvelProcessor.h"
#include "ui/look/Fonts.h"
#include "ui/window/QuorvelEditor.h"

#include <gtest/gtest.h>

namespace
{
juce::String frameworkFace()
{
    return juce::Font (12.0f).getTypefacePtr()->getName();
}
} // namespace

// Text editors, menus and labels that the framework builds ask the default look and feel for a face.
TEST (EditorLook, WhileAnEditorIsOpenTheFrameworksOwnFontsUseTheEmbeddedFaces)
{
    const auto embedded = quorvel::ui::getTypeface (0)->getName();
    const auto before = frameworkFace();
    ASSERT_NE (before, embedded) << "the framework's default face is the system's";

    QuorvelProcessor first, second;
    {
        auto a = std::unique_ptr<juce::AudioProcessorEditor> (first.createEditorIfNeeded());
        EXPECT_EQ (frameworkFace(), embedded);
        {
            auto b = std::unique_ptr<juce::AudioProcessorEditor> (second.createEditorIfNeeded());
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &b->getLookAndFeel());
            // The processor forgets its active editor here, which has to happen while the editor
            // still exists.
            first.editorBeingDeleted (a.get());
            a.reset();
            EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &b->getLookAndFeel()) << "the open one stays the default";
            EXPECT_EQ (frameworkFace(), embedded);
            second.editorBeingDeleted (b.get());
        }
    }
    EXPECT_EQ (frameworkFace(), before) << "no closed editor's look stays the default";
}
