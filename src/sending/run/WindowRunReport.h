#pragma once

#include "sending/run/SendRun.h"
#include "window/Language.h"

#include <QString>

class WindowOps;
struct Recipient;

// Lists the failed mail in the error window `FehlForm` and shows it: the row's first name,
// last name and address (blank-separated, as always), the reason in the interface language
// with the server's reply, and, when the run keeps a send log, where it lies.
void ListFailedMail(WindowOps &ui, const Recipient &recipient, const QString &reason, const QString &sendLog,
                    Language language);

// Row numbers for a message: "3, 7, 12", the first twenty of a long list and "…".
[[nodiscard]] QString RowList(const QList<int> &rows);

// The window's report of a run: when the run ended at a failed mail (or one without an
// answer), a message box says what happened and what to do next; after a run that went on
// past refused recipients, how many were refused.
class WindowRunReport : public SendObserver
{
public:
    WindowRunReport(WindowOps &ui, const LanguageState &language) : m_ui(ui), m_language(language) {}
    void runEnded(const SendResult &result) override;

private:
    WindowOps &m_ui;
    const LanguageState &m_language;
};
