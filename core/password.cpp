/*
 * Hashes and checks passwords with PBKDF2 over SHA-256, 60000 rounds and a random 8-byte salt.
 * hashPassword stores '$', the salt and a 15-byte key, each base64url without padding.
 * verifyPassword splits a stored text at those fixed offsets, derives the key again from the typed
 * text and compares the two keys in constant time. An empty stored text stands for no password and
 * matches only empty input.
 */
#include "core/password.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

constexpr int kSaltBytes = 8;    // 11 base64url characters
constexpr int kHashBytes = 15;   // 20 base64url characters
constexpr int kRounds = 60000;
constexpr QByteArray::Base64Options kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &text, const QByteArray &salt)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, text.toUtf8(), salt, kRounds, kHashBytes);
}

// Constant-time comparison of two equally long byte strings.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

QString hashPassword(const QString &text)
{
    // An empty password is stored as empty text, which verifyPassword reads as having no password.
    if (text.isEmpty()) return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // kSaltBytes / 4 = 2 words of 32 bits fill all 8 salt bytes, so kSaltBytes must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kB64)) +
           QString::fromLatin1(derive(text, salt).toBase64(kB64));
}

bool verifyPassword(const QString &text, const QString &stored)
{
    if (stored.isEmpty()) return text.isEmpty();
    // 1 + 11 + 20 = 32 characters; any other length or first character is not a hash from
    // hashPassword, so it matches nothing.
    if (stored.size() != 32 || stored.at(0) != QLatin1Char('$')) return false;
    const auto salt = QByteArray::fromBase64Encoding(stored.mid(1, 11).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto want = QByteArray::fromBase64Encoding(stored.mid(12).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !want || salt.decoded.size() != kSaltBytes || want.decoded.size() != kHashBytes) return false;
    if (text.isEmpty()) return false;
    return sameBytes(derive(text, salt.decoded), want.decoded);
}
