#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A scripted SMTP peer inside the test process, on 127.0.0.1, for what a real server will
// not do: refuse a chosen step, offer chosen AUTH mechanisms, stall, hang up mid-data. It
// answers while the client under test waits in its local event loop (same thread).
//
// Replies are chosen by the command's start (longest match, any case): "EHLO", "HELO",
// "MAIL", "RCPT", "DATA", "AUTH", "AUTH CRAM-MD5", "STARTTLS", "QUIT", "*", plus
// Greeting (on connect), DataLine (the first line after 354) and EndOfData ("." after
// the data). A script is a list of replies: the first answers the command; while the last
// reply sent was a 334 challenge, the client's next line gets the next one. A reply may
// hold several lines ("250-a\r\n250 b"); Silence never answers; Hangup closes. "BDAT n
// [LAST]" takes exactly n bytes of data after its line, then gets the "BDAT" script's reply.
class ScriptedSmtpServer : public QObject
{
public:
    static constexpr char Greeting[] = "<greeting>";
    static constexpr char DataLine[] = "<data>";
    static constexpr char EndOfData[] = "<end of data>";
    static constexpr char Silence[] = "<silence>";
    static constexpr char Hangup[] = "<hangup>";

    // On a free port, or on `port` (e.g. 25, which the program's plain session uses).
    explicit ScriptedSmtpServer(quint16 port = 0);
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    void script(const QByteArray &command, const QList<QByteArray> &replies);
    // The `occurrence`-th command (from 1, counted over all connections) that the script of
    // `command` answers gets `reply` instead, e.g. the second mail's BDAT.
    void scriptOnce(const QByteArray &command, int occurrence, const QByteArray &reply);
    // The EHLO reply "250-scripted.test" plus these extension lines, e.g. {"AUTH PLAIN LOGIN"}.
    void setExtensions(const QList<QByteArray> &lines);

    // Every line the client sent outside the message data, in order.
    [[nodiscard]] const QList<QByteArray> &commands() const { return m_commands; }
    // The lines of the message data as sent (still dot-stuffed), without the final ".".
    [[nodiscard]] const QList<QByteArray> &dataLines() const { return m_dataLines; }
    // The data of every BDAT, one entry a command, as it came.
    [[nodiscard]] const QList<QByteArray> &chunks() const { return m_chunks; }
    // How many times the end-of-data mark (".") arrived.
    [[nodiscard]] int dataEnds() const { return m_dataEnds; }

private:
    void onConnection();
    void onReadyRead();
    void answer(const QByteArray &key, const QByteArray &line);
    void send(const QByteArray &reply);

    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QHash<QByteArray, QList<QByteArray>> m_scripts;
    QHash<QByteArray, QHash<int, QByteArray>> m_once;
    QHash<QByteArray, int> m_answered; // commands answered, by script
    QList<QByteArray> m_pending; // the rest of the script of the command under way
    bool m_inData = false;
    bool m_dataStarted = false;
    QList<QByteArray> m_commands;
    QList<QByteArray> m_dataLines;
    int m_dataEnds = 0;
    QList<QByteArray> m_chunks;
    qint64 m_chunkLeft = 0; // bytes of the BDAT under way still to come
};
