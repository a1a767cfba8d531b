#include "app/Languages.h"

#include "app/ProgramState.h"
#include "config/Configuration.h"
#include "recipients/RecipientTypes.h"
#include "window/Texts.h"
#include "window/WindowOps.h"

namespace {

void writeTexts(WindowOps &ui, Language language)
{
    const Texts &texts = textsFor(language);
    for (const CaptionText &t : texts.captions) {
        const QString text = QString::fromUtf8(t.text);
        // Replacing an item's text keeps the chosen item and raises no click, so neither
        // AnredeClick nor SetzeSSL runs.
        if (t.item < 0)
            ui.setText(t.control, text);
        else
            ui.setItemText(t.control, t.item, text);
    }
    // The settings edits keep what they hold; only their grey hints change language.
    ShowSettingsHints(ui, language);
    ui.setText(Control::FehlForm, texts.refusedWindowCaption);
    for (int col = 0; col < RecipientColumn::Count; ++col)
        ui.setCell(col, 0, texts.heading(col));
}

} // namespace

void GoBritish(WindowOps &ui, ProgramState &st)
{
    st.interfaceLanguage.LanguageIsEnglish = true;
    // The English salutations never use the title, so its option is hidden, not changed.
    ui.setVisible(Control::chkTitel, false);
    writeTexts(ui, Language::English);
}

void GoGerman(WindowOps &ui, ProgramState &st)
{
    st.interfaceLanguage.LanguageIsEnglish = false;
    ui.setVisible(Control::chkTitel, true);
    writeTexts(ui, Language::German);
    st.recipients.codes = SalutationCodes::of(Language::German);
}
