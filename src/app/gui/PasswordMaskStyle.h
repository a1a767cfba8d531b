#pragma once

#include <QProxyStyle>

// Masks password edits with "*" instead of the style's own character. Qt's style-sheet
// property for this does not reach QLineEdit's mask, a style hint does.
class PasswordMaskStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
