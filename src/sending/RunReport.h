#pragma once

#include "sending/SendRun.h"
#include "window/Language.h"

#include <QString>

class WindowOps;
struct Recipient;

// Lists the failed mail in the error window `FehlForm` and shows it: the row's first name,
// last name and address (blank-separated, as always), the reason in the interface language
// with the server's reply, and, when the run keeps a send log, where it lies.
void ListFailedMail(WindowOps &ui, const Recipient &recipient, const QString &reason, const QString &sendLog,
                    Language language);

// The window's report of a run: when the run ended at a failed mail (or one without an
// answer), a message box says what happened and what to do next.
class WindowRunReport : public SendObserver
{
public:
    WindowRunReport(WindowOps &ui, const LanguageState &language) : m_ui(ui), m_language(language) {}
    void runEnded(const SendResult &result) override;

private:
    WindowOps &m_ui;
    const LanguageState &m_language;
};
