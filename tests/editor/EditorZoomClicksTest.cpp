// Clicks and drags at 200 % land where they aim: the same session of mouse events, at positions
// scaled by the zoom, leaves the same parameters as at 100 %.
#include "EditorTestSupport.h"

#include "editor/ZoomChoice.h"

using namespace editortest;

namespace
{
/** The editor in a window of its zoomed size, taking mouse events at window positions. */
class ZoomedWindow
{
public:
    ZoomedWindow (ZestboxAudioProcessorEditor& e, int level) : editor (e), factor (level / 100)
    {
        editor.chooseZoom (level);
        window.addAndMakeVisible (editor);
        window.setVisible (true);
        window.setSize (760 * factor, 600 * factor);
    }

    ~ZoomedWindow() { window.removeChildComponent (&editor); }

    /** The component a mouse at this point of the 100 % layout, scaled, would reach. */
    juce::Component* hit (juce::Point<int> layoutPoint) { return window.getComponentAt (layoutPoint * factor); }

    void click (juce::Point<int> layoutPoint) { drag (layoutPoint, {}); }

    /** Presses at the point, moves by the offset (in layout pixels, scaled like the point) and lets go. */
    void drag (juce::Point<int> layoutPoint, juce::Point<int> offset)
    {
        const auto start = (layoutPoint * factor).toFloat();
        const auto end = ((layoutPoint + offset) * factor).toFloat();
        auto* target = window.getComponentAt (start.roundToInt());
        ASSERT_NE (target, nullptr);
        const auto local = [&] (juce::Point<float> p) { return target->getLocalPoint (&window, p); };
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys mods, bool dragged) {
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), local (at), mods, 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, target, target, now, local (start), now, 1, dragged);
        };
        const auto pressed = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        target->mouseDown (event (start, pressed, false));
        if (offset != juce::Point<int>())
        {
            const int steps = 4;
            for (int i = 1; i <= steps; ++i)
                target->mouseDrag (event (start + (end - start) * ((float) i / (float) steps), pressed, true));
        }
        target->mouseUp (event (end, {}, offset != juce::Point<int>()));
    }

private:
    ZestboxAudioProcessorEditor& editor;
    int factor;
    juce::Component window;
};

juce::Point<int> centreOf (juce::Component& c) { return c.getBounds().getCentre(); }

/** Near the lower right corner, inside: a point that only a scaled hit test finds in the control. */
juce::Point<int> nearCornerOf (juce::Component& c) { return c.getBounds().getBottomRight() - juce::Point<int> (3, 3); }

class ZoomedClicks : public EditorTest
{
protected:
    ZoomedClicks() { zoom::settingsFile().deleteFile(); }
    ~ZoomedClicks() override { zoom::settingsFile().deleteFile(); }

    /** Runs the session at a zoom on a fresh processor; gives the values it leaves. */
    std::map<juce::String, float> session (int level)
    {
        ZestboxAudioProcessor fresh;
        ZestboxAudioProcessorEditor shown (fresh);
        EditorProbe at (shown);
        ZoomedWindow window (shown, level);
        const auto tickShown = [&] { shown.tick(); };

        // Each target is hit by its scaled point, and by nothing else.
        for (juce::Component* control : std::initializer_list<juce::Component*> {
                 &at.sauceButton (3), &at.presetButton (1), &at.multibandButton(), &at.bandTab (2), &at.bypassButton(),
                 &at.knob (0), &at.circuitBox() })
        {
            for (const auto point : { centreOf (*control), nearCornerOf (*control) })
            {
                auto* reached = window.hit (point);
                EXPECT_TRUE (reached == control || control->isParentOf (reached))
                    << level << " %: " << control->getName() << " at " << point.toString();
            }
        }

        window.click (centreOf (at.sauceButton (3)));
        tickShown();
        window.click (nearCornerOf (at.presetButton (1)));
        window.click (centreOf (at.multibandButton()));
        tickShown();
        window.click (nearCornerOf (at.bandTab (2)));
        tickShown();
        window.drag (centreOf (at.knob (0)), { 0, -37 });
        window.drag (centreOf (at.knob (3)), { 0, 21 });
        window.click (centreOf (at.bypassButton()));
        tickShown();
        // The circuit box opens a menu on a click; its choice is what the other tests cover.
        at.circuitBox().setSelectedItemIndex (2, juce::sendNotificationSync);

        selectedBands.push_back (at.selectedBand());
        return snapshotValues (fresh);
    }

    std::vector<int> selectedBands;
};

TEST_F (ZoomedClicks, TheSameSessionAtTwoHundredPercentLeavesTheSameValues)
{
    const auto atOne = session (100);
    const auto atTwo = session (200);

    // The session did what it aimed at, at 100 %...
    EXPECT_EQ (atOne.at ("sauce"), 3.0f);
    EXPECT_EQ (atOne.at ("multiband"), 1.0f);
    EXPECT_EQ (atOne.at ("bypass"), 1.0f);
    EXPECT_EQ (atOne.at ("band2_circuit"), 2.0f);
    EXPECT_NE (atOne.at ("band2_amount"), 62.0f);
    EXPECT_EQ (selectedBands.at (0), 2);

    // ...and the same at 200 %, value for value.
    EXPECT_EQ (selectedBands.at (1), 2);
    for (const auto& [id, value] : atOne)
        EXPECT_EQ (atTwo.at (id), value) << id;
}
} // namespace
