#pragma once

// The program's parts as tests assemble them: paths inside a test's own folder, and the send
// button's handler over a ProgramState with the program's own transports.
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "platform/system/ProgramPaths.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/Salutation.h"
#include "sending/run/SendRun.h"
#include "support/RecipientRows.h"

#include <QString>

// Vornamen.csv and Postello.ini in `folder`, the password key and the send log below it:
// nothing a test does reaches the user's own folders.
inline ProgramPaths pathsIn(const QString &folder)
{
    ProgramPaths paths;
    paths.executableDir = withTrailingSlash(folder);
    paths.dataDir = paths.executableDir;
    paths.configFile = paths.executableDir + QStringLiteral("Postello.ini");
    paths.keyFile = paths.executableDir + QStringLiteral("home/Postello/password.key");
    paths.sendLogFolder = paths.executableDir + QStringLiteral("home/data/Postello");
    return paths;
}

// What the send button runs, with the transports the program makes at start-up and the send
// log of `paths` (none with the default paths).
inline SendResult SendAll(WindowOps &ui, ProgramState &st, const ProgramPaths &paths = {},
                          SendObserver *observer = nullptr)
{
    ProgramTransports transports(st, paths);
    SendRunContext run{st.language(), st.run, st.recipients, transports.transports(), observer, paths.sendLogFile()};
    run.choices = readRunChoices(ui, &st.mail);
    return SendAll(ui, run);
}

// One mail of row `row` of the list through `transport`, with the window's draft and
// salutation as a run reads them.
inline void sendRow(MailTransport &transport, WindowOps &ui, const ProgramState &st, int row)
{
    const MailDraft draft = readMailDraft(ui);
    const Recipient recipient = st.recipients.list.at(row);
    SendProgress progress(ui);
    transport.send(MailJob{recipient, draft, BuildSalutation(recipient, draft, st.language(), st.recipients.codes, true)},
                   progress);
}
