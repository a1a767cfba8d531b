#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted IMAP peer inside the test process, on 127.0.0.1, for what a real server will not
// do: answer endlessly, announce a huge literal, fall silent, send what is no IMAP. It answers
// while the client under test waits in its local event loop (same thread).
//
// A command is known by its name after the tag ("LOGIN", "UID FETCH", "SELECT"); its script is
// the reply, in which "$TAG" stands for the command's tag. Unscripted commands get "$TAG OK
// done"; CAPABILITY answers the capabilities set. Silence never answers; Hangup closes;
// Flood sends untagged lines without end (until the client closes or a gigabyte is out);
// Answer scripts the reply to an untagged line that answers a continuation.
// A literal the client announces ("{12}") is taken after a "+ go".
class ScriptedImapServer : public QObject
{
public:
    static constexpr char Silence[] = "<silence>";
    static constexpr char Hangup[] = "<hangup>";
    static constexpr char Flood[] = "<flood>";
    // The script for a line that answers a continuation request (no tag).
    static constexpr char Answer[] = "<ANSWER>";

    ScriptedImapServer();
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    void setGreeting(const QByteArray &greeting) { m_greeting = greeting; }
    void setCapabilities(const QByteArray &capabilities) { m_capabilities = capabilities; }
    void script(const QByteArray &command, const QByteArray &reply) { m_scripts.insert(command.toUpper(), reply); }
    // Every command line the client sent, tags dropped; literals' bytes not included.
    [[nodiscard]] const QList<QByteArray> &commands() const { return m_commands; }
    [[nodiscard]] qint64 flooded() const { return m_flooded; }
    [[nodiscard]] bool peerConnected() const { return m_peer && m_peer->state() == QAbstractSocket::ConnectedState; }

private:
    void onConnection();
    void onReadyRead();
    void take(const QByteArray &line);
    void send(const QByteArray &reply, const QByteArray &tag);
    void flood();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QByteArray m_greeting = "* OK scripted.test ready";
    QByteArray m_capabilities = "IMAP4rev1 AUTH=PLAIN";
    QHash<QByteArray, QByteArray> m_scripts;
    QList<QByteArray> m_commands;
    QByteArray m_buffer;
    QByteArray m_lastTag;
    QByteArray m_pendingCommand; // the command's start before its literals
    qint64 m_literalLeft = 0;
    bool m_flooding = false;
    qint64 m_flooded = 0;
};
