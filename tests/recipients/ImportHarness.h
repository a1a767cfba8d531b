#pragma once

#include "app/ProgramState.h"
#include "recipients/AddressImport.h"
#include "recipients/RecipientTypes.h"
#include "window/HeadlessWindow.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A headless window and program state whose executable folder is a temporary folder holding
// the small test first-name list (Hans, Peter, Ludwig, Klaus m; Maria, Sabine, Änne w;
// Andrea g; Jürgen m).
struct ImportHarness
{
    QTemporaryDir dir;
    HeadlessWindow ui;
    ProgramState st;

    ImportHarness()
    {
        QFile::copy(QStringLiteral(POSTELLO_TEST_DATA "/recipients/Vornamen.csv"), firstNames);
    }

    // The first-name list the import reads (the one in the temporary folder).
    QString firstNames = path(QStringLiteral("Vornamen.csv"));

    [[nodiscard]] QString path(const QString &name) const { return dir.filePath(name); }
    [[nodiscard]] static QString fixture(const QString &name)
    {
        return QStringLiteral(POSTELLO_TEST_DATA "/recipients/") + name;
    }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    // Picks `file` in the dialog and runs the import.
    void import(const QString &file)
    {
        ui.queueDialogAnswer(Dialog::OpenDialog1, file);
        Importieren(ui, st.recipients, st.language(), firstNames);
    }

    // Grid row r as its seven cells joined by tabs.
    [[nodiscard]] QString row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < RecipientColumn::Count; ++c)
            cells << ui.cell(c, r);
        return cells.join(QLatin1Char('\t'));
    }
    [[nodiscard]] QStringList rows() const
    {
        QStringList all;
        for (int r = 1; r <= st.recipients.RecipientCount; ++r)
            all << row(r);
        return all;
    }
    [[nodiscard]] QStringList refused() const { return ui.memoLines(Control::FehlForm_Memo1); }
};
