/*
 * Translates between Qt key values and the numeric key codes stored in jxc_gnb.gn_jz, and reads
 * and saves the shortcut of each till function. loadKeys reads the table once and matches by name;
 * getKeyValue asks for one function; saveKey refuses a code that is already taken before it
 * writes.
 */
#include "pos/pos_keys.h"
#include "base/text_safe.h"
#include "books/data_module.h"

#include <Qt>
#include <utility>

namespace pos {
namespace {

// Return and Enter both give 13, so qtKeyOfCode(13) finds Key_Return first; letters and digits are
// left out because they are computed.
const std::pair<int, int> kKeys[] = {
    {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},
    {Qt::Key_Home, 36},       {Qt::Key_Left, 37},       {Qt::Key_Up, 38},         {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},       {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},     {Qt::Key_Plus, 107},
    {Qt::Key_Asterisk, 106},  {Qt::Key_F1, 112},        {Qt::Key_F2, 113},        {Qt::Key_F3, 114},
    {Qt::Key_F4, 115},        {Qt::Key_F5, 116},        {Qt::Key_F6, 117},        {Qt::Key_F7, 118},
    {Qt::Key_F8, 119},        {Qt::Key_F9, 120},        {Qt::Key_F10, 121},       {Qt::Key_F11, 122},
    {Qt::Key_F12, 123},       {Qt::Key_Semicolon, 186}, {Qt::Key_Equal, 187},     {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},     {Qt::Key_Period, 190},    {Qt::Key_Slash, 191},     {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},      {Qt::Key_Escape, 27},     {Qt::Key_Tab, 9},
    {Qt::Key_Backspace, 8},
};

} // namespace

int codeOfQtKey(int qtKey)
{
    // Letters are consecutive, e.g. Key_C is two past Key_A and gives 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 48 + (qtKey - Qt::Key_0);
    for (const auto &k : kKeys)
        if (k.first == qtKey) return k.second;
    // 0 for a key without a code, the same value a function without a row reads as.
    return 0;
}

int qtKeyOfCode(int code)
{
    if (code >= 65 && code <= 90) return Qt::Key_A + (code - 65);
    if (code >= 48 && code <= 57) return Qt::Key_0 + (code - 48);
    for (const auto &k : kKeys)
        if (k.second == code) return k.first;
    return 0;
}

// The twelve functions loadKeys fills, in the order of its fields.
const QStringList &keyFunctions()
{
    static const QStringList f = {QStringLiteral("付款结账"), QStringLiteral("修改折扣"), QStringLiteral("修改数量"),
                                  QStringLiteral("删除当前"), QStringLiteral("删除全部"), QStringLiteral("选择会员"),
                                  QStringLiteral("打开钱箱"), QStringLiteral("挂单"),     QStringLiteral("解挂"),
                                  QStringLiteral("中药副数"), QStringLiteral("锁定屏幕"), QStringLiteral("设为赠品")};
    return f;
}

int getKeyValue(const QString &function)
{
    // When a name repeats, the row with the lowest id wins; a function without a row gives 0.
    return db().scalar(QStringLiteral("select gn_jz from jxc_gnb where gn_name=? order by id limit 1"), {function}).toInt();
}

KeyCodes loadKeys()
{
    const ResultSet rs = db().select(QStringLiteral("select gn_name,gn_jz from jxc_gnb order by id"));
    // Takes the first match in id order, as getKeyValue does, and 0 when the name is absent.
    auto code = [&rs](const char *name) {
        const QString n = QString::fromUtf8(name);
        for (int r = 0; r < rs.rowCount(); ++r)
            if (rs.text(r, 0) == n) return int(rs.num(r, 1));
        return 0;
    };
    KeyCodes k;
    k.fk = code("付款结账");
    k.xgzk = code("修改折扣");
    k.xgsl = code("修改数量");
    k.sc = code("删除当前");
    k.qq = code("删除全部");
    k.xzhy = code("选择会员");
    k.qx = code("打开钱箱");
    k.gd = code("挂单");
    k.jg = code("解挂");
    k.zyfs = code("中药副数");
    k.sj = code("锁定屏幕");
    k.swzp = code("设为赠品");
    return k;
}

QString saveKey(const QString &function, int code, QString *shown)
{
    if (shown) shown->clear();
    // The function's own code counts as taken too, so setting the key it already has is refused.
    QString owner = db().scalar(QStringLiteral("select gn_name from jxc_gnb where gn_jz=? limit 1"), {code});
    // 116 and 112 are held for checkout and help whatever the table says.
    if (code == 116) owner = QStringLiteral("付款结账");
    if (code == 112) owner = QStringLiteral("帮助");
    if (!owner.isEmpty())
        return QStringLiteral("该键已设置为 “") + owner + QStringLiteral("” 的快捷键，\r\n\r\n请选择其它键！");
    const QString name = keyName(code);
    // A code keyName cannot name is neither refused nor saved, and `shown` stays empty.
    if (name.isEmpty()) return {};
    Transaction tx(db());
    if (!db().scalar(QStringLiteral("select gn_name from jxc_gnb where gn_name=? limit 1"), {function}).isEmpty())
        db().exec(QStringLiteral("update jxc_gnb set gn_jz=? where gn_name=?"), {code, function});
    else
        db().exec(QStringLiteral("insert into jxc_gnb (gn_name,gn_jz) values (?,?)"), {function, code});
    tx.commit();
    // `shown` is only set after the commit.
    if (shown) *shown = name;
    return {};
}

} // namespace pos
