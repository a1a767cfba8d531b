#include "window/MainFormDesign.h"

#include "window/Texts.h"

#include <QHash>
#include <array>
#include <stdexcept>

namespace {

using K = ControlKind;
using C = Control;

constexpr quint32 Maroon = 0x800000;
constexpr quint32 Black = 0x000000;

// The window's design texts are the German language table's, except the last item of
// `AnredeWahl`: the design reads "Hallo Vorname Name," where the table writes "Hallo Vorame
// Name,", the text a switch to German shows.
QString de(Control control, int item = -1)
{
    return textsFor(Language::German).caption(control, item);
}

// The items of the security choice as the window starts: port 25, plain; STARTTLS, TLS and
// plain on any port.
QString securityItem(int item)
{
    const Texts &german = textsFor(Language::German);
    if (item == 0)
        return german.securityByPort.arg(german.securityKinds[0].str());
    return german.securityKinds[item == 3 ? 0 : item].str();
}

std::vector<ControlDesign> buildDesign()
{
    return {
        // Windows
        {C::MainForm, K::Window, C::MainForm, 0, 0, 1016, 700, ProgramCaption},
        {C::Sending, K::Window, C::Sending, 0, 0, 305, 93, ProgramCaption},
        {C::FehlForm, K::Window, C::FehlForm, 192, 132, 317, 304,
         QStringLiteral("Adressen ohne Vornamen oder mit Sendefehler")},

        // Top area
        {C::Panel2, K::Panel, C::MainForm, 0, 0, 1016, 306, {}},
        {C::ImportBut, K::Button, C::Panel2, 24, 15, 329, 25, de(C::ImportBut), {}, -1, true, 17},
        {C::SendBut, K::Button, C::Panel2, 372, 15, 183, 25, de(C::SendBut), {}, -1, false, 20, true},
        {C::MailingOpenBut, K::Button, C::Panel2, 24, 46, 161, 21, de(C::MailingOpenBut), {}, -1, true, 12},
        {C::MailingSaveBut, K::Button, C::Panel2, 192, 46, 161, 21, de(C::MailingSaveBut), {}, -1, true, 12},
        {C::StopBut, K::Button, C::Panel2, 425, 49, 75, 25, QStringLiteral("Stop"), {}, -1, false, 15},
        {C::AttachLab, K::Label, C::Panel2, 24, 75, 48, 21, de(C::AttachLab), {}, -1, true, 13},
        {C::SelectBut, K::Button, C::Panel2, 372, 80, 183, 21, de(C::SelectBut), {}, -1, true, 12},
        {C::AnredeWahl, K::RadioGroup, C::Panel2, 370, 107, 183, 111, de(C::AnredeWahl),
         {de(C::AnredeWahl, 0), de(C::AnredeWahl, 1), de(C::AnredeWahl, 2), QStringLiteral("Hallo Vorname Name,"),
          de(C::AnredeWahl, 4)}, 0, true, 12},
        {C::SubjectLab, K::Label, C::Panel2, 24, 114, 41, 16, de(C::SubjectLab), {}, -1, true, 13},
        {C::edtSubject, K::Edit, C::Panel2, 128, 110, 225, 24, {}, {}, -1, true, 13},
        {C::SendPrioLab, K::Label, C::Panel2, 24, 155, 84, 16, de(C::SendPrioLab), {}, -1, false, 13},
        {C::FirstLab, K::Label, C::Panel2, 24, 198, 100, 15, de(C::FirstLab), {}, -1, true, 12},
        {C::VonEd, K::Edit, C::Panel2, 128, 194, 49, 24, {}, {}, -1, true, 13},
        {C::LastLab, K::Label, C::Panel2, 195, 198, 103, 15, de(C::LastLab), {}, -1, true, 12},
        {C::BisED, K::Edit, C::Panel2, 304, 194, 49, 24, {}, {}, -1, true, 13},
        {C::Label1, K::Label, C::Panel2, 232, 229, 108, 15, QStringLiteral("Pause (0-120 sec): "), {}, -1, true, 12},
        {C::Pause, K::Edit, C::Panel2, 340, 227, 26, 21, QStringLiteral("0")},
        {C::chkTitel, K::CheckBox, C::Panel2, 380, 227, 174, 20, de(C::chkTitel), {}, -1, false, 12},
        {C::Bevel3, K::Bevel, C::Panel2, 24, 259, 529, 2, {}},
        {C::Gauge, K::ProgressBar, C::Panel2, 24, 272, 234, 21, {}, {}, 100},
        {C::ActReceiverLab, K::Label, C::Panel2, 264, 276, 100, 14, de(C::ActReceiverLab), {}, -1, true, 11},
        {C::Bevel2, K::Bevel, C::Panel2, 576, 5, 426, 298, {}},
        {C::ImageDeut, K::Image, C::Panel2, 585, 55, 36, 28, {}},
        {C::ImageBrit, K::Image, C::Panel2, 585, 212, 36, 28, {}},
        {C::NameLab, K::Label, C::Panel2, 630, 46, 42, 16, QStringLiteral("Name :"), {}, -1, true, 13},
        {C::AddressLab, K::Label, C::Panel2, 630, 76, 52, 16, de(C::AddressLab), {}, -1, true, 13},
        {C::SSLTYP, K::RadioGroup, C::Panel2, 630, 97, 321, 42, de(C::SSLTYP),
         {de(C::SSLTYP, 0), de(C::SSLTYP, 1)}, 0, true, 13, false, {}, {}, 2},
        {C::LabAnt, K::Label, C::Panel2, 630, 145, 66, 16, de(C::LabAnt), {}, -1, true, 13},
        {C::ReplyName, K::Edit, C::Panel2, 760, 143, 191, 21, {}, {}, -1, false},
        {C::LabSMT, K::Label, C::Panel2, 630, 172, 80, 16, QStringLiteral("SMTP-Server:"), {}, -1, true, 13},
        {C::LabPor, K::Label, C::Panel2, 630, 198, 28, 16, QStringLiteral("Port:"), {}, -1, true, 13},
        {C::LabLog, K::Label, C::Panel2, 630, 224, 67, 16, de(C::LabLog), {}, -1, true, 13},
        {C::LabUse, K::Label, C::Panel2, 630, 250, 63, 16, QStringLiteral("Username:"), {}, -1, true, 13},
        {C::LabPas, K::Label, C::Panel2, 630, 277, 58, 16, de(C::LabPas), {}, -1, true, 13},

        // On the window itself, drawn over the top area
        {C::FName, K::Edit, C::MainForm, 128, 72, 225, 24, {}, {}, -1, true, 13},
        {C::cboPriority, K::ComboBox, C::MainForm, 128, 152, 126, 24, {},
         {QStringLiteral("Highest"), QStringLiteral("High"), QStringLiteral("Normal"), QStringLiteral("Low"),
          QStringLiteral("Lowest")}, 2, false, 13},
        {C::chkReturnReceipt, K::CheckBox, C::MainForm, 24, 227, 202, 20, de(C::chkReturnReceipt),
         {}, -1, false, 12, false, Black, {}, 1, true},
        {C::edtTo, K::Edit, C::MainForm, 370, 273, 185, 21, {}},
        {C::ConfigBut, K::Button, C::MainForm, 630, 15, 115, 25, de(C::ConfigBut), {}, -1, true, 13},
        {C::SConfigBut, K::Button, C::MainForm, 760, 15, 191, 25, de(C::SConfigBut), {}, -1, false, 13},
        {C::SenderName, K::Edit, C::MainForm, 760, 46, 191, 21, {}, {}, -1, false},
        {C::SenderAdr, K::Edit, C::MainForm, 760, 74, 191, 21, {}, {}, -1, false},
        {C::SMTPServer, K::Edit, C::MainForm, 760, 170, 191, 21, {}, {}, -1, false},
        {C::SMTPPort, K::Edit, C::MainForm, 760, 197, 49, 21, QStringLiteral("25"), {}, -1, false},
        {C::cboAuthType, K::ComboBox, C::MainForm, 760, 222, 111, 21, {},
         {QStringLiteral("None"), QStringLiteral("Simple Login"), QStringLiteral("OAuth 2.0")}, 0, false},
        {C::edtAccount, K::Edit, C::MainForm, 760, 249, 191, 21, {}, {}, -1, false},
        {C::edtPassword, K::PasswordEdit, C::MainForm, 760, 276, 191, 21, {}, {}, -1, false},
        // A button: it opens the sign-in dialog, unlocked with the other server fields.
        {C::SignInState, K::Button, C::MainForm, 760, 276, 191, 21, {}, {}, -1, false, 11, false, {}, {}, 1, false, true},
        {C::cboSecurity, K::ComboBox, C::MainForm, 815, 197, 136, 21, {},
         {securityItem(0), securityItem(1), securityItem(2), securityItem(3)}, 0, false},

        // Bottom area
        {C::Panel1, K::Panel, C::MainForm, 8, 312, 1005, 380, {}},
        {C::Panel3, K::Panel, C::Panel1, 0, 0, 411, 382, {}},
        {C::SendTextLab, K::Label, C::Panel3, 7 + 0, 10 + 6, 201, 18, de(C::SendTextLab), {}, -1, true, 15, true},
        {C::Memo1, K::Memo, C::Panel3, 1 + 5 + 6, 40 + 5 + 9, 404, 320, {}, {}, -1, true, 13, false, Maroon},
        {C::Panel4, K::Panel, C::Panel1, 417, 0, 576, 417, {}},
        {C::RecListLab, K::Label, C::Panel4, 0 + 17, 8 + 8, 111, 18, de(C::RecListLab), {}, -1, true, 15, true},
        {C::Adressen, K::Grid, C::Panel4, 0, 49, 577, 320, {}},

        // Sending window
        {C::Sendlab, K::Label, C::Sending, 8, 8, 289, 22, QStringLiteral("Sending Mail"), {}, -1, true, 19, false, Maroon},
        {C::ProgressBar1, K::ProgressBar, C::Sending, 8, 40, 289, 16, {}, {}, 100},
        {C::Status, K::Label, C::Sending, 8, 64, 289, 13, QStringLiteral("Status"), {}, -1, true, 0},

        // Error window
        {C::FehlForm_Memo1, K::Memo, C::FehlForm, 0, 0, 317, 304, QStringLiteral("Memo1"), {}, -1, true, 12, false, {},
         QStringLiteral("Courier New")},

        // Preview window; the values sit in read-only edits so that long ones can be scrolled
        {C::Vorschau, K::Window, C::Vorschau, 240, 96, 600, 480, textsFor(Language::German).previewMenuItem},
        {C::VorschauVonLab, K::Label, C::Vorschau, 8, 12, 60, 16, de(C::VorschauVonLab), {}, -1, true, 13},
        {C::VorschauVon, K::Edit, C::Vorschau, 96, 8, 496, 21, {}, {}, -1, true, 13},
        {C::VorschauAnLab, K::Label, C::Vorschau, 8, 38, 60, 16, de(C::VorschauAnLab), {}, -1, true, 13},
        {C::VorschauAn, K::Edit, C::Vorschau, 96, 34, 496, 21, {}, {}, -1, true, 13},
        {C::VorschauBetreffLab, K::Label, C::Vorschau, 8, 64, 60, 16, de(C::VorschauBetreffLab), {}, -1, true, 13},
        {C::VorschauBetreff, K::Edit, C::Vorschau, 96, 60, 496, 21, {}, {}, -1, true, 13},
        {C::VorschauAnhangLab, K::Label, C::Vorschau, 8, 90, 60, 16, de(C::VorschauAnhangLab), {}, -1, true, 13},
        {C::VorschauAnhang, K::Edit, C::Vorschau, 96, 86, 496, 21, {}, {}, -1, true, 13},
        {C::VorschauText, K::Memo, C::Vorschau, 8, 116, 584, 318, {}, {}, -1, true, 13},
        {C::VorschauZurueck, K::Button, C::Vorschau, 8, 444, 130, 25, de(C::VorschauZurueck), {}, -1, true, 13},
        {C::VorschauWeiter, K::Button, C::Vorschau, 462, 444, 130, 25, de(C::VorschauWeiter), {}, -1, true, 13},

        // Near the send controls (between the priority and the range), off at start
        {C::chkKeepGoing, K::CheckBox, C::Panel2, 24, 177, 329, 16, de(C::chkKeepGoing), {}, -1, true, 12},
        // Beside the mail text's label: the mailing's attachments and copies, the editor
        {C::AnhaengeBut, K::Button, C::Panel3, 210, 13, 108, 22, de(C::AnhaengeBut), {}, -1, true, 11},
        {C::FormatBut, K::Button, C::Panel3, 322, 13, 86, 22, de(C::FormatBut), {}, -1, true, 11},
        // Beside the list's label: the bounces from the sender's mailbox
        {C::BounceBut, K::Button, C::Panel4, 436, 13, 136, 22, de(C::BounceBut), {}, -1, true, 11},
        // Beside the login type, unlocked with the server fields: the mailbox dialog
        {C::MailboxBut, K::Button, C::MainForm, 876, 222, 75, 21, de(C::MailboxBut), {}, -1, false, 11},
    };
}

const std::vector<ControlDesign> &designTable()
{
    static const std::vector<ControlDesign> table = [] {
        auto t = buildDesign();
        if (static_cast<int>(t.size()) != ControlCount)
            throw std::logic_error("window design table does not list every control");
        return t;
    }();
    return table;
}

const std::array<int, ControlCount> &designIndex()
{
    static const std::array<int, ControlCount> index = [] {
        std::array<int, ControlCount> idx{};
        idx.fill(-1);
        const auto &t = designTable();
        for (int i = 0; i < static_cast<int>(t.size()); ++i)
            idx[static_cast<int>(t[i].control)] = i;
        return idx;
    }();
    return index;
}

} // namespace

std::span<const ControlDesign> mainFormDesign()
{
    return designTable();
}

const ControlDesign &designOf(Control c)
{
    return designTable()[designIndex()[static_cast<int>(c)]];
}

QStringList memoSampleText()
{
    return {
        QStringLiteral("- Mailtext aus der Zwischenablage einfügen"),
        QStringLiteral("  oder"),
        QStringLiteral("- hier eintippen"),
        QStringLiteral("  oder"),
        QStringLiteral("- Doppelklick und dann aus Datei laden"),
        QString(),
        QStringLiteral("- Insert mail text from clipboard"),
        QStringLiteral("  or"),
        QStringLiteral("- type here"),
        QStringLiteral("  or"),
        QStringLiteral("- double click and read from file"),
    };
}

QString controlName(Control c)
{
    static const char *const names[] = {
        "MainForm", "Sending", "FehlForm",
        "Panel2", "ImportBut", "SendBut", "StopBut", "AttachLab", "SelectBut", "AnredeWahl", "SubjectLab", "edtSubject",
        "SendPrioLab", "FirstLab", "VonEd", "LastLab", "BisED", "Label1", "Pause", "chkTitel", "Bevel3", "Gauge",
        "ActReceiverLab", "Bevel2", "ImageDeut", "ImageBrit", "NameLab", "AddressLab", "SSLTYP", "LabAnt", "ReplyName",
        "LabSMT", "LabPor", "LabLog", "LabUse", "LabPas",
        "FName", "cboPriority", "chkReturnReceipt", "edtTo", "ConfigBut", "SConfigBut", "SenderName", "SenderAdr",
        "SMTPServer", "SMTPPort", "cboAuthType", "edtAccount", "edtPassword",
        "SignInState",
        "cboSecurity",
        "MailingSaveBut", "MailingOpenBut",
        "Panel1", "Panel3", "Panel4", "SendTextLab", "Memo1", "RecListLab", "Adressen",
        "Sendlab", "ProgressBar1", "Status",
        "FehlForm.Memo1",
        "Vorschau", "VorschauVonLab", "VorschauVon", "VorschauAnLab", "VorschauAn", "VorschauBetreffLab",
        "VorschauBetreff", "VorschauAnhangLab", "VorschauAnhang", "VorschauText", "VorschauZurueck", "VorschauWeiter",
        "chkKeepGoing",
        "AnhaengeBut", "FormatBut",
        "BounceBut",
        "MailboxBut",
    };
    static_assert(std::size(names) == ControlCount);
    return QString::fromLatin1(names[static_cast<int>(c)]);
}
