#include "config/PasswordProtection.h"

#include "platform/system/PostelloError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#include <dpapi.h>
#else
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Binds a protected value to its purpose: a blob cut from elsewhere does not decrypt here.
const QByteArray Purpose = QByteArrayLiteral("Postello ServerPassword v1");

[[noreturn]] void fail(PostelloError::Sentence why, const QString &value = {})
{
    throw PostelloError(ErrorKind::PasswordProtection, why, {value});
}

[[noreturn]] void fail(const QString &reason)
{
    fail(&ErrorTexts::passwordNotProtected, reason);
}

std::optional<QByteArray> decodeBase64(QStringView text)
{
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

#ifdef Q_OS_WIN

QString protect(const QString &plain, const QString & /*keyFile*/)
{
    QByteArray data = plain.toUtf8();
    DATA_BLOB in{DWORD(data.size()), reinterpret_cast<BYTE *>(data.data())};
    DATA_BLOB entropy{DWORD(Purpose.size()), reinterpret_cast<BYTE *>(const_cast<char *>(Purpose.constData()))};
    DATA_BLOB out{};
    const BOOL ok = CryptProtectData(&in, L"Postello", &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    SecureZeroMemory(data.data(), size_t(data.size()));
    if (!ok)
        fail(&ErrorTexts::passwordSystemError, QString::number(GetLastError()));
    const QByteArray blob(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return ProtectedPasswordPrefixDpapi + QString::fromLatin1(blob.toBase64());
}

std::optional<QString> unprotect(const QString &stored, const QString & /*keyFile*/)
{
    if (!stored.startsWith(ProtectedPasswordPrefixDpapi))
        return std::nullopt;
    std::optional<QByteArray> blob = decodeBase64(QStringView(stored).sliced(ProtectedPasswordPrefixDpapi.size()));
    if (!blob)
        return std::nullopt;
    DATA_BLOB in{DWORD(blob->size()), reinterpret_cast<BYTE *>(blob->data())};
    DATA_BLOB entropy{DWORD(Purpose.size()), reinterpret_cast<BYTE *>(const_cast<char *>(Purpose.constData()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
        return std::nullopt;
    const QString plain = QString::fromUtf8(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    return plain;
}

#else

constexpr int KeyBytes = 32;
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;

// The key in memory, wiped when it goes.
struct Key
{
    unsigned char bytes[KeyBytes];
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Reads the key file: false when it is missing; raises (through `fail`) when it is there
// but unusable (not ours, wrong size, a link), which the callers turn into their answer.
bool readKey(const QString &path, Key &key)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), systemError()));
    }
    struct stat info{};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
              && info.st_size == KeyBytes;
    if (ok && (info.st_mode & 077))
        ::fchmod(fd, 0600); // a key others could read is tightened, not trusted less
    ok = ok && ::read(fd, key.bytes, KeyBytes) == KeyBytes;
    ::close(fd);
    if (!ok)
        fail(&ErrorTexts::passwordKeyInvalid, QDir::toNativeSeparators(path));
    return true;
}

// Creates the folder (0700) and a new random key file (0600). The key is written under a
// temporary name and linked into place, so a second program starting at the same moment
// never sees half a key; whoever comes second reads the first one's key.
void createKey(const QString &path, Key &key)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray nativeFolder = QFile::encodeName(folder);
    if (::mkdir(nativeFolder.constData(), 0700) != 0 && errno != EEXIST)
        fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), systemError()));

    if (RAND_bytes(key.bytes, KeyBytes) != 1)
        fail(&ErrorTexts::passwordNoRandom);
    QByteArray temp = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // 0600
    if (fd < 0)
        fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(folder), systemError()));
    const bool written = ::write(fd, key.bytes, KeyBytes) == KeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    const QByteArray native = QFile::encodeName(path);
    const bool linked = written && ::link(temp.constData(), native.constData()) == 0;
    const int linkErrno = errno;
    ::unlink(temp.constData());
    if (!linked) {
        if (written && linkErrno == EEXIST && readKey(path, key))
            return;
        errno = linkErrno;
        fail(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), systemError()));
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QString protect(const QString &plain, const QString &keyFile)
{
    if (keyFile.isEmpty())
        fail(&ErrorTexts::passwordNoKeyFolder);
    Key key;
    if (!readKey(keyFile, key))
        createKey(keyFile, key);

    QByteArray data = plain.toUtf8();
    QByteArray blob(NonceBytes + data.size() + TagBytes, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data());
    auto *cipher = nonce + NonceBytes;
    auto *tag = cipher + data.size();
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    const bool ok = ctx && RAND_bytes(nonce, NonceBytes) == 1
                    && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes, nonce) == 1
                    && EVP_EncryptUpdate(ctx.get(), nullptr, &length,
                                         reinterpret_cast<const unsigned char *>(Purpose.constData()),
                                         int(Purpose.size())) == 1
                    && EVP_EncryptUpdate(ctx.get(), cipher, &length,
                                         reinterpret_cast<const unsigned char *>(data.constData()),
                                         int(data.size())) == 1
                    && EVP_EncryptFinal_ex(ctx.get(), cipher + length, &length) == 1
                    && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, tag) == 1;
    OPENSSL_cleanse(data.data(), size_t(data.size()));
    if (!ok)
        fail(QStringLiteral("AES-256-GCM"));
    return ProtectedPasswordPrefixAes + QString::fromLatin1(blob.toBase64());
}

std::optional<QString> unprotect(const QString &stored, const QString &keyFile)
{
    if (!stored.startsWith(ProtectedPasswordPrefixAes))
        return std::nullopt;
    std::optional<QByteArray> blob = decodeBase64(QStringView(stored).sliced(ProtectedPasswordPrefixAes.size()));
    if (!blob || blob->size() < NonceBytes + TagBytes)
        return std::nullopt;
    Key key;
    try {
        if (keyFile.isEmpty() || !readKey(keyFile, key))
            return std::nullopt;
    } catch (const PostelloError &) {
        return std::nullopt;
    }
    const auto *nonce = reinterpret_cast<const unsigned char *>(blob->constData());
    const auto *cipher = nonce + NonceBytes;
    const int cipherLength = int(blob->size()) - NonceBytes - TagBytes;
    auto *tag = const_cast<unsigned char *>(cipher + cipherLength);
    QByteArray data(cipherLength, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(data.data());
    CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.bytes, nonce) == 1
              && EVP_DecryptUpdate(ctx.get(), nullptr, &length,
                                   reinterpret_cast<const unsigned char *>(Purpose.constData()),
                                   int(Purpose.size())) == 1
              && EVP_DecryptUpdate(ctx.get(), out, &length, cipher, cipherLength) == 1;
    total = length;
    // The tag is checked last: a damaged or foreign value fails here.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, tag) == 1
         && EVP_DecryptFinal_ex(ctx.get(), out + total, &length) == 1;
    std::optional<QString> plain;
    if (ok)
        plain = QString::fromUtf8(data.constData(), total + length);
    OPENSSL_cleanse(data.data(), size_t(data.size()));
    return plain;
}

#endif

} // namespace

QString ProtectPassword(const QString &plain, const QString &keyFile)
{
    return protect(plain, keyFile);
}

bool IsProtectedPassword(const QString &stored)
{
    return stored.startsWith(ProtectedPasswordPrefixAes) || stored.startsWith(ProtectedPasswordPrefixDpapi);
}

std::optional<QString> UnprotectPassword(const QString &stored, const QString &keyFile)
{
    if (!IsProtectedPassword(stored))
        return stored;
    return unprotect(stored, keyFile);
}

QString DefaultPasswordKeyFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Postello/password.key");
}
