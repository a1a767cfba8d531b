// The file dialogs, the message and question boxes and the context menu: whose window they
// belong to, their language, and what is left of them on the screen once they close.
#include "app/gui/QtWindow.h"

#include "grid/TStringGridPlus.h"
#include "window/Texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QExposeEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace {

// The file-name completion list of a dialog closed by Enter in its name field stays open
// after the dialog: on screen, and grabbing the mouse, so that the next click anywhere in
// the main window only closes the list. Returns where the closed lists stood on the screen.
QRegion closeLeftoverPopups(const QFileDialog &dialog)
{
    QRegion closed;
    for (const QCompleter *completer : dialog.findChildren<QCompleter *>()) {
        QAbstractItemView *list = completer->popup();
        if (list && list->isVisible()) {
            closed += list->frameGeometry();
            list->hide();
        }
    }
    return closed;
}

} // namespace

QtWindow::DialogDesign QtWindow::dialogDesign(Dialog d, Language language)
{
    const Texts &texts = textsFor(language);
    switch (d) {
    case Dialog::OpenDialog1:
        return {QStringLiteral("Mail-Adess-Datei"),
                QStringLiteral("MailAdressen|*.csv;*.xlsx;*.ods;*.vcf|CSV |*.csv|Excel |*.xlsx|LibreOffice |*.ods|vCard |*.vcf")};
    case Dialog::OpenDialog2: return {QStringLiteral("Anhang"), QString()};
    case Dialog::OpenDialog3:
        return {QStringLiteral("Mailtext-Datei"),
                QStringLiteral("Textdatei |*.txt;*.html;*.htm;*.md|%1|*.txt|HTML |*.html;*.htm|Markdown |*.md")
                    .arg(texts.plainTextFilter.str())};
    case Dialog::MailingOpen: return {texts.mailingOpenTitle, texts.mailingFilter.str() + QStringLiteral("|*.mailing")};
    case Dialog::MailingSave: return {texts.mailingSaveTitle, texts.mailingFilter.str() + QStringLiteral("|*.mailing")};
    }
    return {};
}

QStringList QtWindow::nameFilters(const QString &designFilter)
{
    QStringList filters;
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns));
    }
    return filters;
}

void QtWindow::closeOpenDialogs()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *menu = qobject_cast<QMenu *>(w))
            menu->close();
        else if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isModal())
            // done(), not reject(): a dialog that asks before it discards its edits asks nothing now.
            dialog->done(QDialog::Rejected);
    }
}

QWidget *QtWindow::frontWindow() const
{
    // The modal dialog a handler opened, the window the person works in, or the one that
    // shows what the program does; the main window otherwise.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    for (QWidget *w : {m_sending.get(), m_vorschau.get(), m_fehlForm.get()}) {
        if (w && w->isVisible())
            return w;
    }
    return m_mainForm.get();
}

QWidget *QtWindow::dialogParent()
{
    useQtTranslation(interfaceLanguage());
    return frontWindow();
}

void QtWindow::useQtTranslation(Language language)
{
    // Qt's own texts (the file dialog's buttons and messages, the standard buttons) come in
    // English; Debian's Qt translations give them in German.
    const bool german = language == Language::German;
    if (german == m_qtTranslationInstalled)
        return;
    if (german) {
        if (!m_qtTranslation)
            m_qtTranslation = std::make_unique<QTranslator>();
        if (m_qtTranslation->isEmpty()
            && !m_qtTranslation->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"),
                                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            return;
        QCoreApplication::installTranslator(m_qtTranslation.get());
    } else {
        QCoreApplication::removeTranslator(m_qtTranslation.get());
    }
    m_qtTranslationInstalled = german;
}

void QtWindow::setDialogFolder(Dialog d, const QString &folder)
{
    m_dialogFolders[d] = folder;
}

QString QtWindow::dialogFolder(Dialog d) const
{
    const auto it = m_dialogFolders.find(d);
    if (it != m_dialogFolders.end() && !it->second.isEmpty() && QFileInfo(it->second).isDir())
        return it->second;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

namespace {
// Ends `loop` once the window system has exposed all of `area` (window coordinates) of
// `window` again; the window draws what it is shown right after.
class ExposedArea : public QObject
{
public:
    ExposedArea(QWindow *window, const QRegion &area, QEventLoop &loop) : m_window(window), m_area(area), m_loop(loop)
    {
        window->installEventFilter(this);
    }
    ~ExposedArea() override { m_window->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose) {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            m_exposed += static_cast<QExposeEvent *>(event)->region();
            QT_WARNING_POP
            // (QRegion::contains(QRect) only tells whether they overlap.)
            if ((m_area - m_exposed).isEmpty())
                m_loop.quit();
        }
        return false;
    }

private:
    QWindow *m_window;
    QRegion m_area;
    QEventLoop &m_loop;
    QRegion m_exposed;
};
} // namespace

void QtWindow::redrawUnder(const QRegion &closed)
{
    // On X11 the area a closed dialog covered shows the dialog until the window under it has
    // handled the exposure, and a handler that goes on for a while (the import) handles
    // nothing: the person would see a frozen dialog. The window manager takes the frame
    // away; the window then redraws that area. Input waits, as during the handler.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !m_mainForm->isVisible()
        || !m_mainForm->windowHandle())
        return;
    const QRegion covered = closed & m_mainForm->geometry();
    if (covered.isEmpty())
        return;
    QEventLoop loop;
    ExposedArea exposed(m_mainForm->windowHandle(), covered.translated(-m_mainForm->geometry().topLeft()), loop);
    // Bounded: a compositing window manager sends no exposure, nor is one needed there.
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::optional<QString> QtWindow::runOpenDialog(Dialog d)
{
    return runFileDialog(d, QFileDialog::AcceptOpen);
}

std::optional<QString> QtWindow::runSaveDialog(Dialog d)
{
    return runFileDialog(d, QFileDialog::AcceptSave);
}

std::optional<QString> QtWindow::runFileDialog(Dialog d, int acceptMode)
{
    if (m_quitRequested)
        return std::nullopt;
    // Kept between runs, so it belongs to a window that lives as long as the program.
    QWidget *parent = dialogParent();
    if (parent != m_sending.get() && parent != m_vorschau.get() && parent != m_fehlForm.get())
        parent = m_mainForm.get();
    std::unique_ptr<QFileDialog> &dialog = m_dialogs[d];
    if (!dialog) {
        dialog = std::make_unique<QFileDialog>(parent);
        const bool save = acceptMode == QFileDialog::AcceptSave;
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (save)
            dialog->setDefaultSuffix(QStringLiteral("mailing"));
    }
    // The language may have changed since the dialog's last run.
    if (dialog->parentWidget() != parent)
        dialog->setParent(parent, dialog->windowFlags());
    const DialogDesign design = dialogDesign(d, interfaceLanguage());
    dialog->setWindowTitle(design.title);
    if (!design.filter.isEmpty())
        dialog->setNameFilters(nameFilters(design.filter));
    dialog->setDirectory(dialogFolder(d));
    const int result = dialog->exec();
    redrawUnder(closeLeftoverPopups(*dialog) + dialog->frameGeometry());
    if (result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    const QFileInfo chosen(dialog->selectedFiles().constFirst());
    const QString folder = QDir::toNativeSeparators(chosen.absolutePath());
    m_dialogFolders[d] = folder;
    // Mailings are opened where they are saved.
    if (d == Dialog::MailingOpen || d == Dialog::MailingSave)
        m_dialogFolders[d == Dialog::MailingOpen ? Dialog::MailingSave : Dialog::MailingOpen] = folder;
    if (m_folderChosen)
        m_folderChosen(d, folder);
    return QDir::toNativeSeparators(chosen.absoluteFilePath());
}

std::optional<int> QtWindow::runContextMenu(Control c, const QStringList &items, int x, int y)
{
    if (m_quitRequested)
        return std::nullopt;
    QWidget *w = widget(c);
    // The grid reports its mouse in the coordinates of the area its cells are drawn in.
    QWidget *area = c == Control::Adressen ? m_grid->viewport() : w;
    QMenu menu(w);
    for (int i = 0; i < items.size(); ++i)
        menu.addAction(items[i])->setData(i);
    const QAction *chosen = menu.exec(area->mapToGlobal(QPoint(x, y)));
    if (!chosen)
        return std::nullopt;
    return chosen->data().toInt();
}

void QtWindow::messageBox(const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Postello"), text, QMessageBox::Ok, dialogParent());
    // Texts can carry addresses ("<a@b.de>") that must not be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtWindow::errorBox(const QString &text)
{
    if (m_quitRequested)
        return;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Postello"), text, QMessageBox::Ok, dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Answer QtWindow::askYesNoCancel(const QString &text, const QString &yes, const QString &no, const QString &cancel)
{
    // The program is ending: nothing more is asked, and nothing goes ahead.
    if (m_quitRequested)
        return Answer::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Postello"), text, QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::YesRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::NoRole);
    QPushButton *cancelButton = cancel.isEmpty() ? nullptr : box.addButton(cancel, QMessageBox::RejectRole);
    box.setDefaultButton(yesButton);
    box.setEscapeButton(cancelButton ? cancelButton : yesButton);
    box.exec();
    if (box.clickedButton() == yesButton)
        return Answer::Yes;
    if (box.clickedButton() == noButton)
        return Answer::No;
    return Answer::Cancel;
}
