// postello-send: the window's mailing from the command line. See --help.
#include "app/ProgramSetup.h"
#include "app/ProgramState.h"
#include "app/cli/ConsoleWindow.h"
#include "app/cli/FetchBounces.h"
#include "app/cli/SendCommand.h"
#include "app/cli/SendOptions.h"
#include "window/Texts.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
void writeTo(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}
}

int main(int argc, char **argv)
{
    // Sockets and the real waits need the application's event loop; no windows.
    QCoreApplication app(argc, argv);
    // The window's name: both keep their send log in the same data folder.
    QCoreApplication::setApplicationName(QStringLiteral("Postello"));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const SendOptionsResult parsed = parseSendOptions(arguments, standardProgramPaths().sendLogFile());
    switch (parsed.kind) {
    case SendOptionsResult::Kind::Help:
        writeTo(stdout, parsed.text);
        return SendExit::Sent;
    case SendOptionsResult::Kind::Error:
        writeTo(stderr, QStringLiteral("postello-send: %1\n%2\n")
                            .arg(parsed.text, textsFor(commandLineLanguage(arguments)).command.tryHelp.str()));
        return SendExit::BadInput;
    case SendOptionsResult::Kind::Run:
        break;
    }

    ConsoleWindow ui(stderr);
    ProgramState st;
    if (parsed.options.signIn)
        return runSignIn(parsed.options, ui, st.config);
    if (parsed.options.fetchBounces)
        return runFetchBounces(parsed.options, ui, st.config);
    return SendCommand(parsed.options, ui, st).run();
}
