#include "platform/mail/SmtpClient.h"

#include "platform/mail/DotStuffer.h"
#include "platform/mail/MailAddress.h"
#include "platform/system/PostelloError.h"
#include "platform/mail/MailMessage.h"
#include "platform/mail/MessageWriter.h"
#include "platform/mail/SaslLogin.h"
#include "platform/mail/SslSocketConnection.h"

#include <QHostInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>

SmtpClient::SmtpClient() = default;

SmtpClient::~SmtpClient()
{
    closeConnection();
}

void SmtpClient::setTlsHandler(std::unique_ptr<TlsHandler> handler)
{
    m_tlsHandler = std::move(handler);
    if (!m_tlsHandler)
        m_useTls = utNoTLSSupport;
}

void SmtpClient::setUseTls(TIdUseTLS mode)
{
    if (mode != utNoTLSSupport && !m_tlsHandler)
        throw PostelloError(ErrorKind::Tls, &ErrorTexts::tlsNeedsHandler);
    m_useTls = mode;
}

void SmtpClient::addSaslMechanism(std::unique_ptr<SaslMechanism> mechanism)
{
    m_mechanisms.push_back(std::move(mechanism));
}

bool SmtpClient::isConnected() const
{
    return m_connection && m_connection->isOpen();
}

bool SmtpClient::isEncrypted() const
{
    return m_connection && m_connection->isEncrypted();
}

QDeadlineTimer SmtpClient::replyDeadline() const
{
    return m_readTimeout > 0 ? QDeadlineTimer(m_readTimeout) : QDeadlineTimer(QDeadlineTimer::Forever);
}

void SmtpClient::closeConnection()
{
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    m_extensions.clear();
    m_authMechanisms.clear();
    m_loggedIn = false;
    m_loggedInWith.clear();
}

SmtpReply SmtpClient::readReply(QDeadlineTimer deadline)
{
    SmtpReply reply;
    qsizetype bytes = 0;
    for (;;) {
        int code = 0;
        QString text;
        bool last = false;
        const QByteArray line = m_connection->readLine(deadline);
        // A server that never ends its reply would otherwise fill the memory long before
        // the reply's time limit.
        bytes += line.size() + 2;
        if (reply.lines.size() >= MaxReplyLines || bytes > MaxReplyBytes)
            throw PostelloError(ErrorKind::Protocol, &ErrorTexts::replyTooLong,
                                {QString::number(MaxReplyLines), QString::number(MaxReplyBytes)});
        SmtpReply::parseLine(line, code, text, last);
        if (reply.code != 0 && code != reply.code)
            throw PostelloError(ErrorKind::Protocol, &ErrorTexts::replyCodesMixed,
                                {QString::number(reply.code), QString::number(code)});
        reply.code = code;
        reply.lines.append(text);
        if (last)
            return reply;
    }
}

SmtpReply SmtpClient::command(const QByteArray &line)
{
    m_connection->write(line + "\r\n");
    return readReply(replyDeadline());
}

void SmtpClient::expect(const SmtpReply &reply, std::initializer_list<int> codes, PostelloError::Sentence what,
                        const QStringList &values)
{
    if (std::find(codes.begin(), codes.end(), reply.code) != codes.end())
        return;
    throw PostelloError::refusal(what, values, reply.code, reply.toString());
}

QString SmtpClient::heloName() const
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString name = QHostInfo::localHostName();
    if (hostName.match(name).hasMatch())
        return name;
    QString address = m_connection->localAddress();
    address = address.left(address.indexOf(u'%') >= 0 ? address.indexOf(u'%') : address.size());
    return address.contains(u':') ? QStringLiteral("[IPv6:%1]").arg(address) : QStringLiteral("[%1]").arg(address);
}

void SmtpClient::connectToServer()
{
    closeConnection();
    if (m_stopRequested && m_stopRequested())
        throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {m_host});
    const TlsHandler tls = m_tlsHandler ? *m_tlsHandler : TlsHandler();
    m_connection =
        m_connectionFactory ? m_connectionFactory(tls) : std::make_unique<SslSocketConnection>(tls, m_stopRequested);
    try {
        const int connectLimit = m_connectTimeout > 0 ? m_connectTimeout : DefaultConnectTimeout;
        m_connection->open(m_host, m_port, m_useTls == utUseImplicitTLS, QDeadlineTimer(connectLimit),
                           replyDeadline());
        const SmtpReply greeting = readReply(replyDeadline());
        expect(greeting, {220}, &ErrorTexts::sessionRefused, {m_host});
        greet();
    } catch (...) {
        closeConnection();
        throw;
    }
}

void SmtpClient::greet()
{
    m_extensions.clear();
    m_authMechanisms.clear();
    const QByteArray name = heloName().toUtf8();
    if (m_useEhlo) {
        const SmtpReply reply = command("EHLO " + name);
        if (reply.code == 250) {
            for (qsizetype i = 1; i < reply.lines.size(); ++i) {
                // "AUTH=PLAIN LOGIN" is the form of some older servers.
                const QStringList words =
                    reply.lines[i].toUpper().split(QRegularExpression(QStringLiteral("[ =]")), Qt::SkipEmptyParts);
                if (words.isEmpty())
                    continue;
                m_extensions.insert(words.first());
                if (words.first() == QLatin1String("AUTH")) {
                    for (qsizetype w = 1; w < words.size(); ++w) {
                        if (!m_authMechanisms.contains(words[w]))
                            m_authMechanisms.append(words[w]);
                    }
                }
            }
            return;
        }
    }
    expect(command("HELO " + name), {250}, &ErrorTexts::greetingRefused);
}

void SmtpClient::startTls()
{
    expect(command("STARTTLS"), {220}, &ErrorTexts::startTlsRefused);
    m_connection->startTls(replyDeadline());
    // What the server announced before the handshake no longer counts (RFC 3207).
    greet();
}

void SmtpClient::startTlsIfWanted()
{
    if (m_connection->isEncrypted())
        return;
    if (m_useTls != utUseExplicitTLS && m_useTls != utUseRequireTLS)
        return;
    if (m_extensions.contains(QStringLiteral("STARTTLS")))
        startTls();
    else if (m_useTls == utUseRequireTLS)
        throw PostelloError(ErrorKind::Tls, &ErrorTexts::noStartTls, {m_host});
}

bool SmtpClient::isSecureForLogin() const
{
    return m_connection->isEncrypted() || (m_plainLoginToLoopback && m_connection->isPeerLoopback());
}

void SmtpClient::refuseUnencryptedLogin()
{
    throw PostelloError(ErrorKind::UnencryptedLogin, &ErrorTexts::unencryptedLogin, {m_host});
}

std::optional<PostelloError> SmtpClient::authenticate(SaslMechanism &mechanism)
{
    const std::optional<QByteArray> initial = mechanism.start();
    QByteArray line = "AUTH " + mechanism.name();
    if (initial)
        line += ' ' + (initial->isEmpty() ? QByteArray("=") : initial->toBase64());
    SmtpReply reply = command(line);
    while (reply.code == 334) {
        QByteArray answer;
        const auto decoded = QByteArray::fromBase64Encoding(reply.lines.value(0).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        try {
            if (!decoded)
                throw PostelloError(ErrorKind::Protocol, &ErrorTexts::challengeNotBase64);
            answer = mechanism.answerChallenge(*decoded);
        } catch (const PostelloError &error) {
            // Cancel the exchange (RFC 4954) and let the next mechanism try.
            (void)command("*");
            return error;
        }
        reply = command(answer.toBase64());
    }
    if (reply.code == 235)
        return std::nullopt;
    const QString detail = mechanism.failureDetail();
    return PostelloError::refusal(
        &ErrorTexts::loginRefused,
        {QString::fromLatin1(mechanism.name()), detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)},
        reply.code, reply.toString());
}

void SmtpClient::login()
{
    if (m_loggedIn || m_authType == satNone)
        return;
    if (m_authType == satDefault && m_username.isEmpty())
        return;
    // Servers often announce their login methods only after STARTTLS, so upgrade first.
    if (!isSecureForLogin() && m_extensions.contains(QStringLiteral("STARTTLS")))
        startTls();

    if (m_authType == satDefault) {
        if (!m_authMechanisms.contains(QStringLiteral("LOGIN")))
            return;
        if (!isSecureForLogin())
            refuseUnencryptedLogin();
        SaslLogin mechanism(std::make_shared<UserPassProvider>(m_username, m_password.value()));
        if (auto failure = authenticate(mechanism))
            throw *failure;
        m_loggedIn = true;
        m_loggedInWith = mechanism.name();
        return;
    }

    std::vector<SaslMechanism *> offered;
    for (auto it = m_mechanisms.rbegin(); it != m_mechanisms.rend(); ++it) {
        if (m_authMechanisms.contains(QString::fromLatin1((*it)->name())))
            offered.push_back(it->get());
    }
    if (offered.empty() && m_authMechanisms.isEmpty())
        throw PostelloError(ErrorKind::SaslNotSupported, &ErrorTexts::noLoginOffered, {m_host});
    if (offered.empty())
        throw PostelloError(ErrorKind::SaslNotSupported, &ErrorTexts::noKnownLogin,
                            {m_host, m_authMechanisms.join(u' ')});
    std::vector<SaslMechanism *> ready;
    std::copy_if(offered.begin(), offered.end(), std::back_inserter(ready),
                 [](SaslMechanism *mechanism) { return mechanism->isReadyToStart(); });
    if (ready.empty()) {
        QStringList names;
        for (SaslMechanism *mechanism : offered)
            names.append(QString::fromLatin1(mechanism->name()));
        throw PostelloError(ErrorKind::SaslNotReady, &ErrorTexts::loginNotReady, {m_host, names.join(u' ')});
    }
    if (!isSecureForLogin())
        refuseUnencryptedLogin();

    std::optional<PostelloError> firstFailure;
    m_loginRefused = false;
    for (SaslMechanism *mechanism : ready) {
        std::optional<PostelloError> failure = authenticate(*mechanism);
        if (!failure) {
            m_loggedIn = true;
            m_loggedInWith = mechanism->name();
            return;
        }
        if (!firstFailure)
            firstFailure = std::move(failure);
    }
    m_loginRefused = true;
    throw *firstFailure;
}

void SmtpClient::send(const MailMessage &message)
{
    if (!isConnected())
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::noConnection);
    // Reads the attachments and checks the header addresses: nothing is sent when one fails.
    const MessageWriter writer(message);
    m_lastChunked = false;
    m_refusedByReply = false;
    prepareEnvelope(message.envelopeSender(), message.envelopeRecipients());
    if (chunksFor(message.envelopeRecipients())) {
        // BDAT names the size first: the whole mail is made before it goes.
        QByteArray data;
        writer.write([&data](QByteArrayView piece) { data.append(piece); });
        sendChunked(message.envelopeSender(), message.envelopeRecipients(), data);
        return;
    }
    beginData(message.envelopeSender(), message.envelopeRecipients());
    // The mail is encoded while it goes out, so the server reads the first part while the
    // rest is still being made; only when the line is slower than the encoding do we wait.
    constexpr qsizetype Block = 64 * 1024;
    constexpr qint64 Backlog = 4 * Block;
    DotStuffer stuffer;
    QByteArray block;
    block.reserve(Block + 8 * 1024);
    if (m_messageCopy)
        m_messageCopy->clear();
    writer.write([&](QByteArrayView piece) {
        if (m_messageCopy)
            m_messageCopy->append(piece);
        stuffer.push(piece, block);
        if (block.size() >= Block) {
            m_connection->write(std::exchange(block, QByteArray()));
            block.reserve(Block + 8 * 1024);
            m_connection->waitForRoom(Backlog, m_readTimeout);
        }
    });
    stuffer.finish(block);
    runBeforeDataEnd();
    block += ".\r\n";
    m_connection->write(block);
    endData();
}

void SmtpClient::sendData(const QString &from, const QStringList &recipients, const QByteArray &data)
{
    m_lastChunked = false;
    m_refusedByReply = false;
    prepareEnvelope(from, recipients);
    if (chunksFor(recipients)) {
        sendChunked(from, recipients, data);
        return;
    }
    beginData(from, recipients);
    if (m_messageCopy)
        *m_messageCopy = data;
    QByteArray payload = dotStuff(data);
    runBeforeDataEnd();
    payload += ".\r\n";
    m_connection->write(payload);
    endData();
}

bool SmtpClient::chunksFor(const QStringList &recipients) const
{
    return m_chunking && m_pipelining && recipients.size() == 1 && m_extensions.contains(QStringLiteral("CHUNKING"))
           && m_extensions.contains(QStringLiteral("PIPELINING"));
}

void SmtpClient::prepareEnvelope(const QString &from, const QStringList &recipients)
{
    if (!isConnected())
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::noConnection);
    m_acceptedReply.clear();
    MailAddress::checkSafe(from);
    // A lenient server would take MAIL FROM and DATA without any RCPT and call it delivered.
    if (recipients.isEmpty())
        throw PostelloError(ErrorKind::Recipient, &ErrorTexts::noRecipient);
    for (const QString &recipient : recipients)
        MailAddress::checkSafe(recipient);

    startTlsIfWanted();
    login();
}

void SmtpClient::sendChunked(const QString &from, const QStringList &recipients, const QByteArray &data)
{
    if (m_messageCopy)
        *m_messageCopy = data;
    // The same bytes as DATA would carry, only without the added dots and the "." line.
    QByteArray payload;
    payload.reserve(data.size() + data.size() / 64 + 8);
    DotStuffer lineEnds(false);
    lineEnds.push(data, payload);
    lineEnds.finish(payload);

    QByteArray batch = "MAIL FROM:<" + from.toUtf8() + ">\r\n";
    for (const QString &recipient : recipients)
        batch += "RCPT TO:<" + recipient.toUtf8() + ">\r\n";
    batch += "BDAT " + QByteArray::number(payload.size()) + " LAST\r\n";
    batch += payload;
    m_lastPipelined = true;
    m_lastChunked = true;
    // From this write on the server may take the mail at any moment.
    runBeforeDataEnd();
    m_connection->write(batch);
    // A large mail may take long on a slow line; only a stall of one reply limit ends it. The
    // server may hold its replies until the chunk is whole. A server that refused the mail
    // (421 to MAIL) may close before the rest arrived: its reply, already read, decides then.
    std::optional<PostelloError> lost;
    try {
        m_connection->flush(m_readTimeout);
    } catch (const PostelloError &error) {
        if (error.kind() != ErrorKind::Socket)
            throw;
        lost = error;
    }

    // Every reply is read, in order: the next mail's replies must not be taken for this one's.
    std::optional<PostelloError> refused;
    const auto check = [&](const SmtpReply &reply, std::initializer_list<int> codes, PostelloError::Sentence what,
                           const QStringList &values) {
        if (refused)
            return;
        try {
            expect(reply, codes, what, values);
        } catch (const PostelloError &error) {
            refused = error;
        }
    };
    // After a refusal such as 421 the server may close the line: the refusal is what counts.
    const auto next = [&](QDeadlineTimer deadline) {
        try {
            return readReply(deadline);
        } catch (const PostelloError &) {
            if (!refused && lost)
                throw *lost;
            if (!refused)
                throw;
            m_refusedByReply = true;
            closeConnection();
            throw *refused;
        }
    };
    check(next(replyDeadline()), {250}, &ErrorTexts::senderRefused, {from});
    for (const QString &recipient : recipients)
        check(next(replyDeadline()), {250, 251}, &ErrorTexts::recipientRefused, {recipient});
    const QDeadlineTimer dataEnd =
        m_dataEndTimeout > 0 ? QDeadlineTimer(m_dataEndTimeout) : QDeadlineTimer(QDeadlineTimer::Forever);
    const SmtpReply reply = next(dataEnd);
    check(reply, {250}, &ErrorTexts::messageRefused, {});
    if (refused) {
        m_refusedByReply = true;
        if (refused->replyCode() == 421)
            closeConnection();
        throw *refused;
    }
    m_acceptedReply = reply.toString();
}

void SmtpClient::beginData(const QString &from, const QStringList &recipients)
{
    m_lastPipelined = m_pipelining && m_extensions.contains(QStringLiteral("PIPELINING"));
    if (m_lastPipelined) {
        pipelineEnvelope(from, recipients);
        return;
    }
    expect(command("MAIL FROM:<" + from.toUtf8() + '>'), {250}, &ErrorTexts::senderRefused, {from});
    for (const QString &recipient : recipients)
        expect(command("RCPT TO:<" + recipient.toUtf8() + '>'), {250, 251}, &ErrorTexts::recipientRefused, {recipient});
    expect(command("DATA"), {354}, &ErrorTexts::dataRefused);
}

void SmtpClient::pipelineEnvelope(const QString &from, const QStringList &recipients)
{
    QByteArray batch = "MAIL FROM:<" + from.toUtf8() + ">\r\n";
    for (const QString &recipient : recipients)
        batch += "RCPT TO:<" + recipient.toUtf8() + ">\r\n";
    batch += "DATA\r\n";
    m_connection->write(batch);
    // Every reply is read, in order, whatever came before: the next command's reply must not
    // be taken for this one's.
    std::optional<PostelloError> refused;
    const auto check = [&](const SmtpReply &reply, std::initializer_list<int> codes, PostelloError::Sentence what,
                           const QStringList &values) {
        if (refused)
            return;
        try {
            expect(reply, codes, what, values);
        } catch (const PostelloError &error) {
            refused = error;
        }
    };
    // After a refusal such as 421 the server may close the line: the refusal is what counts.
    const auto next = [&] {
        try {
            return readReply(replyDeadline());
        } catch (const PostelloError &) {
            if (!refused)
                throw;
            closeConnection();
            throw *refused;
        }
    };
    check(next(), {250}, &ErrorTexts::senderRefused, {from});
    for (const QString &recipient : recipients)
        check(next(), {250, 251}, &ErrorTexts::recipientRefused, {recipient});
    const SmtpReply data = next();
    if (!refused) {
        expect(data, {354}, &ErrorTexts::dataRefused);
        return;
    }
    // The server would take data for the recipients it took: without any, it drops the mail.
    if (data.code == 354)
        closeConnection();
    throw *refused;
}

void SmtpClient::reset()
{
    if (!isConnected())
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::noConnection);
    expect(command("RSET"), {250}, &ErrorTexts::dataRefused);
}

void SmtpClient::runBeforeDataEnd()
{
    if (!m_beforeDataEnd)
        return;
    try {
        m_beforeDataEnd();
    } catch (...) {
        // Without the end-of-data mark the server never takes the mail.
        closeConnection();
        throw;
    }
}

void SmtpClient::endData()
{
    // A large mail may take long on a slow line; only a stall of one reply limit ends it.
    m_connection->flush(m_readTimeout);
    const QDeadlineTimer dataEnd =
        m_dataEndTimeout > 0 ? QDeadlineTimer(m_dataEndTimeout) : QDeadlineTimer(QDeadlineTimer::Forever);
    const SmtpReply reply = readReply(dataEnd);
    expect(reply, {250}, &ErrorTexts::messageRefused);
    m_acceptedReply = reply.toString();
}

void SmtpClient::disconnect()
{
    if (isConnected()) {
        try {
            m_connection->write("QUIT\r\n");
            (void)readReply(replyDeadline());
        } catch (const PostelloError &) {
            // The mail was accepted or refused before; a lost goodbye changes nothing.
        }
    }
    closeConnection();
}

QByteArray SmtpClient::dotStuff(const QByteArray &data)
{
    QByteArray out;
    out.reserve(data.size() + data.size() / 64 + 8);
    DotStuffer stuffer;
    stuffer.push(data, out);
    stuffer.finish(out);
    return out;
}
