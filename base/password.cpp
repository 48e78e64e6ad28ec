#include "base/password.h"
#include "base/text_safe.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <sodium.h>
#include <stdexcept>

namespace {

constexpr int kSaltBytes = 8;    // 11 base64url characters
constexpr int kHashBytes = 15;   // 20 base64url characters
constexpr int kRounds = 60000;
constexpr QByteArray::Base64Options kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// PBKDF2-HMAC-SHA256 (RFC 8018); the key is shorter than one SHA-256 block,
// so one block of output is enough.
QByteArray derive(const QString &text, const QByteArray &salt)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, text.toUtf8());
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < kRounds; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype j = 0; j < t.size(); ++j) t[j] = char(t[j] ^ u[j]);
    }
    return t.left(kHashBytes);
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

// The older form: PBKDF2 over the text's sqlSafeName form.
QString legacyPasswordHash(const QString &typed)
{
    const QString text = sqlSafeName(typed.trimmed());
    if (text.isEmpty()) return QString();
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kSaltBytes / 4);
    return QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kB64)) +
           QString::fromLatin1(derive(text, salt).toBase64(kB64));
}

namespace {

bool legacyMatches(const QString &typed, const QString &stored)
{
    if (stored.size() != 32 || stored.at(0) != QLatin1Char('$')) return false;
    const auto salt = QByteArray::fromBase64Encoding(stored.mid(1, 11).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto want = QByteArray::fromBase64Encoding(stored.mid(12).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !want || salt.decoded.size() != kSaltBytes || want.decoded.size() != kHashBytes) return false;
    const QString text = sqlSafeName(typed.trimmed());
    if (text.isEmpty()) return false;
    return sameBytes(derive(text, salt.decoded), want.decoded);
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

namespace {
// Argon2id passes and memory of each cost.
struct Limits {
    unsigned long long ops;
    size_t mem;
};
Limits limitsOf(PasswordCost cost)
{
    // A card password is a short PIN typed at the till and imported by the
    // ten thousand: one pass over 2 MiB (about 6 ms) keeps a sheet of 10,000
    // within a minute on two cores; a stored hash of the former cost still
    // checks and is written again at the new one.
    if (cost == PasswordCost::Card) return {1, 2u << 20};
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}
} // namespace

QString hashPassword(const QString &typed, PasswordCost cost)
{
    const QByteArray text = typed.trimmed().toUtf8();
    if (text.isEmpty()) return QString();
    if (!sodiumReady()) throw std::runtime_error("password hashing is not available");
    const Limits l = limitsOf(cost);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, text.constData(), quint64(text.size()), l.ops, l.mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

PasswordCheck checkPassword(const QString &typed, const QString &stored, PasswordCost cost)
{
    if (stored.isEmpty()) return {typed.trimmed().isEmpty(), false};
    if (typed.trimmed().isEmpty()) return {};
    if (stored.startsWith(QLatin1String("$argon2id$"))) {
        if (!sodiumReady()) return {};
        const QByteArray hash = stored.toLatin1();
        const QByteArray text = typed.trimmed().toUtf8();
        const bool ok = crypto_pwhash_str_verify(hash.constData(), text.constData(), quint64(text.size())) == 0;
        const Limits l = limitsOf(cost);
        return {ok, ok && crypto_pwhash_str_needs_rehash(hash.constData(), l.ops, l.mem) != 0};
    }
    if (legacyMatches(typed, stored)) return {true, true};
    return {};
}
