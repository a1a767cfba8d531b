#pragma once

#include <QByteArray>
#include <QCryptographicHash>

// The one-time passwords of S/KEY (RFC 1760) and OTP (RFC 2289): the hash of seed and pass
// phrase folded to 64 bits, then hashed and folded again `count` times.
class OneTimePassword
{
public:
    // Returns the 8 bytes of the one-time password. `algorithm` is Md4, Md5 or Sha1.
    [[nodiscard]] static QByteArray compute(QCryptographicHash::Algorithm algorithm, const QByteArray &seed,
                                            const QByteArray &passPhrase, int count);
    // One hash folded to 64 bits, the step that compute() repeats.
    [[nodiscard]] static QByteArray hashAndFold(QCryptographicHash::Algorithm algorithm, const QByteArray &data);
};
