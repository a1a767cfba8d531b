#pragma once

#include "app/MailboxSetup.h"
#include "config/SmtpSettings.h"
#include "platform/system/ProgramPaths.h"
#include "window/Language.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
struct ConfigState;

// The mailbox over IMAP, opened by "Postfach ..." / "Mailbox ..." beside the login type: the
// IMAP server, port and security (the provider's defaults filled in), the login it shares
// with the SMTP server, the folder for processed bounces, "Kopie in 'Gesendet' ablegen" /
// "Keep a copy in Sent" with its folder. For a provider that keeps a copy itself the option
// is off and cannot be chosen, and says so beside it. After the folder for processed bounces,
// the minutes after a run before its end fetches them (0: it does not). "Save" writes the choice at once
// (takeMailboxChoice) and closes; a port that is none, or a file that cannot be written, is
// said in the dialog, which stays open. Every text in the interface's language.
class MailboxDialog : public QDialog
{
public:
    // `shown`: the saved settings with the SMTP server and user the window shows now.
    MailboxDialog(ConfigState &st, ProgramPaths paths, Language language, const SmtpSettings &shown,
                  QWidget *parent = nullptr);

private:
    void showChoice(const MailboxChoice &choice);
    [[nodiscard]] MailboxChoice choice() const;
    void securityChosen(int security);
    void save();

    ConfigState &m_st;
    ProgramPaths m_paths;
    Language m_language;
    SmtpSettings m_shown;
    int m_security = 0; // the security whose default port the port field may hold

    QLineEdit *m_server = nullptr;
    QLineEdit *m_port = nullptr;
    QComboBox *m_securityBox = nullptr;
    QLineEdit *m_bounceFolder = nullptr;
    QCheckBox *m_sentCopy = nullptr;
    QLabel *m_sentCopyNote = nullptr;
    QLineEdit *m_sentFolder = nullptr;
    QLineEdit *m_bounceWait = nullptr;
    QLabel *m_message = nullptr;
};
