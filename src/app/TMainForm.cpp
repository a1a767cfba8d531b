#include "app/TMainForm.h"

#include "app/Languages.h"
#include "app/MailTextInputs.h"
#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "platform/system/Error.h"
#include "recipients/AddressImport.h"
#include "recipients/HeadingSort.h"
#include "recipients/RecipientTypes.h"
#include "sending/SendRun.h"
#include "window/Texts.h"

#include <exception>

TMainForm::TMainForm(WindowOps &ui, ProgramState &st, ProgramPaths paths, MailTransports transports)
    : m_ui(ui), m_st(st), m_paths(std::move(paths)), m_transports(transports)
{
}

template<typename Fn> void TMainForm::guarded(Fn &&handler)
{
    try {
        handler();
    } catch (const PostelloError &e) {
        m_ui.errorBox(e.message());
    } catch (const std::exception &e) {
        m_ui.errorBox(QString::fromUtf8(e.what()));
    }
}

void TMainForm::Erzeugung()
{
    guarded([&] {
        m_st.LanguageIsEnglish = false;
        m_st.MemoIsCleared = false;
        ::LoadConfig(m_ui, m_st, m_paths);
        ::ShowConfig(m_ui, m_st);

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

void TMainForm::Importieren() { guarded([&] { ::Importieren(m_ui, m_st, m_st.language(), m_paths.firstNamesFile()); }); }
void TMainForm::SendAll()
{
    guarded([&] {
        ::SendAll(m_ui, SendRunContext{m_st.language(), m_st, m_st, m_transports, m_observer, m_st.AddressFile,
                                       m_paths.sendLogFile()});
    });
}
void TMainForm::Anhalten() { guarded([&] { ::Anhalten(m_ui, m_st); }); }
void TMainForm::AnhangSelektieren() { guarded([&] { ::AnhangSelektieren(m_ui, m_st); }); }
void TMainForm::AnredeClick() { guarded([&] { ::AnredeClick(m_ui, m_st); }); }
void TMainForm::MemoEinKlick() { guarded([&] { ::MemoEinKlick(m_ui, m_st); }); }
void TMainForm::MemoDoppelKlick() { guarded([&] { ::MemoDoppelKlick(m_ui, m_st); }); }
void TMainForm::GoBritish() { guarded([&] { ::GoBritish(m_ui, m_st); }); }
void TMainForm::GoGerman() { guarded([&] { ::GoGerman(m_ui, m_st); }); }
void TMainForm::ConfigureIt() { guarded([&] { ::ConfigureIt(m_ui, m_st); }); }
void TMainForm::SaveConfig() { guarded([&] { ::SaveConfig(m_ui, m_st, m_paths); }); }
void TMainForm::SetzeSSL() { guarded([&] { ::SetzeSSL(m_ui, m_st); }); }

void TMainForm::MausLos(MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    guarded([&] { HeadingSort(m_ui, m_st).MausLos(button, shift, x, y); });
}

int TMainForm::GibSpalte(int x, int y) const
{
    return HeadingSort(m_ui, m_st).GibSpalte(x, y);
}

int TMainForm::GibZeile(int x, int y) const
{
    return HeadingSort(m_ui, m_st).GibZeile(x, y);
}

void TMainForm::controlEvent(Control control, UserEvent event)
{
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
    default: break;
    }
}

void TMainForm::gridMouseUp(MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y)
{
    MausLos(button, modifiers, x, y);
}
