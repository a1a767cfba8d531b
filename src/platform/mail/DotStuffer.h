#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Turns a mail into SMTP DATA while it is being written, piece by piece: every line ends in
// CR LF (a bare LF gets its CR) and a line that starts with "." gets one more (RFC 5321,
// 4.5.2). Pieces may split a line, or a CR LF, anywhere. The ending "." line is the caller's.
class DotStuffer
{
public:
    DotStuffer() = default;
    // False only mends the line ends (BDAT's data, which is never stuffed).
    explicit DotStuffer(bool stuffDots) : m_stuffDots(stuffDots) {}
    // Appends the stuffed form of `piece` to `out`.
    void push(QByteArrayView piece, QByteArray &out);
    // Ends an unfinished last line with CR LF and starts over.
    void finish(QByteArray &out);

private:
    bool m_stuffDots = true;
    bool m_atLineStart = true;
    bool m_heldCr = false; // the last piece ended in CR: whether it ends the line is not known yet
};
