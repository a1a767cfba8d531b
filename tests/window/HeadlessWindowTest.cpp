#include "platform/system/Error.h"
#include "window/HeadlessWindow.h"
#include "window/MainFormDesign.h"

#include <gtest/gtest.h>

namespace {
struct RecordingSink : WindowEvents
{
    std::vector<std::pair<Control, UserEvent>> events;
    void controlEvent(Control c, UserEvent e) override { events.emplace_back(c, e); }
    void gridMouseUp(MouseButton, Qt::KeyboardModifiers, int, int) override {}
};
}

TEST(HeadlessWindow, StartsInTheDesignState)
{
    HeadlessWindow w;
    EXPECT_EQ(w.text(Control::MainForm), "Postello 1.3");
    EXPECT_EQ(w.text(Control::ImportBut), "Adressen importieren");
    EXPECT_FALSE(w.isEnabled(Control::SendBut));
    EXPECT_FALSE(w.isEnabled(Control::StopBut));
    EXPECT_EQ(w.chosenItem(Control::AnredeWahl), 0);
    EXPECT_EQ(w.chosenItem(Control::cboPriority), 2);
    EXPECT_EQ(w.text(Control::Pause), "0");
    EXPECT_EQ(w.memoLineCount(Control::Memo1), 11);
    EXPECT_EQ(w.memoLine(Control::Memo1, 5), "");
    EXPECT_EQ(w.memoLineCount(Control::FehlForm_Memo1), 1);
    EXPECT_FALSE(w.isVisible(Control::Sending));
    EXPECT_FALSE(w.isVisible(Control::FehlForm));
    EXPECT_EQ(w.rowCount(), 600);
    EXPECT_EQ(w.colWidth(6), 148);
    EXPECT_EQ(w.text(Control::Sendlab), "Sending Mail");
    EXPECT_TRUE(w.isChecked(Control::chkReturnReceipt));
    EXPECT_FALSE(w.isEnabled(Control::chkReturnReceipt));
    EXPECT_FALSE(w.isChecked(Control::chkTitel));
}

TEST(HeadlessWindow, RadioGroupRaisesItsEventOnlyOnAChange)
{
    HeadlessWindow w;
    RecordingSink sink;
    w.setEventSink(&sink);
    w.setChosenItem(Control::SSLTYP, 0);
    EXPECT_TRUE(sink.events.empty());
    w.setChosenItem(Control::SSLTYP, 1);
    ASSERT_EQ(sink.events.size(), 1u);
    EXPECT_EQ(sink.events[0].first, Control::SSLTYP);
    w.setItemText(Control::SSLTYP, 1, "X");
    EXPECT_EQ(sink.events.size(), 1u);
    w.setChosenItem(Control::cboAuthType, 1); // drop-down lists have no handler
    EXPECT_EQ(sink.events.size(), 1u);
    w.setChosenItem(Control::cboAuthType, 7);
    EXPECT_EQ(w.chosenItem(Control::cboAuthType), -1);
}

TEST(HeadlessWindow, ProgressBarRefusesAnInvertedRange)
{
    HeadlessWindow w;
    w.setProgressRange(Control::Gauge, 0, 5);
    EXPECT_THROW(w.setProgressRange(Control::Gauge, 0, -1), PostelloError);
    EXPECT_EQ(w.progressMaximum(Control::Gauge), 5);
}

TEST(HeadlessWindow, QuestionsAreAnsweredFromTheScriptThenCancelled)
{
    HeadlessWindow ui;
    ui.queueAnswer(Answer::No);
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(ui.askYesNoCancel("Erste?", "Ja", "Nein", "Abbrechen"), Answer::No);
    EXPECT_EQ(ui.askYesNoCancel("Zweite?", "Ja", "Nein", "Abbrechen"), Answer::Yes);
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
    EXPECT_EQ(sink.events.size(), 1u);
}

TEST(HeadlessWindow, DesignTableNamesEveryControlOnce)
{
    std::vector<int> seen(ControlCount, 0);
    for (const auto &d : mainFormDesign())
        ++seen[static_cast<int>(d.control)];
    for (int i = 0; i < ControlCount; ++i)
        EXPECT_EQ(seen[i], 1) << controlName(static_cast<Control>(i)).toStdString();
}
