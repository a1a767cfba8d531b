#include "sending/SendRun.h"

#include "app/ProgramState.h"
#include "app/WindowOps.h"
#include "platform/system/Error.h"
#include "platform/system/EventPump.h"
#include "recipients/RecipientTypes.h"
#include "sending/MapiDispatch.h"
#include "sending/NumberText.h"
#include "sending/SendChecks.h"
#include "sending/SmtpDispatch.h"

#include <array>

namespace {

// The controls a run locks, so that a click during a pumped wait cannot start a second run
// inside the first, re-import the list under it, or change the settings it sends with.
constexpr std::array LockedDuringRun = {
    Control::SendBut, Control::ImportBut, Control::ConfigBut, Control::SConfigBut, Control::SSLTYP,
    Control::SMTPServer, Control::SMTPPort, Control::edtAccount, Control::edtPassword,
    Control::cboAuthType, Control::ReplyName, Control::SenderAdr, Control::SenderName,
};

class RunLock
{
public:
    RunLock(WindowOps &ui, ProgramState &st) : m_ui(ui), m_st(st)
    {
        for (size_t i = 0; i < LockedDuringRun.size(); ++i) {
            m_wasEnabled[i] = ui.isEnabled(LockedDuringRun[i]);
            ui.setEnabled(LockedDuringRun[i], false);
        }
        st.SendRunActive = true;
    }
    ~RunLock()
    {
        for (size_t i = 0; i < LockedDuringRun.size(); ++i)
            m_ui.setEnabled(LockedDuringRun[i], m_wasEnabled[i]);
        m_st.SendRunActive = false;
    }
    RunLock(const RunLock &) = delete;
    RunLock &operator=(const RunLock &) = delete;

private:
    WindowOps &m_ui;
    ProgramState &m_st;
    std::array<bool, LockedDuringRun.size()> m_wasEnabled{};
};

void showSending(WindowOps &ui)
{
    ui.showWindow(Control::Sending);
    ui.repaint(Control::Sending);
}

} // namespace

void SendAll(WindowOps &ui, ProgramState &st)
{
    st.StopRequested = false;
    RunLock lock(ui, st);
    try {
        SendRange(ui, st);
    } catch (...) {
        // The run ended early with an error the error box will show; Stop has nothing left
        // to stop.
        ui.setEnabled(Control::StopBut, false);
        throw;
    }
}

void Anhalten(WindowOps &ui, ProgramState &st)
{
    st.StopRequested = true;
    ui.setEnabled(Control::StopBut, false);
}

void SendRange(WindowOps &ui, ProgramState &st)
{
    ui.memoClear(Control::FehlForm_Memo1);

    if (ui.text(Control::edtSubject).isEmpty()) {
        ui.messageBox(st.LanguageIsEnglish ? QStringLiteral("No subject !") : QStringLiteral("Kein Betreff !"));
        return;
    }
    if (!CheckSenderAddress(ui, st))
        return;

    ui.setEnabled(Control::StopBut, true);

    const QString fromText = ui.text(Control::VonEd);
    const QString toText = ui.text(Control::BisED);
    const qint32 first = fromText.isEmpty() ? 1 : LenientToInt(fromText);
    const qint32 last = toText.isEmpty() ? ui.rowCount() - 1 : LenientToInt(toText);

    const qint64 gaugeMax = qint64(last) - first + 1;
    if (gaugeMax < 0)
        throw PostelloError(ErrorType::Range,
                            st.LanguageIsEnglish
                                ? QStringLiteral("The last receiver (%1) lies before the first (%2): nothing was sent.")
                                      .arg(last)
                                      .arg(first)
                                : QStringLiteral("Der letzte Empfänger (%1) liegt vor dem ersten (%2): nichts wurde versandt.")
                                      .arg(last)
                                      .arg(first));
    ui.setProgressRange(Control::Gauge, 0, static_cast<int>(gaugeMax));
    ui.setProgressStep(Control::Gauge, 1);
    ui.setProgressPosition(Control::Gauge, 0);
    ui.repaint(Control::Gauge);

    bool failed = false;
    for (qint64 row64 = first; row64 <= last; ++row64) {
        const int row = static_cast<int>(row64);

        ui.setSelectedRow(row);
        ui.repaint(Control::Adressen);
        if (row % 5 == 0)
            ui.setTopRow(row);

        ui.setText(Control::edtTo, ui.cell(RecipientColumn::Email, row));

        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Connecting));
        ui.setProgressPosition(Control::ProgressBar1, 0);
        showSending(ui);

        ui.repaint(Control::MainForm);
        try {
            CheckRecipientRow(ui, row);
            if (ui.chosenItem(Control::SSLTYP) == 1)
                SendViaSmtp(ui, st, row);
            else
                SendViaMapi(ui, st, row);
        } catch (...) {
            ui.repaint(Control::MainForm);
            ui.memoAppendLine(Control::FehlForm_Memo1,
                              ui.cell(RecipientColumn::FirstName, row) + QLatin1Char(' ')
                                  + ui.cell(RecipientColumn::LastName, row) + QLatin1Char(' ')
                                  + ui.cell(RecipientColumn::Email, row));
            ui.showWindow(Control::FehlForm);
            failed = true;
            break;
        }
        ui.repaint(Control::MainForm);

        ui.setProgressPosition(Control::Gauge, ui.progressPosition(Control::Gauge) + 1);
        ui.repaint(Control::Gauge);
        ui.repaint(Control::MainForm);

        PumpedWait(ui.pump(), 1000);
        ui.pump().sleep(1000);

        if (row64 != last) {
            const QString pauseText = ui.text(Control::Pause);
            const std::optional<qint32> p = StrictToInt(pauseText);
            if (!p)
                throw PostelloError(ErrorType::Convert,
                                    st.LanguageIsEnglish
                                        ? QStringLiteral("'%1' is not a valid whole number of seconds for the pause; "
                                                         "the run stopped after row %2.")
                                              .arg(pauseText)
                                              .arg(row)
                                        : QStringLiteral("'%1' ist keine gültige Pause in ganzen Sekunden; "
                                                         "der Versand endete nach Zeile %2.")
                                              .arg(pauseText)
                                              .arg(row));
            // The pause ends at once when the user pressed Stop.
            if (*p > 3)
                PumpedWait(ui.pump(), static_cast<quint32>(qMin<qint64>(qint64(*p - 3) * 1000, 0x7FFFFFFF)),
                           [&st] { return st.StopRequested; });
            if (st.StopRequested) {
                ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Stopped));
                ui.setEnabled(Control::StopBut, false);
                return;
            }
        }
    }

    if (failed) {
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Failed));
    } else {
        ui.setText(Control::Sendlab, QString::fromUtf8(SendRunText::Finished));
        ui.setProgressPosition(Control::ProgressBar1, 100);
    }
    ui.setEnabled(Control::StopBut, false);
    showSending(ui);
}
