#include "support/ScriptedSmtpServer.h"

#include "support/OwnNetwork.h"

#include <stdexcept>
#include <string>

ScriptedSmtpServer::ScriptedSmtpServer(quint16 port)
{
    // A fixed port is this process's own only in a network namespace of its own.
    if (port != 0 && !OwnNetwork::entered())
        throw std::runtime_error("ScriptedSmtpServer: port " + std::to_string(port)
                                 + " needs a network namespace of its own: " + OwnNetwork::enter().toStdString());
    m_scripts = {
        {Greeting, {"220 scripted.test ESMTP"}},
        {"EHLO", {"250-scripted.test\r\n250 8BITMIME"}},
        {"HELO", {"250 scripted.test"}},
        {"MAIL", {"250 2.1.0 Ok"}},
        {"RCPT", {"250 2.1.5 Ok"}},
        {"DATA", {"354 End data with <CR><LF>.<CR><LF>"}},
        {EndOfData, {"250 2.0.0 Ok: queued"}},
        {"AUTH", {"535 5.7.8 Authentication credentials invalid"}},
        {"*", {"501 5.7.0 Auth aborted"}},
        {"RSET", {"250 2.0.0 Ok"}},
        {"BDAT", {"250 2.0.0 Ok: queued"}},
        {"QUIT", {"221 2.0.0 Bye"}},
        {"STARTTLS", {"454 4.7.0 TLS not available"}},
    };
    if (!m_server.listen(QHostAddress::LocalHost, port))
        throw std::runtime_error("ScriptedSmtpServer: cannot listen on 127.0.0.1");
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedSmtpServer::onConnection);
}

void ScriptedSmtpServer::script(const QByteArray &command, const QList<QByteArray> &replies)
{
    m_scripts[command.startsWith('<') ? command : command.toUpper()] = replies;
}

void ScriptedSmtpServer::scriptOnce(const QByteArray &command, int occurrence, const QByteArray &reply)
{
    m_once[command.startsWith('<') ? command : command.toUpper()][occurrence] = reply;
}

void ScriptedSmtpServer::setExtensions(const QList<QByteArray> &lines)
{
    QByteArray reply = "250-scripted.test";
    for (const QByteArray &line : lines)
        reply += "\r\n250-" + line;
    const qsizetype lastDash = reply.lastIndexOf("250-");
    reply[lastDash + 3] = ' ';
    m_scripts["EHLO"] = {reply};
}

void ScriptedSmtpServer::onConnection()
{
    QTcpSocket *socket = m_server.nextPendingConnection();
    if (m_peer)
        m_peer->abort();
    m_peer = socket;
    m_pending.clear();
    m_inData = false;
    m_chunkLeft = 0;
    connect(socket, &QTcpSocket::readyRead, this, &ScriptedSmtpServer::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    answer(Greeting, {});
}

void ScriptedSmtpServer::send(const QByteArray &reply)
{
    if (!m_peer)
        return;
    if (reply == Silence)
        return;
    if (reply == Hangup) {
        m_peer->disconnectFromHost();
        return;
    }
    m_peer->write(reply + "\r\n");
}

void ScriptedSmtpServer::answer(const QByteArray &key, const QByteArray &)
{
    QList<QByteArray> replies = m_scripts.value(key);
    const int occurrence = ++m_answered[key];
    if (m_once.value(key).contains(occurrence))
        replies = {m_once.value(key).value(occurrence)};
    m_pending = replies.mid(1);
    send(replies.value(0, "500 5.5.2 Unscripted"));
    if (!replies.value(0).startsWith("334"))
        m_pending.clear();
}

void ScriptedSmtpServer::onReadyRead()
{
    for (;;) {
        if (m_peer && m_chunkLeft > 0) {
            const QByteArray bytes = m_peer->read(m_chunkLeft);
            m_chunks.last() += bytes;
            m_chunkLeft -= bytes.size();
            if (m_chunkLeft > 0)
                return;
            answer("BDAT", {});
            continue;
        }
        if (!m_peer || !m_peer->canReadLine())
            return;
        QByteArray line = m_peer->readLine();
        line.chop(line.endsWith("\r\n") ? 2 : 1);
        if (m_inData) {
            if (line == ".") {
                m_inData = false;
                ++m_dataEnds;
                answer(EndOfData, line);
            } else {
                m_dataLines.append(line);
                if (!m_dataStarted && m_scripts.contains(DataLine)) {
                    m_dataStarted = true;
                    answer(DataLine, line);
                }
            }
            continue;
        }
        m_commands.append(line);
        if (!m_pending.isEmpty()) {
            const QByteArray reply = m_pending.takeFirst();
            send(reply);
            if (!reply.startsWith("334"))
                m_pending.clear();
            continue;
        }
        // Longest scripted command that the line starts with.
        QByteArray key;
        const QByteArray upper = line.toUpper();
        for (auto it = m_scripts.cbegin(); it != m_scripts.cend(); ++it) {
            if (!it.key().startsWith('<') && upper.startsWith(it.key()) && it.key().size() > key.size())
                key = it.key();
        }
        if (upper.startsWith("BDAT ")) {
            m_chunks.append(QByteArray());
            m_chunkLeft = line.split(' ').value(1).toLongLong();
            if (m_chunkLeft > 0)
                continue;
        }
        answer(key, line);
        if (key == "DATA" && m_scripts.value(key).value(0).startsWith("354")) {
            m_inData = true;
            m_dataStarted = false;
        }
    }
}
