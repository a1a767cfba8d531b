#include "platform/mail/OneTimePassword.h"

QByteArray OneTimePassword::hashAndFold(QCryptographicHash::Algorithm algorithm, const QByteArray &data)
{
    const QByteArray digest = QCryptographicHash::hash(data, algorithm);
    QByteArray folded(8, '\0');
    if (algorithm == QCryptographicHash::Sha1) {
        // RFC 2289 folds the five 32-bit words (w0 ^ w2 ^ w4, w1 ^ w3) and writes each word
        // with its bytes reversed, as its reference code did on little-endian machines.
        for (int i = 0; i < 4; ++i) {
            folded[3 - i] = static_cast<char>(digest[i] ^ digest[8 + i] ^ digest[16 + i]);
            folded[7 - i] = static_cast<char>(digest[4 + i] ^ digest[12 + i]);
        }
    } else {
        for (int i = 0; i < 8; ++i)
            folded[i] = static_cast<char>(digest[i] ^ digest[8 + i]);
    }
    return folded;
}

QByteArray OneTimePassword::compute(QCryptographicHash::Algorithm algorithm, const QByteArray &seed,
                                    const QByteArray &passPhrase, int count)
{
    QByteArray key = hashAndFold(algorithm, seed + passPhrase);
    for (int i = 0; i < count; ++i)
        key = hashAndFold(algorithm, key);
    return key;
}
