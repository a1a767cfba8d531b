#include "platform/mail/ImapClient.h"

#include "platform/mail/ImapMailboxName.h"
#include "platform/mail/SslSocketConnection.h"
#include "platform/mail/UserPassProvider.h"

#include <QLocale>

#include <algorithm>

namespace {

bool isQuotable(QByteArrayView text)
{
    for (const char c : text) {
        const auto u = static_cast<uchar>(c);
        if (u < 0x20 || u > 0x7e)
            return false;
    }
    return true;
}

} // namespace

ImapClient::ImapClient() = default;

ImapClient::~ImapClient()
{
    closeConnection();
}

void ImapClient::addSaslMechanism(std::unique_ptr<SaslMechanism> mechanism)
{
    m_mechanisms.push_back(std::move(mechanism));
}

bool ImapClient::isConnected() const
{
    return m_connection && m_connection->isOpen();
}

bool ImapClient::isEncrypted() const
{
    return m_connection && m_connection->isEncrypted();
}

QDeadlineTimer ImapClient::readDeadline() const
{
    return m_readTimeout > 0 ? QDeadlineTimer(m_readTimeout) : QDeadlineTimer(QDeadlineTimer::Forever);
}

QString ImapClient::server() const
{
    return QStringLiteral("%1:%2").arg(m_host).arg(m_port);
}

void ImapClient::closeConnection()
{
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    m_capabilities.clear();
    m_loggedIn = false;
    m_preauth = false;
    m_loggedInWith.clear();
}

QByteArray ImapClient::quoted(QByteArrayView text)
{
    QByteArray out("\"");
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

QByteArray ImapClient::uidSet(QList<quint32> uids)
{
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    QByteArray out;
    for (qsizetype i = 0; i < uids.size();) {
        qsizetype j = i;
        while (j + 1 < uids.size() && uids[j + 1] == uids[j] + 1)
            ++j;
        if (!out.isEmpty())
            out += ',';
        out += QByteArray::number(uids[i]);
        if (j > i)
            out += ':' + QByteArray::number(uids[j]);
        i = j + 1;
    }
    return out;
}

QList<ImapClient::Piece> ImapClient::withAstring(const QByteArray &before, const QByteArray &value,
                                                 const QByteArray &after) const
{
    // Text with CR, LF or 8-bit bytes goes as a literal: it cannot break the command's line.
    if (isQuotable(value))
        return {Piece{before + quoted(value) + after}};
    return {Piece{before}, Piece{value, true}, Piece{after}};
}

ImapResponse ImapClient::readResponse(QDeadlineTimer deadline, ImapBudget &budget)
{
    ImapResponseReader reader(*m_connection, server());
    return reader.read(deadline, budget);
}

void ImapClient::noteUntagged(const ImapResponse &response)
{
    QList<QByteArray> words;
    if (response.isStatus() && response.codeName() == "CAPABILITY") {
        words = response.code.split(' ');
        words.removeFirst();
    } else if (!response.data.isEmpty() && response.data.first().isAtom("CAPABILITY")) {
        for (qsizetype i = 1; i < response.data.size(); ++i)
            words.append(response.data[i].text);
    } else {
        return;
    }
    m_capabilities.clear();
    for (const QByteArray &word : words) {
        if (!word.isEmpty())
            m_capabilities.insert(word.toUpper());
    }
}

ImapClient::Outcome ImapClient::run(const QList<Piece> &pieces, const QByteArray &name, bool mayFail)
{
    if (!isConnected())
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::noConnection);
    const QByteArray tag = 'P' + QByteArray::number(++m_tagCounter).rightJustified(4, '0');
    ImapBudget budget = m_budget;
    const QDeadlineTimer deadline = readDeadline();
    Outcome outcome;
    bool ended = false;
    try {
        QByteArray line = tag + ' ';
        const bool literalPlus = hasCapability("LITERAL+");
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const Piece &piece = pieces[i];
            if (!piece.literal) {
                line += piece.bytes;
                continue;
            }
            line += '{' + QByteArray::number(piece.bytes.size()) + (literalPlus ? "+}\r\n" : "}\r\n");
            m_connection->write(line);
            line.clear();
            if (!literalPlus) {
                // The server says "+" before it takes the literal, or refuses the command.
                for (;;) {
                    ImapResponse response = readResponse(deadline, budget);
                    if (response.kind == ImapResponse::Kind::Continuation)
                        break;
                    if (response.kind == ImapResponse::Kind::Tagged) {
                        if (response.tag != tag)
                            throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapUnreadable,
                                                {server(), QString::fromUtf8(response.tag)});
                        throw PostelloError::refusal(&ErrorTexts::imapRefused, {server(), QString::fromLatin1(name)},
                                                     0, response.toString());
                    }
                    noteUntagged(response);
                    outcome.untagged.append(std::move(response));
                }
            }
            m_connection->write(piece.bytes);
            m_connection->waitForRoom(256 * 1024, m_readTimeout);
        }
        m_connection->write(line + "\r\n");
        for (;;) {
            ImapResponse response = readResponse(deadline, budget);
            if (response.kind == ImapResponse::Kind::Continuation)
                throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapUnreadable,
                                    {server(), QStringLiteral("+ ") + QString::fromUtf8(response.text)});
            if (response.kind == ImapResponse::Kind::Untagged) {
                if (response.status == "BYE" && name != "LOGOUT") {
                    ended = true;
                    throw PostelloError::refusal(&ErrorTexts::imapServerEnded, {server()}, 0, response.toString());
                }
                noteUntagged(response);
                outcome.untagged.append(std::move(response));
                continue;
            }
            if (response.tag != tag)
                throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapUnreadable,
                                    {server(), QString::fromUtf8(response.tag)});
            outcome.done = std::move(response);
            break;
        }
    } catch (const PostelloError &error) {
        // After a broken exchange nothing that follows on the line can be trusted.
        if (ended || error.kind() != ErrorKind::SmtpReply)
            closeConnection();
        throw;
    }
    if (outcome.done.codeName() == "CAPABILITY")
        noteUntagged(outcome.done);
    if (outcome.done.status != "OK" && !mayFail)
        throw PostelloError::refusal(&ErrorTexts::imapRefused, {server(), QString::fromLatin1(name)}, 0,
                                     outcome.done.toString());
    return outcome;
}

void ImapClient::askCapabilities()
{
    (void)run("CAPABILITY");
}

void ImapClient::connectToServer()
{
    closeConnection();
    if (m_stopRequested && m_stopRequested())
        throw PostelloError(ErrorKind::Stopped, &ErrorTexts::stoppedByUser, {m_host});
    m_connection = m_connectionFactory ? m_connectionFactory(m_tls)
                                       : std::make_unique<SslSocketConnection>(m_tls, m_stopRequested);
    try {
        m_connection->open(m_host, m_port, m_security == ImapSecurity::ImplicitTls,
                           QDeadlineTimer(m_connectTimeout > 0 ? m_connectTimeout : DefaultConnectTimeout),
                           readDeadline());
        ImapBudget budget = m_budget;
        const ImapResponse greeting = readResponse(readDeadline(), budget);
        if (greeting.kind != ImapResponse::Kind::Untagged || (greeting.status != "OK" && greeting.status != "PREAUTH"))
            throw PostelloError::refusal(&ErrorTexts::sessionRefused, {m_host}, 0, greeting.toString());
        m_preauth = greeting.status == "PREAUTH";
        noteUntagged(greeting);
        if (m_capabilities.isEmpty())
            askCapabilities();
        if (!m_connection->isEncrypted() && m_security == ImapSecurity::StartTls) {
            if (m_preauth || !hasCapability("STARTTLS"))
                throw PostelloError(ErrorKind::Tls, &ErrorTexts::noStartTls, {m_host});
            startTls();
        }
        m_loggedIn = m_preauth;
    } catch (...) {
        closeConnection();
        throw;
    }
}

void ImapClient::startTls()
{
    (void)run("STARTTLS");
    m_connection->startTls(readDeadline());
    // What the server said before the handshake no longer counts (RFC 3501, 6.2.1).
    m_capabilities.clear();
    askCapabilities();
}

bool ImapClient::isSecureForLogin() const
{
    return m_connection->isEncrypted() || (m_plainLoginToLoopback && m_connection->isPeerLoopback());
}

std::optional<PostelloError> ImapClient::authenticate(SaslMechanism &mechanism)
{
    const std::optional<QByteArray> initial = mechanism.start();
    const QByteArray tag = 'P' + QByteArray::number(++m_tagCounter).rightJustified(4, '0');
    QByteArray line = tag + " AUTHENTICATE " + mechanism.name();
    bool initialSent = false;
    if (initial && hasCapability("SASL-IR")) {
        line += ' ' + (initial->isEmpty() ? QByteArray("=") : initial->toBase64());
        initialSent = true;
    }
    ImapBudget budget = m_budget;
    const QDeadlineTimer deadline = readDeadline();
    try {
        m_connection->write(line + "\r\n");
        for (;;) {
            const ImapResponse response = readResponse(deadline, budget);
            if (response.kind == ImapResponse::Kind::Untagged) {
                noteUntagged(response);
                continue;
            }
            if (response.kind == ImapResponse::Kind::Tagged) {
                if (response.tag != tag)
                    throw PostelloError(ErrorKind::Protocol, &ErrorTexts::imapUnreadable,
                                        {server(), QString::fromUtf8(response.tag)});
                if (response.status == "OK") {
                    if (response.codeName() == "CAPABILITY")
                        noteUntagged(response);
                    return std::nullopt;
                }
                const QString detail = mechanism.failureDetail();
                return PostelloError::refusal(&ErrorTexts::loginRefused,
                                              {QString::fromLatin1(mechanism.name()),
                                               detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(detail)},
                                              0, response.toString());
            }
            QByteArray answer;
            if (initial && !initialSent) {
                answer = *initial;
                initialSent = true;
            } else {
                const auto decoded =
                    QByteArray::fromBase64Encoding(response.text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
                try {
                    if (!decoded)
                        throw PostelloError(ErrorKind::Protocol, &ErrorTexts::challengeNotBase64);
                    answer = mechanism.answerChallenge(*decoded);
                } catch (const PostelloError &) {
                    m_connection->write("*\r\n"); // cancels (RFC 3501, 6.2.2); the tagged BAD follows
                    continue;
                }
            }
            m_connection->write(answer.toBase64() + "\r\n");
        }
    } catch (...) {
        closeConnection();
        throw;
    }
}

void ImapClient::login()
{
    if (!isConnected())
        throw PostelloError(ErrorKind::Socket, &ErrorTexts::noConnection);
    if (m_loggedIn)
        return;
    // Many servers name their login methods (and drop LOGINDISABLED) only after STARTTLS.
    if (!m_connection->isEncrypted() && hasCapability("STARTTLS")
        && (!isSecureForLogin() || hasCapability("LOGINDISABLED")))
        startTls();
    if (!isSecureForLogin())
        throw PostelloError(ErrorKind::UnencryptedLogin, &ErrorTexts::unencryptedLogin, {m_host});

    std::vector<SaslMechanism *> offered;
    for (auto it = m_mechanisms.rbegin(); it != m_mechanisms.rend(); ++it) {
        if (hasCapability("AUTH=" + (*it)->name()))
            offered.push_back(it->get());
    }
    std::vector<SaslMechanism *> ready;
    std::copy_if(offered.begin(), offered.end(), std::back_inserter(ready),
                 [](SaslMechanism *mechanism) { return mechanism->isReadyToStart(); });
    std::optional<PostelloError> firstFailure;
    for (SaslMechanism *mechanism : ready) {
        std::optional<PostelloError> failure = authenticate(*mechanism);
        if (!failure) {
            m_loggedIn = true;
            m_loggedInWith = mechanism->name();
            break;
        }
        if (!firstFailure)
            firstFailure = std::move(failure);
    }
    if (!m_loggedIn) {
        if (firstFailure)
            throw *firstFailure;
        if (m_username.isEmpty()) {
            if (!offered.empty()) {
                QStringList names;
                for (SaslMechanism *mechanism : offered)
                    names.append(QString::fromLatin1(mechanism->name()));
                throw PostelloError(ErrorKind::SaslNotReady, &ErrorTexts::loginNotReady, {m_host, names.join(u' ')});
            }
            throw PostelloError(ErrorKind::SaslNotSupported, &ErrorTexts::noLoginOffered, {m_host});
        }
        if (hasCapability("LOGINDISABLED"))
            throw PostelloError(ErrorKind::SaslNotSupported, &ErrorTexts::noLoginOffered, {m_host});
        QList<Piece> pieces = withAstring("LOGIN ", m_username.toUtf8(), " ");
        const QList<Piece> password = withAstring({}, m_password.value().toUtf8());
        pieces.append(password);
        const Outcome outcome = run(pieces, "LOGIN", true);
        if (outcome.done.status != "OK")
            throw PostelloError::refusal(&ErrorTexts::loginRefused, {QStringLiteral("LOGIN"), QString()}, 0,
                                         outcome.done.toString());
        m_loggedIn = true;
        m_loggedInWith = "LOGIN";
    }
    // The capabilities often grow after the login; a server that sent them with its OK saves a step.
    askCapabilities();
}

void ImapClient::logout()
{
    if (isConnected()) {
        try {
            (void)run("LOGOUT");
        } catch (const PostelloError &) {
            // Everything was done before; a lost goodbye changes nothing.
        }
    }
    closeConnection();
}

QList<ImapFolder> ImapClient::listFolders()
{
    const bool special = hasCapability("SPECIAL-USE") && hasCapability("LIST-EXTENDED");
    const Outcome outcome = run(special ? QByteArray("LIST \"\" \"*\" RETURN (SPECIAL-USE)") : QByteArray("LIST \"\" \"*\""));
    QList<ImapFolder> folders;
    for (const ImapResponse &response : outcome.untagged) {
        if (response.data.size() < 4 || !response.data[0].isAtom("LIST") || !response.data[1].isList())
            continue;
        ImapFolder folder;
        folder.wireName = response.data[3].text;
        folder.name = ImapMailboxName::decode(folder.wireName);
        for (const ImapValue &attribute : response.data[1].items)
            folder.attributes.append(QString::fromUtf8(attribute.text));
        folders.append(folder);
    }
    return folders;
}

std::optional<ImapFolder> ImapClient::specialFolder(const QString &attribute)
{
    for (const ImapFolder &folder : listFolders()) {
        if (folder.has(attribute) && !folder.has(QStringLiteral("\\Noselect")))
            return folder;
    }
    return std::nullopt;
}

QByteArray ImapClient::astring(const QString &text) const
{
    return quoted(ImapMailboxName::encode(text));
}

ImapFolderState ImapClient::select(const QString &folder, Access access)
{
    const QByteArray verb = access == Access::ReadOnly ? "EXAMINE" : "SELECT";
    const Outcome outcome = run(verb + ' ' + astring(folder));
    ImapFolderState state;
    state.readOnly = outcome.done.codeName() == "READ-ONLY";
    for (const ImapResponse &response : outcome.untagged) {
        if (response.data.size() == 2 && response.data[1].isAtom("EXISTS"))
            state.exists = response.data[0].number().value_or(0);
        const QList<QByteArray> code = response.code.split(' ');
        if (code.size() == 2 && response.codeName() == "UIDVALIDITY")
            state.uidValidity = code[1].toUInt();
        if (code.size() == 2 && response.codeName() == "UIDNEXT")
            state.uidNext = code[1].toUInt();
    }
    return state;
}

QList<quint32> ImapClient::uidSearch(const QByteArray &criteria)
{
    const Outcome outcome = run("UID SEARCH " + criteria);
    QList<quint32> uids;
    for (const ImapResponse &response : outcome.untagged) {
        if (response.data.isEmpty() || !response.data[0].isAtom("SEARCH"))
            continue;
        for (qsizetype i = 1; i < response.data.size(); ++i) {
            if (const auto uid = response.data[i].number())
                uids.append(*uid);
        }
    }
    return uids;
}

QList<quint32> ImapClient::uidSearchSince(QDate day)
{
    const QLocale c = QLocale::c();
    return uidSearch("SINCE " + c.toString(day, QStringLiteral("d-MMM-yyyy")).toLatin1());
}

QList<ImapFetched> ImapClient::uidFetch(const QList<quint32> &uids, const QByteArray &items)
{
    QList<ImapFetched> fetched;
    if (uids.isEmpty())
        return fetched;
    const Outcome outcome = run("UID FETCH " + uidSet(uids) + " (UID " + items + ')');
    for (const ImapResponse &response : outcome.untagged) {
        if (response.data.size() != 3 || !response.data[1].isAtom("FETCH") || !response.data[2].isList())
            continue;
        ImapFetched one;
        const QList<ImapValue> &pairs = response.data[2].items;
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            QByteArray name = pairs[i].text.toUpper();
            // "BODY[]<0>" names the same item as "BODY[]"
            if (name.endsWith('>') && name.contains("]<"))
                name.truncate(name.lastIndexOf('<'));
            one.items.insert(name, pairs[i + 1]);
        }
        one.uid = one.items.value("UID").number().value_or(0);
        if (one.uid != 0)
            fetched.append(one);
    }
    return fetched;
}

std::optional<QByteArray> ImapClient::fetchMessage(quint32 uid)
{
    for (const ImapFetched &one : uidFetch({uid}, "BODY.PEEK[]")) {
        if (one.uid == uid)
            return one.bytes("BODY[]");
    }
    return std::nullopt;
}

std::optional<QByteArray> ImapClient::fetchHeader(quint32 uid)
{
    for (const ImapFetched &one : uidFetch({uid}, "BODY.PEEK[HEADER]")) {
        if (one.uid == uid)
            return one.bytes("BODY[HEADER]");
    }
    return std::nullopt;
}

std::optional<quint32> ImapClient::append(const QString &folder, const QByteArray &message, const QStringList &flags)
{
    QByteArray command = "APPEND " + astring(folder) + ' ';
    if (!flags.isEmpty())
        command += '(' + flags.join(u' ').toLatin1() + ") ";
    const Outcome outcome = run({Piece{command}, Piece{message, true}, Piece{}}, "APPEND");
    if (outcome.done.codeName() == "APPENDUID") {
        const QList<QByteArray> words = outcome.done.code.split(' ');
        bool ok = false;
        const quint32 uid = words.value(2).toUInt(&ok);
        if (ok)
            return uid;
    }
    return std::nullopt;
}

void ImapClient::uidStore(const QList<quint32> &uids, const QByteArray &how, const QStringList &flags)
{
    if (uids.isEmpty())
        return;
    (void)run("UID STORE " + uidSet(uids) + ' ' + how + " (" + flags.join(u' ').toLatin1() + ')');
}

void ImapClient::uidMove(const QList<quint32> &uids, const QString &folder)
{
    if (uids.isEmpty())
        return;
    const QByteArray set = uidSet(uids);
    if (hasCapability("MOVE")) {
        (void)run("UID MOVE " + set + ' ' + astring(folder));
        return;
    }
    (void)run("UID COPY " + set + ' ' + astring(folder));
    uidStore(uids, "+FLAGS.SILENT", {QStringLiteral("\\Deleted")});
    // A plain EXPUNGE would also remove what the person marked deleted elsewhere.
    if (hasCapability("UIDPLUS"))
        (void)run("UID EXPUNGE " + set);
}
