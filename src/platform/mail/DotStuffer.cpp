#include "platform/mail/DotStuffer.h"

void DotStuffer::push(QByteArrayView piece, QByteArray &out)
{
    qsizetype pos = 0;
    if (m_heldCr && !piece.isEmpty()) {
        m_heldCr = false;
        if (piece.front() == '\n') {
            out += "\r\n";
            m_atLineStart = true;
            pos = 1;
        } else {
            out += '\r';
        }
    }
    // Lines that already end in CR LF and start with no dot are copied in one run.
    qsizetype runStart = pos;
    while (pos < piece.size()) {
        if (m_atLineStart) {
            m_atLineStart = false;
            if (m_stuffDots && piece[pos] == '.') {
                out.append(piece.sliced(runStart, pos - runStart));
                out += '.';
                runStart = pos;
            }
        }
        const qsizetype lineFeed = piece.indexOf('\n', pos);
        if (lineFeed < 0) {
            if (piece.back() == '\r') {
                out.append(piece.sliced(runStart, piece.size() - 1 - runStart));
                m_heldCr = true;
                return;
            }
            break;
        }
        if (lineFeed == pos || piece[lineFeed - 1] != '\r') {
            out.append(piece.sliced(runStart, lineFeed - runStart));
            out += "\r\n";
            runStart = lineFeed + 1;
        }
        m_atLineStart = true;
        pos = lineFeed + 1;
    }
    out.append(piece.sliced(runStart));
}

void DotStuffer::finish(QByteArray &out)
{
    if (m_heldCr || !m_atLineStart)
        out += "\r\n"; // a held CR becomes the line's CR LF
    m_heldCr = false;
    m_atLineStart = true;
}
