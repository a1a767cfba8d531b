#include "app/gui/SignInDialog.h"

#include "config/ConfigState.h"
#include "platform/oauth/BrowserSignIn.h"
#include "window/ErrorSentence.h"
#include "window/Texts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumWidth(360);
    return edit;
}

} // namespace

SignInDialog::SignInDialog(ConfigState &st, ProgramPaths paths, Language language, const QString &account,
                           std::function<void(const QUrl &)> openBrowser, QWidget *parent)
    : QDialog(parent), m_st(st), m_paths(std::move(paths)), m_language(language), m_openBrowser(std::move(openBrowser))
{
    const Texts &texts = textsFor(language);
    setObjectName(QStringLiteral("SignInDialog"));
    setWindowTitle(texts.signInDialogTitle);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(makeForm(texts));
    layout->addWidget(m_message);
    layout->addLayout(makeButtons(texts));
    showChoice(signInChoiceOf(st.smtpSettings), account);
    connect(m_provider, &QComboBox::currentIndexChanged, this, [this] { showProvider(); });
    showProvider();
    showState();
}

QFormLayout *SignInDialog::makeForm(const Texts &texts)
{
    m_provider = new QComboBox(this);
    m_provider->setObjectName(QStringLiteral("provider"));
    for (const Text &name : texts.signInProviderNames)
        m_provider->addItem(name);
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("help"));
    m_help->setWordWrap(true);
    m_clientId = lineEdit(this, "clientId");
    m_clientSecret = lineEdit(this, "clientSecret");
    // Shown as the password is: masked, and not to be copied out of the edit.
    m_clientSecret->setEchoMode(QLineEdit::Password);
    m_clientSecret->setPlaceholderText(texts.signInClientSecretHint);
    m_authorizationUrl = lineEdit(this, "authorizationUrl");
    m_tokenUrl = lineEdit(this, "tokenUrl");
    m_deviceUrl = lineEdit(this, "deviceUrl");
    m_scopes = lineEdit(this, "scopes");
    m_account = lineEdit(this, "account");
    m_state = new QLabel(this);
    m_state->setObjectName(QStringLiteral("state"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("message"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText); // a provider's text is shown as it came, never as markup
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *form = new QFormLayout;
    form->addRow(texts.signInProviderCaption, m_provider);
    form->addRow(QString(), m_help);
    form->addRow(texts.signInClientIdCaption, m_clientId);
    form->addRow(texts.signInClientSecretCaption, m_clientSecret);
    form->addRow(texts.signInAuthorizationUrlCaption, m_authorizationUrl);
    form->addRow(texts.signInTokenUrlCaption, m_tokenUrl);
    form->addRow(texts.signInDeviceUrlCaption, m_deviceUrl);
    form->addRow(texts.signInScopesCaption, m_scopes);
    form->addRow(texts.signInAccountCaption, m_account);
    form->addRow(texts.signInCaption, m_state);
    return form;
}

QHBoxLayout *SignInDialog::makeButtons(const Texts &texts)
{
    m_signIn = new QPushButton(texts.signInButton, this);
    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_signIn->setDefault(true);
    m_signOut = new QPushButton(texts.signOutButton, this);
    m_signOut->setObjectName(QStringLiteral("signOut"));
    m_close = new QPushButton(texts.signInCloseButton, this);
    m_close->setObjectName(QStringLiteral("close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_signIn);
    buttons->addWidget(m_signOut);
    buttons->addStretch();
    buttons->addWidget(m_close);
    // The sign-in button cancels a sign-in under way.
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        if (m_busy)
            m_cancelled = true;
        else
            signIn();
    });
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    return buttons;
}

void SignInDialog::showChoice(const SignInChoice &stored, const QString &account)
{
    m_provider->setCurrentIndex(static_cast<int>(stored.provider));
    m_clientId->setText(stored.clientId);
    m_clientSecret->setText(stored.clientSecret);
    m_authorizationUrl->setText(stored.authorizationUrl);
    m_tokenUrl->setText(stored.tokenUrl);
    m_deviceUrl->setText(stored.deviceUrl);
    m_scopes->setText(stored.scopes);
    m_account->setText(account);
}

QString SignInDialog::account() const
{
    return m_account->text().trimmed();
}

SignInChoice SignInDialog::choice() const
{
    SignInChoice c;
    c.provider = oauthProviderOf(m_provider->currentIndex());
    c.clientId = m_clientId->text();
    c.clientSecret = m_clientSecret->text();
    c.authorizationUrl = m_authorizationUrl->text();
    c.tokenUrl = m_tokenUrl->text();
    c.deviceUrl = m_deviceUrl->text();
    c.scopes = m_scopes->text();
    return c;
}

void SignInDialog::showProvider()
{
    const int index = m_provider->currentIndex();
    m_help->setText(textsFor(m_language).signInClientIdHelp[index]);
    // An own provider's endpoints and scopes; the presets bring theirs.
    const bool own = oauthProviderOf(index) == OAuthProviderKind::Custom;
    auto *form = static_cast<QFormLayout *>(static_cast<QVBoxLayout *>(layout())->itemAt(0)->layout());
    for (QLineEdit *edit : {m_authorizationUrl, m_tokenUrl, m_deviceUrl, m_scopes})
        form->setRowVisible(edit, own);
    adjustSize();
}

void SignInDialog::showState()
{
    const Texts &texts = textsFor(m_language);
    const bool signedIn = m_st.oauth.isSignedIn();
    m_state->setText(signedIn ? texts.signedInAs.arg(m_st.smtpSettings.ServerUser) : texts.notSignedIn.str());
    m_signOut->setEnabled(signedIn && !m_busy);
}

void SignInDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_cancelled = false;
    for (QWidget *w : std::initializer_list<QWidget *>{m_provider, m_clientId, m_clientSecret, m_authorizationUrl,
                                                       m_tokenUrl, m_deviceUrl, m_scopes, m_account, m_close})
        w->setEnabled(!busy);
    const Texts &texts = textsFor(m_language);
    m_signIn->setText(busy ? texts.signInCancelButton : texts.signInButton);
    showState();
}

void SignInDialog::signIn()
{
    const Texts &texts = textsFor(m_language);
    if (account().isEmpty()) {
        say(texts.signInNeedsAccount);
        m_account->setFocus();
        return;
    }
    say(texts.browserSignInWait);
    setBusy(true);
    try {
        signInWith(m_st, m_paths, choice(), account(), [this](const OAuthConfig &config) {
            BrowserSignInOptions options;
            options.openBrowser = m_openBrowser;
            options.cancelled = [this] { return m_cancelled; };
            options.pageText = textsFor(m_language).browserSignInDone;
            return signInWithBrowser(config, options);
        });
        say(QString());
    } catch (const std::exception &e) {
        say(ErrorSentence(e, m_language));
    }
    setBusy(false);
}

void SignInDialog::say(const QString &text)
{
    m_message->setText(text);
    // The dialog grows with a longer message rather than squeezing the note above it.
    adjustSize();
}

void SignInDialog::signOut()
{
    try {
        ::signOut(m_st, m_paths);
        say(QString());
    } catch (const std::exception &e) {
        say(ErrorSentence(e, m_language));
    }
    showState();
}

void SignInDialog::done(int result)
{
    // Closing while the browser sign-in waits cancels it; the dialog closes once it ended.
    if (m_busy) {
        m_cancelled = true;
        return;
    }
    (void)takeSignInChoice(m_st, choice());
    QDialog::done(result);
}
