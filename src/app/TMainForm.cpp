#include "app/TMainForm.h"

#include "app/Languages.h"
#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/system/PostelloError.h"
#include "platform/text/WholeNumber.h"
#include "recipients/AddressImport.h"
#include "recipients/ColumnChoices.h"
#include "recipients/HeadingSort.h"
#include "recipients/RecipientGrid.h"
#include "recipients/RecipientTypes.h"
#include "sending/compose/MailDraft.h"
#include "sending/compose/MailPreview.h"
#include "sending/run/BounceFetch.h"
#include "sending/run/BounceWindow.h"
#include "sending/run/RunRowStates.h"
#include "sending/run/SendLogLock.h"
#include "sending/run/PreviewWindow.h"
#include "sending/run/ScheduleWait.h"
#include "sending/run/ServerPresets.h"
#include "sending/run/SendRun.h"
#include "sending/run/TestMail.h"
#include "sending/run/SuppressionList.h"
#include "window/ErrorSentence.h"
#include "window/MainFormDesign.h"
#include "window/Texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

TMainForm::TMainForm(WindowOps &ui, ProgramState &st, ProgramPaths paths, MailTransports transports)
    : m_ui(ui), m_st(st), m_paths(std::move(paths)), m_transports(transports), m_windowReport(ui, st.interfaceLanguage)
{
}

template<typename Fn> void TMainForm::guarded(Fn &&handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        m_ui.errorBox(ErrorSentence(e, m_st.language()));
    }
}

void TMainForm::Erzeugung()
{
    guarded([&] {
        m_st.interfaceLanguage.LanguageIsEnglish = false;
        m_st.MemoIsCleared = false;
        m_st.mailing = mailingAsDesigned();
        ShowSettingsHints(m_ui, Language::German);
        ::LoadConfig(m_ui, m_st.config, m_paths);
        ::ShowConfig(m_ui, m_st.config);
        ShowSignInState(m_ui, m_st.config, m_st.language());

        // Surname black, address maroon, display name navy; all three left-justified.
        m_ui.setFontStyle(RecipientColumn::LastName, 0);
        m_ui.setFontStyle(RecipientColumn::Email, 1);
        m_ui.setFontStyle(RecipientColumn::DisplayName, 2);
        for (int col : {RecipientColumn::LastName, RecipientColumn::Email, RecipientColumn::DisplayName})
            m_ui.setJustStyle(col, 0);

        const Texts &german = textsFor(Language::German);
        for (int col = 0; col < RecipientColumn::Count; ++col)
            m_ui.setCell(col, 0, german.heading(col));
    });
}

void TMainForm::started()
{
    guarded([&] {
        if (!m_st.config.unreadablePassword.isEmpty())
            m_ui.messageBox(textsFor(m_st.language()).unreadablePassword);
    });
    guarded([&] { offerKeptMailing(); });
    // Closed while the offer stood: the kept mailing stays as it was, offered again next time.
    if (m_closed)
        return;
    m_keeping = true;
    keepMailing();
}

namespace {

// A mailing with anything of the person's in it: one the next start may offer back.
bool worthKeeping(const Mailing &m)
{
    const bool ownText = !m.text.isEmpty() && m.text != memoSampleText();
    return !m.addressFile.isEmpty() || !m.subject.isEmpty() || ownText || !m.attachments.isEmpty();
}

} // namespace

MailingState TMainForm::mailingState() const
{
    if (m_closed) {
        if (m_runBrokenOff)
            return MailingState::Sending;
        // Edits since the mailing was last saved, opened or sent are kept for the next start.
        const bool edited = worthKeeping(m_st.mailing) && formatMailing(m_st.mailing) != m_settledBytes;
        return edited ? MailingState::Kept : MailingState::Closed;
    }
    return m_runUnderway ? MailingState::Sending : MailingState::Editing;
}

void TMainForm::mailingChanged(const Mailing &before)
{
    // A mailing sent to its whole range whose subject, text or attachments the person then
    // changes is the next mailing (a reminder, a new invitation): its rows did not get it yet.
    // Changes to a mailing whose run did not finish keep it the same mailing.
    if (m_sentWhole && !m_st.mailing.sameMailAs(before)) {
        m_st.mailing.id = Mailing::made().id;
        m_sentWhole = false;
    }
}

void TMainForm::settleMailing()
{
    m_settledBytes = formatMailing(m_st.mailing);
}

void TMainForm::keepMailing()
{
    if (!m_keeping || m_paths.keptMailing.isEmpty())
        return;
    const MailingState state = mailingState();
    const Mailing &mailing = m_st.mailing;
    const QByteArray bytes = formatMailing(mailing, state);
    if (bytes == m_keptBytes)
        return;
    try {
        // The user's configuration folder, made owner-only as for the password's key when a
        // copy beside its settings file never needed it before.
        const QFileInfo folder(QFileInfo(m_paths.keptMailing).absolutePath());
        if (!folder.isDir()) {
            QDir().mkpath(folder.absolutePath());
            QDir().mkdir(folder.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        writeMailingFile(m_paths.keptMailing, mailing, m_st.language(), state);
        m_keptBytes = bytes;
    } catch (const std::exception &e) {
        // Only a convenience: said once, and the window goes on.
        if (!m_keepFailed)
            m_ui.errorBox(ErrorSentence(e, m_st.language()));
        m_keepFailed = true;
    }
}

void TMainForm::offerKeptMailing()
{
    if (m_paths.keptMailing.isEmpty() || !QFileInfo::exists(m_paths.keptMailing))
        return;
    MailingFile kept;
    try {
        kept = readMailingFile(m_paths.keptMailing, m_st.language());
    } catch (const PostelloError &) {
        return; // a kept file that cannot be read is no mailing worth a question
    }
    const Mailing &m = kept.mailing;
    if (!kept.state || *kept.state == MailingState::Closed || !worthKeeping(m))
        return;
    const Texts &texts = textsFor(m_st.language());
    const QString list = m.addressFile.isEmpty() ? texts.noListName.str() : QDir::toNativeSeparators(m.addressFile);
    const QString when = QFileInfo(m_paths.keptMailing).lastModified().toString(texts.timeFormat.str());
    const Text &question = *kept.state == MailingState::Sending ? texts.keptRunUnfinished
                           : *kept.state == MailingState::Kept  ? texts.keptAtClose
                                                                : texts.keptNotClosed;
    QString asked = question.arg(list, m.subject, when);
    // A run that goes on by itself was waiting or sending: when its next mail may go.
    if (*kept.state == MailingState::Sending && m.schedule.goOn) {
        try {
            const QDateTime next = NextRunTime(m.schedule, SettingsLimits(m_paths.configFile, m_st.config.smtpSettings),
                                               m_paths.sendLogFile(), QDateTime::currentDateTime());
            asked += texts.schedule.keptGoesOn.arg(next.toString(texts.timeFormat.str()));
        } catch (const PostelloError &) {
            // The send log cannot be read: the question goes without the time.
        }
    }
    if (m_ui.askYesNoCancel(asked, texts.keptRestore, texts.keptDiscard,
                            texts.resumeCancel)
        == Answer::Yes) {
        m_sentWhole = false;
        ShowMailing(m_ui, m_st, m, m_paths.firstNamesFile(), m_columnCheck);
    }
}

void TMainForm::openMailing()
{
    guarded([&] {
        // Opening a mailing imports its list.
        if (waitsForRun(textsFor(m_st.language()).importWaits))
            return;
        const std::optional<QString> path = m_ui.runOpenDialog(Dialog::MailingOpen);
        if (!path)
            return;
        m_sentWhole = false;
        Mailing opened = readMailingFile(*path, m_st.language()).mailing;
        confineToFolderOf(opened, *path);
        ShowMailing(m_ui, m_st, opened, m_paths.firstNamesFile(),
                    m_columnCheck);
        settleMailing();
    });
}

void TMainForm::saveMailing()
{
    guarded([&] {
        const std::optional<QString> path = m_ui.runSaveDialog(Dialog::MailingSave);
        if (!path)
            return;
        writeMailingFile(*path, m_st.mailing, m_st.language());
        settleMailing();
        m_ui.messageBox(textsFor(m_st.language()).mailingSaved.arg(QDir::toNativeSeparators(*path)));
    });
}

void TMainForm::Importieren()
{
    guarded([&] {
        if (waitsForRun(textsFor(m_st.language()).importWaits))
            return;
        // The import names the file it reads; none named means the dialog was cancelled.
        const ImportedFile before = m_st.recipients.AddressFile;
        m_st.recipients.AddressFile = {};
        // The columns as the person confirmed them go with the mailing.
        QStringList columns;
        const ColumnCheck confirm = [&](ColumnMap &map, const std::vector<QStringList> &rows, const QString &path) {
            const bool confirmed = !m_columnCheck || m_columnCheck(map, rows, path);
            if (confirmed)
                columns = ColumnChoicesOf(map);
            return confirmed;
        };
        try {
            ::Importieren(m_ui, m_st.recipients, m_st.language(), m_paths.firstNamesFile(), confirm);
        } catch (...) {
            if (m_st.recipients.AddressFile.path.isEmpty())
                m_st.recipients.AddressFile = before;
            throw;
        }
        if (m_st.recipients.AddressFile.path.isEmpty()) {
            m_st.recipients.AddressFile = before;
            return;
        }
        // The list is the mailing's, and its range the whole list, as the window shows it.
        m_st.mailing.addressFile = m_st.recipients.AddressFile.path;
        m_st.mailing.sheet.clear();
        m_st.mailing.columns = columns;
        if (m_st.recipients.RecipientCount > 0) {
            m_st.mailing.first = QStringLiteral("1");
            m_st.mailing.last = QString::number(m_st.recipients.RecipientCount);
        }
        // The rows whose address is on the suppression list are named in the error list.
        ListSuppressedRows(m_ui, m_st.recipients.list, m_st.recipients.RecipientCount, suppressionFile(),
                           m_st.language());
        // ... and those whose address came back undeliverable before show it in the grid.
        (void)ShowLoggedBounces(m_ui, m_st.recipients.list, m_paths.sendLogFile(), m_st.language());
    });
}
void TMainForm::SendAll()
{
    // Held until the run has ended; a run of postello-send on the same log refuses meanwhile.
    SendLogLock lock(m_paths.sendLogFile());
    if (!lock.tryLock()) {
        m_ui.messageBox(lock.refusal(m_st.language()));
        return;
    }
    // Kept as a run under way before the run touches anything.
    m_runUnderway = true;
    keepMailing();
    guarded([&] {
        // Each row's state goes into the list and the grid as the run goes; the window's
        // report hears everything after it.
        RunRowStates rowStates(m_st.recipients.list, m_ui, m_st.language(), m_observer);
        SendRunContext run{m_st.language(), m_st.run, m_st.recipients, m_transports, &rowStates, m_paths.sendLogFile()};
        run.suppressionFile = suppressionFile();
        run.limits = SettingsLimits(m_paths.configFile, m_st.config.smtpSettings);
        if (SentCopyWanted(m_st.config.smtpSettings))
            run.sentCopies = SentCopyTargetOf(m_st.config.smtpSettings, &m_st.config.oauth);
        // The mailing as it stands when Send is clicked; the pause may change during the run.
        run.choices = runChoices();
        run.choices.pauseText = [this] { return m_st.mailing.pause; };
        const QDateTime runStart = QDateTime::currentDateTime();
        const SendResult result = ::SendAll(m_ui, run);
        // The run has ended: a window closed or a program killed while the bounces are
        // awaited leaves no unfinished run behind.
        m_runUnderway = false;
        keepMailing();
        // Sent to the whole range: closing the window then loses nothing the person would miss.
        if (result.end == SendResult::End::Finished && !m_closed) {
            settleMailing();
            m_sentWhole = true;
        }
        // The reports of this run's mails, after the wait the settings name (none by default);
        // a run the person stopped has them fetched by the button when wanted.
        const int wait = m_st.config.smtpSettings.BounceWaitMinutes;
        if (wait > 0 && result.sent > 0 && result.end != SendResult::End::Stopped && !m_closed
            && WaitBeforeFetchingBounces(m_ui, m_st.run, m_st.language(), wait) && !m_closed)
            fetchBouncesSince(runStart, m_st.mailing.id,
                              result.sentCopies ? std::optional<int>(result.copiesKept) : std::nullopt);
    });
    // The run has ended: the kept mailing is edited again, or, with the window closed in the
    // middle of the run, stays a run that did not finish.
    m_runUnderway = false;
    keepMailing();
}

RunChoices TMainForm::runChoices() const
{
    return RunChoices{m_st.mailing, SenderOfSettings(m_ui), mailerOf(m_ui.chosenItem(Control::SSLTYP)), {}};
}
QString TMainForm::suppressionFile() const
{
    return DefaultSuppressionFile(m_paths.sendLogFolder);
}
void TMainForm::suppressRow(int row)
{
    guarded([&] {
        if (row < 1 || row > m_st.recipients.list.size())
            return;
        const QString address = m_st.recipients.list[row].email;
        SuppressionList::add(suppressionFile(), address);
        m_ui.messageBox(textsFor(m_st.language()).rules.suppressAdded.arg(address,
                                                                          QDir::toNativeSeparators(suppressionFile())));
    });
}
void TMainForm::fetchBounces()
{
    guarded([&] {
        if (waitsForRun(textsFor(m_st.language()).bounces.fetchWaits))
            return;
        fetchBouncesSince(QDateTime(QDate::currentDate().addDays(-30), QTime(0, 0)), QString());
    });
}

void TMainForm::fetchBouncesSince(const QDateTime &rowsSince, const QString &mailingId, std::optional<int> copiesKept)
{
    const BounceMailbox mailbox = BounceMailboxOf(m_st.config.smtpSettings);
    if (mailbox.refusal != BounceRefusal::None) {
        m_ui.messageBox(BounceRefusalText(mailbox.refusal, m_st.language()));
        return;
    }
    BounceWindowJob job;
    job.fetch.account = mailbox.account;
    job.fetch.since = rowsSince.date();
    job.fetch.rowsSince = rowsSince;
    job.fetch.mailingId = mailingId;
    job.fetch.senderAddress = m_st.config.smtpSettings.Absender;
    job.fetch.sendLog = m_paths.sendLogFile();
    job.fetch.language = m_st.language();
    job.fetch.oauth = &m_st.config.oauth;
    job.suppressionFile = suppressionFile();
    job.copiesKept = copiesKept;
    (void)FetchBouncesInWindow(m_ui, m_st.run, m_st.recipients.list, m_st.language(), job);
}

void TMainForm::Anhalten() { guarded([&] { ::Anhalten(m_ui, m_st.run); }); }
void TMainForm::AnhangSelektieren()
{
    // One way to the attachments: where the window has the dialog, the button opens it.
    if (m_mailingDialog) {
        editAttachments();
        return;
    }
    guarded([&] { ::AnhangSelektieren(m_ui, m_st); });
}
void TMainForm::AnredeClick() { guarded([&] { ::AnredeClick(m_ui, m_st); }); }
void TMainForm::MemoEinKlick() { guarded([&] { ::MemoEinKlick(m_ui, m_st); }); }
void TMainForm::MemoDoppelKlick() { guarded([&] { ::MemoDoppelKlick(m_ui, m_st); }); }
void TMainForm::GoBritish()
{
    guarded([&] {
        ::GoBritish(m_ui, m_st);
        ShowSignInState(m_ui, m_st.config, m_st.language());
        ShowSecurity(m_ui, m_st.language());
        ShowAttachments(m_ui, m_st);
        showRowStates(m_ui, m_st.recipients.list, m_st.language());
    });
    // An open preview follows the language, salutation included.
    if (m_ui.isVisible(Control::Vorschau))
        showPreview(m_previewRow);
}
void TMainForm::GoGerman()
{
    guarded([&] {
        ::GoGerman(m_ui, m_st);
        ShowSignInState(m_ui, m_st.config, m_st.language());
        ShowSecurity(m_ui, m_st.language());
        ShowAttachments(m_ui, m_st);
        showRowStates(m_ui, m_st.recipients.list, m_st.language());
    });
    if (m_ui.isVisible(Control::Vorschau))
        showPreview(m_previewRow);
}
void TMainForm::ConfigureIt() { guarded([&] { ::ConfigureIt(m_ui, m_st.config); }); }
void TMainForm::SaveConfig()
{
    guarded([&] {
        ::SaveConfig(m_ui, m_st.config, m_paths);
        ShowSignInState(m_ui, m_st.config, m_st.language());
        // A known relay, or a server that delivers only inside the organisation, is told of
        // where the person set it.
        QString saved = textsFor(m_st.language()).configSaved.arg(QDir::toNativeSeparators(m_paths.configFile));
        if (const QString note = ServerPresetNote(m_st.config.smtpSettings.ServerName, m_st.language());
            !note.isEmpty())
            saved += QStringLiteral("\n\n") + note;
        m_ui.messageBox(saved);
        if (m_st.config.smtpSettings.usesOAuth() && !m_st.config.oauth.isSignedIn())
            signInNow();
    });
}

void TMainForm::signInNow()
{
    if (!m_signIn)
        throw PostelloError(ErrorKind::OAuthSettings, &ErrorTexts::noBrowserSignIn);
    const OAuthConfig &provider = m_st.config.oauth.config();
    const bool registered = !provider.clientId.isEmpty() && !provider.authorizationUrl.isEmpty()
                            && !provider.tokenUrl.isEmpty();
    // Where the window has the sign-in dialog, it asks for the app registration.
    if (!registered && m_signInDialog) {
        openSignInDialog();
        return;
    }
    if (!registered)
        throw PostelloError(ErrorKind::OAuthSettings, textsFor(m_st.language()).oauthRegistrationMissing.arg(m_paths.configFile));
    const OAuthTokens tokens = m_signIn(provider);
    if (tokens.refreshToken.isEmpty())
        throw PostelloError(ErrorKind::OAuthProvider, &ErrorTexts::noRefreshToken);
    m_st.config.smtpSettings.OAuthRefreshToken = tokens.refreshToken;
    m_st.config.smtpSettings.OAuthGrantedScopes = grantedScopes(tokens, provider);
    StoreSignIn(m_st.config, m_paths);
    m_st.config.oauth.adopt(tokens);
    ShowSignInState(m_ui, m_st.config, m_st.language());
}

void TMainForm::signInStateClicked()
{
    guarded([&] {
        if (m_signInDialog)
            openSignInDialog();
    });
}

void TMainForm::mailboxClicked()
{
    guarded([&] {
        if (!m_mailboxDialog)
            return;
        SmtpSettings shown = m_st.config.smtpSettings;
        shown.ServerName = m_ui.text(Control::SMTPServer);
        shown.ServerUser = m_ui.text(Control::edtAccount);
        m_mailboxDialog(shown);
    });
}

void TMainForm::openSignInDialog()
{
    m_ui.setText(Control::edtAccount, m_signInDialog(m_ui.text(Control::edtAccount)));
    ShowSignInState(m_ui, m_st.config, m_st.language());
}

void TMainForm::authTypeChosen() { guarded([&] { ShowSignInState(m_ui, m_st.config, m_st.language()); }); }
void TMainForm::portEdited() { guarded([&] { ShowSecurity(m_ui, m_st.language()); }); }
void TMainForm::serverEdited()
{
    guarded([&] {
        const ServerPreset *preset = FindServerPreset(m_ui.text(Control::SMTPServer));
        if (!preset || preset->port <= 0)
            return;
        const std::optional<int> port = ParseWholeNumber(m_ui.text(Control::SMTPPort));
        if (port && preset->documentsPort(*port))
            return;
        m_ui.setText(Control::SMTPPort, QString::number(preset->port));
        ShowSecurity(m_ui, m_st.language());
    });
}
void TMainForm::SetzeSSL() { guarded([&] { ::SetzeSSL(m_ui, m_st.config); }); }
void TMainForm::mainFormClosed()
{
    m_runBrokenOff = m_runUnderway;
    m_closed = true;
    guarded([&] {
        if (m_st.run.SendRunActive)
            ::Anhalten(m_ui, m_st.run);
    });
    keepMailing();
}

void TMainForm::MausLos(MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    guarded([&] {
        HeadingSort sort(m_ui, m_st.recipients);
        if (sort.wouldSort(button, x, y) && waitsForRun(textsFor(m_st.language()).sortWaits))
            return;
        const SortState before = m_st.recipients.sort;
        sort.MausLos(button, shift, x, y);
        // The rows' states after a run move with their recipients.
        const SortState &after = m_st.recipients.sort;
        if (after.LastSortCol != before.LastSortCol || after.SortDescending != before.SortDescending)
            showRowStates(m_ui, m_st.recipients.list, m_st.language());
    });
}

bool TMainForm::waitsForRun(const QString &why)
{
    if (!m_st.run.SendRunActive)
        return false;
    m_ui.messageBox(why);
    return true;
}

void TMainForm::contextMenu(int x, int y)
{
    guarded([&] {
        const int row = recipientRowAt(m_ui, m_st.recipients.list, y);
        if (row == 0)
            return;
        const Texts &texts = textsFor(m_st.language());
        QStringList items{texts.previewMenuItem.str(), texts.compose.testMailMenuItem.str()};
        // The row's address onto the suppression list, where there is a data folder to keep
        // the list in (during a run the item says why it waits).
        const bool canSuppress = !suppressionFile().isEmpty();
        if (canSuppress)
            items.append(texts.rules.suppressMenuItem.str());
        const std::optional<int> chosen = m_ui.runContextMenu(Control::Adressen, items, x, y);
        if (chosen == 0)
            showPreview(row);
        else if (chosen == 1)
            sendTestMail(row);
        else if (chosen == 2 && canSuppress && !waitsForRun(texts.suppressWaits))
            suppressRow(row);
    });
}

void TMainForm::sendTestMail(int row)
{
    guarded([&] {
        if (m_st.run.SendRunActive)
            return;
        const RunChoices chosen = runChoices();
        (void)SendTestMail(m_ui, m_st.language(), m_st.run, m_st.recipients, draftOf(chosen.mailing, chosen.sender),
                           chosen.mailer, m_transports, row);
    });
}

void TMainForm::showPreview(int row)
{
    guarded([&] {
        if (row < 1 || row > m_st.recipients.RecipientCount)
            return;
        const RunChoices chosen = runChoices();
        if (ShowPreview(m_ui, m_st.language(), m_st.recipients, row, m_st.recipients.RecipientCount,
                        draftOf(chosen.mailing, chosen.sender), chosen.mailer))
            m_previewRow = row;
    });
}

void TMainForm::editAttachments()
{
    guarded([&] {
        if (!m_mailingDialog || m_st.run.SendRunActive)
            return;
        if (const std::optional<Mailing> chosen = m_mailingDialog(m_st.mailing))
            applyMailingChoice(m_ui, m_st, *chosen);
    });
}

void TMainForm::formatText()
{
    guarded([&] {
        if (!m_editorDialog || m_st.run.SendRunActive)
            return;
        // The memo's own words when the mailing has no formatted text.
        const QString plain = m_st.MemoIsCleared ? m_st.mailing.text.join(QStringLiteral("\r\n")) : QString();
        if (const std::optional<FormattedSource> edited = m_editorDialog(m_st.mailing.formatted, plain))
            ShowFormattedText(m_ui, m_st, *edited);
    });
}

void TMainForm::previewBack() { showPreview(m_previewRow - 1); }
void TMainForm::previewNext() { showPreview(m_previewRow + 1); }

int TMainForm::GibSpalte(int x, int y) const
{
    return HeadingSort(m_ui, m_st.recipients).GibSpalte(x, y);
}

int TMainForm::GibZeile(int x, int y) const
{
    return HeadingSort(m_ui, m_st.recipients).GibZeile(x, y);
}

void TMainForm::controlEvent(Control control, UserEvent event)
{
    // What the handler or the edit changes of the mailing (a loaded text, the attachments
    // dialog, a typed subject) is seen against this.
    const Mailing before = m_st.mailing;
    using C = Control;
    using E = UserEvent;
    switch (control) {
    case C::ImportBut: if (event == E::Click) Importieren(); break;
    case C::SendBut: if (event == E::Click) SendAll(); break;
    case C::StopBut: if (event == E::Click) Anhalten(); break;
    case C::SelectBut: if (event == E::Click) AnhangSelektieren(); break;
    case C::AnredeWahl: if (event == E::ItemChosen) AnredeClick(); break;
    case C::Memo1:
        if (event == E::Click)
            MemoEinKlick();
        else if (event == E::DoubleClick)
            MemoDoppelKlick();
        break;
    case C::ImageBrit: if (event == E::Click) GoBritish(); break;
    case C::ImageDeut: if (event == E::Click) GoGerman(); break;
    case C::ConfigBut: if (event == E::Click) ConfigureIt(); break;
    case C::SConfigBut: if (event == E::Click) SaveConfig(); break;
    case C::SSLTYP: if (event == E::ItemChosen) SetzeSSL(); break;
    case C::cboAuthType: if (event == E::ItemChosen) authTypeChosen(); break;
    case C::SMTPPort: if (event == E::Edited) portEdited(); break;
    case C::SMTPServer: if (event == E::Edited) serverEdited(); break;
    case C::SignInState: if (event == E::Click) signInStateClicked(); break;
    case C::MailboxBut: if (event == E::Click) mailboxClicked(); break;
    case C::MainForm: if (event == E::Close) mainFormClosed(); break;
    case C::VorschauZurueck: if (event == E::Click) previewBack(); break;
    case C::VorschauWeiter: if (event == E::Click) previewNext(); break;
    case C::MailingOpenBut: if (event == E::Click) openMailing(); break;
    case C::MailingSaveBut: if (event == E::Click) saveMailing(); break;
    case C::AnhaengeBut: if (event == E::Click) editAttachments(); break;
    case C::FormatBut: if (event == E::Click) formatText(); break;
    case C::BounceBut: if (event == E::Click) fetchBounces(); break;
    default: break;
    }
    // What the person changed of the mailing goes into it, and the kept mailing follows
    // (SendAll and Schliessen keep the state of the run themselves).
    if (event == E::Edited || event == E::Click || event == E::ItemChosen)
        FollowMailingEdit(m_ui, m_st, control);
    if (m_st.mailing != before)
        mailingChanged(before);
    if (control != C::SendBut && control != C::MainForm)
        keepMailing();
}

void TMainForm::gridMouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    MausLos(button, modifiers, x, y);
    if (button == MouseButton::Right)
        contextMenu(x, y);
}
