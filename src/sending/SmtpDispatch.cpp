#include "sending/SmtpDispatch.h"

#include "app/ProgramState.h"
#include "app/WindowOps.h"
#include "platform/mail/MailAddress.h"
#include "platform/mail/PlainMessageBuilder.h"
#include "platform/mail/SmtpClient.h"
#include "platform/mail/TlsHandler.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "sending/IndySecureMailClient.h"
#include "sending/MailDiagnostic.h"
#include "sending/Salutation.h"

namespace {

SmtpDryRun &dryRunSink()
{
    static SmtpDryRun sink;
    return sink;
}

void showSendingProgress(WindowOps &ui, const char *label, int position)
{
    if (label)
        ui.setText(Control::Sendlab, QString::fromUtf8(label));
    ui.setProgressPosition(Control::ProgressBar1, position);
    ui.showWindow(Control::Sending);
    ui.repaint(Control::Sending);
}

MailAddress senderAddress(const QString &text)
{
    MailAddress::checkSafe(text);
    MailAddress address;
    address.address = text;
    return address;
}

TIdMessagePriority priorityOf(int index)
{
    return index >= mpHighest && index <= mpLowest ? static_cast<TIdMessagePriority>(index) : mpNormal;
}

MailMessage composeMessage(const WindowOps &ui, const ProgramState &st, int row)
{
    PlainMessageBuilder builder;
    builder.setPlainTextCharSet(QStringLiteral("UTF-8"));
    const QString salutation = BuildSalutation(ui, st, row, true);
    if (!salutation.isEmpty())
        builder.addPlainTextLine(salutation);
    const int lines = ui.memoLineCount(Control::Memo1);
    for (int i = 0; i < lines; ++i)
        builder.addPlainTextLine(ui.memoLine(Control::Memo1, i));
    const QString attachment = ui.text(Control::FName);
    if (!attachment.isEmpty())
        builder.addAttachment(attachment);

    MailMessage message = builder.newMessage();
    const QString sender = ui.text(Control::SenderAdr);
    message.setFrom(senderAddress(sender));
    message.setRecipients(MailAddress::parseList(ui.text(Control::edtTo)));
    message.setPriority(priorityOf(ui.chosenItem(Control::cboPriority)));
    message.setCcList({});
    message.setBccList({});
    message.setReceiptRecipient(ui.isChecked(Control::chkReturnReceipt) ? senderAddress(sender) : MailAddress());
    message.setSubject(ui.text(Control::edtSubject));
    return message;
}

} // namespace

void setSmtpDryRun(SmtpDryRun dryRun)
{
    dryRunSink() = std::move(dryRun);
}

void SendViaSmtp(WindowOps &ui, ProgramState &st, int row)
{
    WithMailDiagnostic([&] {
        const MailMessage message = composeMessage(ui, st, row);

        showSendingProgress(ui, DispatchText::Sending, 35);
        PumpedWait(ui.pump(), 500);

        if (dryRunSink())
            dryRunSink()(row, message);
        else if (st.smtpSettings.ServerPort == 25)
            SendPlainSmtp(ui, st, message);
        else
            SendSecureSmtp(ui, st, message);

        showSendingProgress(ui, DispatchText::Sent, 100);
        PumpedWait(ui.pump(), 500);
    });
}

void SendPlainSmtp(WindowOps &ui, const ProgramState &st, const MailMessage &message)
{
    // The library's defaults: no TLS mode, EHLO, the default login (AUTH LOGIN when a user
    // name is set and the server lists LOGIN), no time limit of its own. The TLS handler is
    // there only so a login can first upgrade with STARTTLS instead of sending the password
    // in clear.
    SmtpClient client;
    client.setTlsHandler(std::make_unique<TlsHandler>());
    client.setAuthType(satDefault);
    client.setHost(st.smtpSettings.ServerName);
    client.setUsername(st.smtpSettings.ServerUser);
    client.setPassword(st.smtpSettings.ServerPassword);
    client.setPort(static_cast<quint16>(st.smtpSettings.ServerPort));
    client.connectToServer();

    ui.setProgressPosition(Control::ProgressBar1, 70);
    ui.showWindow(Control::Sending);
    ui.repaint(Control::Sending);
    PumpedWait(ui.pump(), 500);

    client.send(message);
    // No QUIT: releasing the client closes the connection.
}

void SendSecureSmtp(WindowOps &ui, const ProgramState &st, const MailMessage &message)
{
    const SmtpSettings &s = st.smtpSettings;
    TSSLEmail email(s.ServerName, s.ServerPort, s.ServerUser, s.ServerPassword);
    email.SendEmailMitMsg(
        message,
        [&ui](int position) {
            ui.setProgressPosition(Control::ProgressBar1, position);
            ui.showWindow(Control::Sending);
            ui.repaint(Control::Sending);
        },
        ui.pump());
}
