/*
 * Checks how HeadlessWindow behaves when a test drives it: scripted answers, clicks that report
 * whether they were accepted, and the text it starts with. One test needs no window and checks the
 * design table instead.
 */
#include "window/HeadlessWindow.h"
#include "window/MainFormDesign.h"

#include "support/RecordingSink.h"

#include <gtest/gtest.h>

// The headless window's own scripting; what both windows promise is in WindowContractTest.

TEST(HeadlessWindow, QuestionsAreAnsweredFromTheScriptThenCancelled)
{
    HeadlessWindow ui;
    ui.queueAnswer(Answer::No);
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ui.askYesNoCancel("Erste?", "Ja", "Nein", "Abbrechen"), Answer::No);
    EXPECT_EQ(ui.askYesNoCancel("Zweite?", "Ja", "Nein", "Abbrechen"), Answer::Yes);
    // Only two answers were queued, so this question finds none left and gets Cancel. It is still
    // recorded, at index 2 with its button captions.
    EXPECT_EQ(ui.askYesNoCancel("Dritte?", "Ja", "Nein", "Abbrechen"), Answer::Cancel);
    ASSERT_EQ(ui.questions().size(), 3);
    EXPECT_EQ(ui.questions()[2], (QStringList{"Dritte?", "Ja", "Nein", "Abbrechen"}));
}

TEST(HeadlessWindow, DisabledControlsRefuseClicks)
{
    HeadlessWindow w;
    RecordingSink sink;
    w.setEventSink(&sink);
    EXPECT_FALSE(w.click(Control::SendBut));
    EXPECT_TRUE(w.click(Control::ImportBut));
    // The refused click must not reach the sink, so two clicks leave one event.
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST(HeadlessWindow, DesignTableNamesEveryControlOnce)
{
    // Counts rows per control, indexed by enum value: a forgotten control stays at 0, a repeated
    // one reaches 2.
    std::vector<int> seen(ControlCount, 0);
    for (const auto &d : mainFormDesign())
        ++seen[static_cast<int>(d.control)];
    for (int i = 0; i < ControlCount; ++i)
        EXPECT_EQ(seen[i], 1) << controlName(static_cast<Control>(i)).toStdString();
}

TEST(HeadlessWindow, StartsWithTheSampleTextInTheMemo)
{
    HeadlessWindow w;
    EXPECT_EQ(w.memoLineCount(Control::Memo1), 11);
    EXPECT_EQ(w.memoLine(Control::Memo1, 5), "");
}
