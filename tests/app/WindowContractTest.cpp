// What every window implementation promises through WindowOps, checked on both: the
// headless window the logic's tests and postello-send use, and the Qt windows.
#include "app/gui/QtWindow.h"
#include "platform/system/PostelloError.h"
#include "window/HeadlessWindow.h"

#include "support/GuiTestApp.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

template<typename Window>
class WindowContract : public ::testing::Test
{
protected:
    Window window;
    WindowOps &ui() { return window; }

    [[nodiscard]] long eventsOf(const RecordingSink &sink, Control c) const
    {
        return std::count(sink.events.begin(), sink.events.end(), std::pair{c, UserEvent::ItemChosen});
    }
};

using Implementations = ::testing::Types<HeadlessWindow, QtWindow>;
TYPED_TEST_SUITE(WindowContract, Implementations);

TYPED_TEST(WindowContract, StartsInTheDesignState)
{
    WindowOps &w = this->ui();
    EXPECT_EQ(w.text(Control::MainForm), "Postello 1.3");
    EXPECT_EQ(w.text(Control::ImportBut), "Adressen importieren");
    EXPECT_FALSE(w.isEnabled(Control::SendBut));
    EXPECT_FALSE(w.isEnabled(Control::StopBut));
    EXPECT_EQ(w.chosenItem(Control::AnredeWahl), 0);
    EXPECT_EQ(w.chosenItem(Control::cboPriority), 2);
    EXPECT_EQ(w.text(Control::Pause), "0");
    EXPECT_EQ(w.memoLineCount(Control::FehlForm_Memo1), 1);
    EXPECT_FALSE(w.isVisible(Control::Sending));
    EXPECT_FALSE(w.isVisible(Control::FehlForm));
    EXPECT_EQ(w.rowCount(), 600);
    EXPECT_EQ(w.colCount(), 7);
    EXPECT_EQ(w.colWidth(6), 148);
    EXPECT_EQ(w.text(Control::Sendlab), "Sending Mail");
    EXPECT_TRUE(w.isChecked(Control::chkReturnReceipt));
    EXPECT_FALSE(w.isEnabled(Control::chkReturnReceipt));
    EXPECT_FALSE(w.isChecked(Control::chkTitel));
}

TYPED_TEST(WindowContract, ARadioGroupRaisesItsEventOnlyOnAChange)
{
    WindowOps &w = this->ui();
    RecordingSink sink;
    w.setEventSink(&sink);

    w.setChosenItem(Control::SSLTYP, 0); // already chosen
    EXPECT_EQ(this->eventsOf(sink, Control::SSLTYP), 0);
    w.setChosenItem(Control::SSLTYP, 1);
    EXPECT_EQ(this->eventsOf(sink, Control::SSLTYP), 1);
    EXPECT_EQ(w.chosenItem(Control::SSLTYP), 1);
    // A new item text keeps the choice and raises nothing.
    w.setItemText(Control::SSLTYP, 1, "X");
    EXPECT_EQ(w.items(Control::SSLTYP).value(1), "X");
    EXPECT_EQ(w.chosenItem(Control::SSLTYP), 1);
    EXPECT_EQ(this->eventsOf(sink, Control::SSLTYP), 1);
    // An index outside the items leaves none chosen.
    w.setChosenItem(Control::AnredeWahl, 7);
    EXPECT_EQ(w.chosenItem(Control::AnredeWahl), -1);

    // Drop-down lists have no handler.
    w.setChosenItem(Control::cboAuthType, 1);
    EXPECT_EQ(w.chosenItem(Control::cboAuthType), 1);
    EXPECT_EQ(this->eventsOf(sink, Control::cboAuthType), 0);
    w.setChosenItem(Control::cboAuthType, 7);
    EXPECT_EQ(w.chosenItem(Control::cboAuthType), -1);
    w.setEventSink(nullptr);
}

TYPED_TEST(WindowContract, AProgressBarRefusesAnInvertedRangeAndKeepsItsOwn)
{
    WindowOps &w = this->ui();
    w.setProgressRange(Control::Gauge, 0, 5);
    w.setProgressStep(Control::Gauge, 1);
    w.setProgressPosition(Control::Gauge, 3);
    EXPECT_THROW(w.setProgressRange(Control::Gauge, 0, -1), PostelloError);
    EXPECT_EQ(w.progressMinimum(Control::Gauge), 0);
    EXPECT_EQ(w.progressMaximum(Control::Gauge), 5);
    EXPECT_EQ(w.progressStep(Control::Gauge), 1);
    EXPECT_EQ(w.progressPosition(Control::Gauge), 3);
}

TYPED_TEST(WindowContract, AMemoJoinsItsLinesWithCrLf)
{
    WindowOps &w = this->ui();
    w.memoClear(Control::Memo1);
    EXPECT_EQ(w.memoLineCount(Control::Memo1), 0);
    w.memoAppendLine(Control::Memo1, "");
    w.memoAppendLine(Control::Memo1, "zweite Zeile");
    EXPECT_EQ(w.memoLineCount(Control::Memo1), 2);
    EXPECT_EQ(w.memoLine(Control::Memo1, 1), "zweite Zeile");
    EXPECT_EQ(w.memoText(Control::Memo1), "\r\nzweite Zeile");
}

TYPED_TEST(WindowContract, GridCellsRowsAndSelection)
{
    WindowOps &w = this->ui();
    w.setRowCount(4);
    EXPECT_EQ(w.rowCount(), 4);
    w.setCell(5, 3, "anna@example.org");
    EXPECT_EQ(w.cell(5, 3), "anna@example.org");
    EXPECT_EQ(w.cell(5, 2), "");
    EXPECT_EQ(w.cell(9, 3), ""); // outside the grid
    EXPECT_EQ(w.cell(0, 7), "");
    w.setSelectedRow(2);
    EXPECT_EQ(w.selectedRow(), 2);
}

// A row's state and its tooltip read back as set; rows never set, and a state set back, are
// RowState::None without a tooltip.
TYPED_TEST(WindowContract, RowStatesReadBackAsSet)
{
    WindowOps &w = this->ui();
    EXPECT_EQ(w.rowState(3), RowState::None);
    EXPECT_EQ(w.rowToolTip(3), QString());
    w.setRowState(3, RowState::Failed, QStringLiteral("Nicht gesendet: 550"));
    w.setRowState(1, RowState::Sent, QStringLiteral("Gesendet"));
    EXPECT_EQ(w.rowState(3), RowState::Failed);
    EXPECT_EQ(w.rowToolTip(3), QStringLiteral("Nicht gesendet: 550"));
    EXPECT_EQ(w.rowState(1), RowState::Sent);
    EXPECT_EQ(w.rowState(2), RowState::None);
    EXPECT_EQ(w.rowState(1000), RowState::None);
    w.setRowState(3, RowState::None, QString());
    EXPECT_EQ(w.rowState(3), RowState::None);
    EXPECT_EQ(w.rowToolTip(3), QString());
    w.setRowState(-1, RowState::Sent, QStringLiteral("x")); // ignored
    EXPECT_EQ(w.rowState(-1), RowState::None);
}

TYPED_TEST(WindowContract, TextsStatesAndWindows)
{
    WindowOps &w = this->ui();
    w.setText(Control::edtSubject, "Einladung");
    EXPECT_EQ(w.text(Control::edtSubject), "Einladung");
    w.setEnabled(Control::SendBut, true);
    EXPECT_TRUE(w.isEnabled(Control::SendBut));
    w.setChecked(Control::chkTitel, true);
    EXPECT_TRUE(w.isChecked(Control::chkTitel));
    w.setVisible(Control::chkTitel, false);
    EXPECT_FALSE(w.isVisible(Control::chkTitel));
    w.showWindow(Control::Sending);
    EXPECT_TRUE(w.isVisible(Control::Sending));
}

} // namespace
