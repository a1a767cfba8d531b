// The main form's creation handler and event table, through the headless window.
#include "app/ProgramState.h"
#include "app/TMainForm.h"
#include "window/HeadlessWindow.h"

#include "support/ProgramHarness.h"
#include "recipients/RecipientTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ui.setEventSink(&form);
        form.Erzeugung();
    }

    QTemporaryDir m_dir;
    HeadlessWindow ui;
    ProgramState st;
    ProgramTransports transports{st, pathsIn(m_dir.path())};
    TMainForm form{ui, st, pathsIn(m_dir.path()), transports.transports()};
};

TEST_F(MainForm, CreationSetsGermanTheGridColumnsAndHeadings)
{
    EXPECT_FALSE(st.LanguageIsEnglish);
    EXPECT_FALSE(st.MemoIsCleared);
    const QStringList headings = {"Nr.", "Anr.", "Titel", "Vorname", "Name", "E-Mail", "Anzeigename"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(ui.cell(c, 0), headings[c]);
    EXPECT_EQ(ui.rowCount(), 600);
    EXPECT_EQ(ui.gridFontStyle(4), 0);
    EXPECT_EQ(ui.gridFontStyle(5), 1);
    EXPECT_EQ(ui.gridFontStyle(6), 2);
    for (int c : {4, 5, 6})
        EXPECT_EQ(ui.gridJustStyle(c), 0);
    EXPECT_FALSE(ui.isEnabled(Control::SendBut));
    EXPECT_FALSE(ui.isEnabled(Control::StopBut));
    EXPECT_EQ(ui.chosenItem(Control::AnredeWahl), 0);
    EXPECT_TRUE(ui.isChecked(Control::chkReturnReceipt));
    EXPECT_TRUE(ui.errors().isEmpty());
}

TEST_F(MainForm, TheFlagsSwitchTheLanguage)
{
    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_TRUE(st.LanguageIsEnglish);
    EXPECT_EQ(ui.text(Control::ImportBut), "Import addresses");
    ASSERT_TRUE(ui.click(Control::ImageDeut));
    EXPECT_FALSE(st.LanguageIsEnglish);
    EXPECT_EQ(ui.cell(RecipientColumn::FirstName, 0), "Vorname");
}

TEST_F(MainForm, AnErrorEscapingAHandlerGoesToTheErrorBoxAndTheProgramGoesOn)
{
    // Settings cannot be saved into a folder that does not exist (the password key has a
    // folder of its own).
    ProgramPaths missing = pathsIn(m_dir.path() + QStringLiteral("/missing"));
    missing.keyFile = pathsIn(m_dir.path()).keyFile;
    TMainForm elsewhere{ui, st, missing, transports.transports()};
    ui.setEventSink(&elsewhere);
    ASSERT_TRUE(ui.click(Control::ConfigBut));
    ASSERT_TRUE(ui.click(Control::SConfigBut));
    ASSERT_EQ(ui.errors().size(), 1);
    EXPECT_TRUE(ui.errors().first().contains(QStringLiteral("Postello.ini"))) << ui.errors().first().toStdString();

    ASSERT_TRUE(ui.click(Control::ImageBrit));
    EXPECT_TRUE(st.LanguageIsEnglish);
}

} // namespace
