#include "app/gui/PostelloProgram.h"

#include "app/gui/ColumnDialog.h"
#include "app/gui/SignInDialog.h"
#include "app/gui/FormatEditor.h"
#include "app/gui/MailingDialog.h"
#include "app/gui/MailboxDialog.h"
#include "config/Configuration.h"
#include "platform/oauth/BrowserSignIn.h"
#include "window/Texts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The browser sign-in of the window: the system browser opens the provider's page while a
// small box waits with a Cancel button; five minutes at most.
OAuthTokens signInWithSystemBrowser(QWidget *parent, Language language, const OAuthConfig &config)
{
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, QStringLiteral("Postello"),
                                                textsFor(language).browserSignInWait,
                                                QMessageBox::Cancel, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    bool cancelled = false;
    QObject::connect(box, &QMessageBox::rejected, [&cancelled] { cancelled = true; });
    QObject::connect(box, &QMessageBox::finished, [&cancelled] { cancelled = true; });
    box->show();
    BrowserSignInOptions options;
    options.openBrowser = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    options.cancelled = [&cancelled, box] { return cancelled || !box; };
    options.pageText = textsFor(language).browserSignInDone;
    struct CloseBox
    {
        QPointer<QMessageBox> &box;
        ~CloseBox()
        {
            if (box) {
                QObject::disconnect(box, nullptr, nullptr, nullptr);
                box->close();
            }
        }
    } closeBox{box};
    return signInWithBrowser(config, options);
}

} // namespace

PostelloProgram::PostelloProgram(QApplication &app, const QString &styleName, ProgramPaths paths)
    : m_transports(m_state, paths)
{
    // Closing the main window ends the program, whatever else is open; the window decides
    // when (after a running handler has returned).
    app.setQuitOnLastWindowClosed(false);
    // An installed copy keeps its settings in the user's configuration folder; the first
    // save needs it there. When it cannot be made, that save reports the file it could not write.
    makeConfigFolder(paths);
    VisualStyle::apply(app, styleName);
    m_window = std::make_unique<QtWindow>();
    m_form = std::make_unique<TMainForm>(*m_window, m_state, std::move(paths), m_transports.transports());
    m_window->setEventSink(m_form.get());
    m_window->setInterfaceLanguage([this] { return m_state.language(); });
    m_form->setSignIn([this](const OAuthConfig &config) {
        return signInWithSystemBrowser(m_window->dialogParent(), m_state.language(), config);
    });
    m_form->setColumnCheck([this](ColumnMap &map, const std::vector<QStringList> &firstRows, const QString &file) {
        return ColumnDialog::confirm(map, firstRows, file, m_state.language(), m_window->dialogParent());
    });
    m_form->setSignInDialog([this](const QString &account) {
        SignInDialog dialog(m_state.config, m_form->paths(), m_state.language(), account,
                            [](const QUrl &url) { QDesktopServices::openUrl(url); },
                            m_window->dialogParent());
        dialog.exec();
        return dialog.account();
    });
    m_form->setMailboxDialog([this](const SmtpSettings &shown) {
        MailboxDialog dialog(m_state.config, m_form->paths(), m_state.language(), shown, m_window->dialogParent());
        dialog.exec();
    });
    m_form->setMailingDialogs(
        [this](const Mailing &current) {
            return RunMailingDialog(m_window->dialogParent(), m_state.language(), current,
                                    [this] { return m_window->runOpenDialog(Dialog::OpenDialog2); });
        },
        [this](const std::optional<FormattedSource> &current, const QString &plain) {
            return RunFormatEditor(m_window->dialogParent(), m_state.language(), current, plain,
                                   m_state.recipients.list.fieldNames());
        });
    m_form->Erzeugung();
    // Each file dialog opens where its last file was chosen, also after a restart.
    for (Dialog d : {Dialog::OpenDialog1, Dialog::OpenDialog2, Dialog::OpenDialog3, Dialog::MailingOpen, Dialog::MailingSave})
        m_window->setDialogFolder(d, LoadDialogFolder(m_form->paths(), d));
    m_window->onDialogFolderChosen([this](Dialog d, const QString &folder) {
        // A folder that cannot be kept costs only the convenience; the choice itself stands.
        try {
            StoreDialogFolder(m_form->paths(), d, folder);
        } catch (...) {
        }
    });
}

PostelloProgram::~PostelloProgram()
{
    m_window->setEventSink(nullptr);
}

void PostelloProgram::show()
{
    m_window->showMainWindow();
    // Told over the shown window, from the event loop.
    QTimer::singleShot(0, m_window.get(), [this] { m_window->runAsHandler([this] { m_form->started(); }); });
}
