#include "support/ScriptedImapServer.h"

#include <stdexcept>

ScriptedImapServer::ScriptedImapServer()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("ScriptedImapServer: cannot listen");
    QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { onConnection(); });
}

void ScriptedImapServer::onConnection()
{
    QTcpSocket *socket = m_server.nextPendingConnection();
    if (m_peer) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    m_peer = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this] { flood(); });
    send(m_greeting, {});
}

void ScriptedImapServer::onReadyRead()
{
    if (!m_peer)
        return;
    m_buffer += m_peer->readAll();
    for (;;) {
        if (m_literalLeft > 0) {
            const qint64 taken = std::min<qint64>(m_literalLeft, m_buffer.size());
            m_buffer.remove(0, taken);
            m_literalLeft -= taken;
            if (m_literalLeft > 0)
                return;
            continue;
        }
        const qsizetype end = m_buffer.indexOf("\r\n");
        if (end < 0)
            return;
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        take(line);
    }
}

void ScriptedImapServer::take(const QByteArray &line)
{
    QByteArray whole = m_pendingCommand + line;
    // A literal announced at the end: take it, then the command goes on.
    if (line.endsWith('}') && line.lastIndexOf('{') >= 0) {
        const qsizetype open = line.lastIndexOf('{');
        QByteArray digits = line.mid(open + 1, line.size() - open - 2);
        const bool plus = digits.endsWith('+');
        if (plus)
            digits.chop(1);
        bool ok = false;
        m_literalLeft = digits.toLongLong(&ok);
        if (ok) {
            m_pendingCommand = whole + "<literal>";
            if (!plus)
                send("+ go", {});
            return;
        }
    }
    m_pendingCommand.clear();
    if (whole == "*" || whole.isEmpty() || !whole.contains(' ')) {
        // The answer to a continuation (an AUTHENTICATE's step, "*" to cancel).
        m_commands.append(whole);
        if (m_scripts.contains(Answer))
            send(m_scripts.value(Answer), m_lastTag);
        return;
    }
    const qsizetype space = whole.indexOf(' ');
    const QByteArray tag = whole.left(space);
    m_lastTag = tag;
    const QByteArray rest = whole.mid(space + 1);
    m_commands.append(rest);
    QList<QByteArray> words = rest.toUpper().split(' ');
    QByteArray name = words.value(0);
    if (name == "UID")
        name += ' ' + words.value(1);
    if (m_scripts.contains(name)) {
        send(m_scripts.value(name), tag);
        return;
    }
    if (name == "CAPABILITY")
        send("* CAPABILITY " + m_capabilities + "\r\n$TAG OK done", tag);
    else if (name == "LOGOUT")
        send("* BYE bye\r\n$TAG OK done", tag);
    else
        send("$TAG OK done", tag);
}

void ScriptedImapServer::send(const QByteArray &reply, const QByteArray &tag)
{
    if (!m_peer)
        return;
    if (reply == Silence)
        return;
    if (reply == Hangup) {
        m_peer->disconnectFromHost();
        return;
    }
    if (reply == Flood) {
        m_flooding = true;
        flood();
        return;
    }
    QByteArray bytes = reply;
    bytes.replace("$TAG", tag);
    m_peer->write(bytes + "\r\n");
}

void ScriptedImapServer::flood()
{
    if (!m_flooding || !m_peer || m_peer->state() != QAbstractSocket::ConnectedState)
        return;
    constexpr qint64 Gigabyte = 1LL << 30;
    if (m_flooded > Gigabyte || m_peer->bytesToWrite() > 256 * 1024)
        return;
    const QByteArray line = "* OK " + QByteArray(70, 'x') + "\r\n";
    QByteArray chunk;
    while (chunk.size() < 64 * 1024)
        chunk += line;
    m_flooded += chunk.size();
    m_peer->write(chunk);
}
