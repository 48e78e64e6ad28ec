#include "members/member_import.h"
#include "books/card_numbers.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "base/pinyin.h"
#include "base/text_safe.h"
#include "books/serials.h"
#include "engine/member_postings.h"
#include "members/member_records.h"

#include <QDate>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <cmath>
#include <thread>
#include <vector>

namespace members {

namespace {
// Text columns taken as their trimmed cell, cut to the column's length.
const struct {
    const char *field;
    int length;
} kTextCells[] = {{"hy_tele", 32}, {"hy_mobile", 16}, {"hy_email", 64}, {"hy_zjlx", 64}, {"hy_zjhm", 64}, {"hy_dwzy", 64}};

// The figure cells with their captions.
const struct {
    const char *field, *caption;
} kFigureCells[] = {{"hy_jf", "会员积分"}, {"hy_zhje", "卡内金额"}, {"hy_zje", "累计消费"}};

// A figure of the sheet: the trimmed cell when it reads as a finite number.
std::optional<double> figureOf(const QString &cell)
{
    bool ok = false;
    const double v = cell.trimmed().toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    return std::nullopt;
}
// The same, 0 for none.
double figure(const QString &cell) { return figureOf(cell).value_or(0.0); }

// The refusal of a figure cell, "" when it may be stored: an empty cell or
// one that is no number at all stands for 0 (the latter named in the row's
// status); a number the column cannot carry, or below 0, refuses the row.
QString figureRefusal(const QString &cell, const QString &caption)
{
    const QString t = cell.trimmed();
    if (t.isEmpty()) return {};
    if (!impossibleNumberText(t, caption).isEmpty())
        return QStringLiteral("导入失败,%1不是有效的数值!").arg(caption);
    if (const std::optional<double> v = figureOf(t); v && *v < 0) return QStringLiteral("导入失败,%1不能为负数!").arg(caption);
    return {};
}

// A date cell as "yyyy-MM-dd" ("" when it is no date of the calendar); a
// time after the day is dropped.
QString dayOf(const QString &cell)
{
    const QString day = cell.trimmed().section(QRegularExpression(QStringLiteral("[ T]")), 0, 0);
    for (const char *f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(day, QLatin1String(f));
        if (d.isValid()) return d.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

// The card number as enrolment stores it (and the till looks it up).
QString cardOf(const QString &cell) { return cardKey(cell).left(32); }

const QString kInsert = QStringLiteral(
    "insert into jxc_hyxx (hy_sn,hy_bh,hy_name,hy_jm,hl_sn,hh_sn,hy_mm,hy_jf,hy_zjf,hy_zhje,hy_zje,hy_status,hy_sj,hy_qx,"
    "hy_dqrq,hy_sr,hy_jrrq,hy_fsn,hy_sex,hy_tele,hy_mobile,hy_email,hy_zjlx,hy_zjhm,hy_dwzy,hy_address,hy_qtxx,hy_note,"
    "hy_ye,hy_cs,hy_cg,hy_syje,hy_xjsyje) values "
    "(?,?,?,?,?,?,?,?,?,?,?,1,1,0,'2100-12-31',?,?,'',?,?,?,?,?,?,?,?,'','',0,0,0,0,0)");
} // namespace

QString MemberImport::mappingRefusal() const
{
    // Without automatic numbering the card number comes from the sheet.
    return !autoNumber && !mapped(QStringLiteral("hy_bh")) ? kImportNeedsCard : QString();
}

QString MemberImport::listText(int row, const QString &name, const QString &stored) const
{
    // A drawn card number is shown once it is stored: cards are handed out by this list.
    QString card = !stored.isEmpty() ? stored : autoNumber ? QString() : cardOf(cell(row, QStringLiteral("hy_bh")));
    if (card.isEmpty()) card = kImportNoNumber;
    return QLatin1Char('[') + card + QLatin1Char(']') + name.trimmed();
}

void MemberImport::prepareRun(const QList<int> &rows)
{
    // A password's stored value is a slow hash by design: the sheet's are
    // worked out on every core before the run takes the write lock, while this
    // thread tells how far they got and takes a stop.
    m_passwords.clear();
    QList<int> withPassword;
    QStringList typed;
    for (int r : rows) {
        const QString t = cell(r, QStringLiteral("hy_mm")).trimmed();
        if (t.isEmpty()) continue;
        withPassword << r;
        typed << t;
    }
    if (typed.isEmpty()) return;
    const int n = int(typed.size());
    std::vector<QString> hashed(n);
    std::atomic<int> next{0}, done{0};
    std::atomic<bool> stop{false};
    const int threads = std::max(1, std::min(QThread::idealThreadCount(), n));
    std::vector<std::thread> pool;
    std::vector<std::exception_ptr> failures(threads);
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            try {
                for (int i = next++; i < n && !stop; i = next++) {
                    hashed[i] = cardPasswordValue(typed[i]);
                    ++done;
                }
            } catch (...) {
                failures[t] = std::current_exception();
                stop = true;
            }
        });
    bool stopped = false;
    for (;;) {
        if (hashProgress && !hashProgress(done, n)) {
            stopped = true;
            stop = true;
        }
        if (done >= n || stop) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (std::thread &t : pool) t.join();
    for (const std::exception_ptr &f : failures)
        if (f) std::rethrow_exception(f);
    if (stopped) throw ImportRefusal(stoppedMessage());
    if (hashProgress && !hashProgress(n, n)) throw ImportRefusal(stoppedMessage());
    for (int i = 0; i < withPassword.size(); ++i) m_passwords.insert(withPassword[i], hashed[i]);
}

void MemberImport::beginRun(Connection &c)
{
    // The member list joins both: a member of a level or scheme deleted
    // meanwhile would never be listed.
    if (c.scalar(QStringLiteral("select 1 from jxc_hyfl where hl_sn=? limit 1"), {hlSn}).isEmpty()) throw ImportRefusal(kLevelGone);
    if (c.scalar(QStringLiteral("select 1 from jxc_hyyh where hh_sn=? limit 1"), {hhSn}).isEmpty()) throw ImportRefusal(kSchemeGone);
    // The run holds the write lock from its first write on: both are drawn
    // once and counted on.
    m_sn = nextSerial(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"));
    m_number = member::nextHyBh(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_bh")).toLongLong();
}

ImportRowOutcome MemberImport::importRow(Connection &c, int row)
{
    auto text = [&](const char *field) { return cell(row, QLatin1String(field)).trimmed(); };
    const QString name = text("hy_name").left(32);
    if (name.isEmpty()) return ImportRowOutcome::refused(QStringLiteral("导入失败,会员名称不能为空!"));

    QString card;
    if (autoNumber) {
        // Past the six-digit numbers a drawn number may stand in the book already.
        while (!c.scalar(QStringLiteral("select 1 from jxc_hyxx where hy_bh=? limit 1"), {QString::number(m_number)}).isEmpty())
            ++m_number;
        card = QString::number(m_number);
    } else {
        card = cardOf(text("hy_bh"));
        if (card.isEmpty()) return ImportRowOutcome::refused(QStringLiteral("导入失败,会员卡号不能为空!"));
        if (!c.scalar(QStringLiteral("select 1 from jxc_hyxx where hy_bh=? limit 1"), {card}).isEmpty())
            return ImportRowOutcome::refused(QStringLiteral("导入失败,会员卡号不能重复!"));
    }
    if (uniqueNames && !c.scalar(QStringLiteral("select 1 from jxc_hyxx where hy_name=? limit 1"), {name}).isEmpty())
        return ImportRowOutcome::refused(QStringLiteral("导入失败,会员名称已经存在!"));

    for (const auto &f : kFigureCells)
        if (const QString bad = figureRefusal(text(f.field), QString::fromUtf8(f.caption)); !bad.isEmpty())
            return ImportRowOutcome::refused(bad);
    QString birthday = text("hy_sr");
    QString joined = text("hy_jrrq");
    for (const auto &d : {std::pair{&birthday, "出生日期"}, std::pair{&joined, "加入日期"}}) {
        if (d.first->isEmpty()) continue;
        *d.first = dayOf(*d.first);
        if (d.first->isEmpty())
            return ImportRowOutcome::refused(QStringLiteral("导入失败,%1不是有效的日期!").arg(QString::fromUtf8(d.second)));
    }

    // Points are whole, cut toward zero; money in whole cents.
    const double points = std::trunc(figure(text("hy_jf")));
    const double stored = std::round(figure(text("hy_zhje")) * 100) / 100;
    const double spend = std::round(figure(text("hy_zje")) * 100) / 100;
    const QString sex = text("hy_sex");
    // Every default the row takes is said, with what it fills, and so is
    // every value of the sheet it replaces.
    QStringList remarks;
    for (const auto &f : kFigureCells) {
        const QString given = text(f.field);
        if (!given.isEmpty() && !figureOf(given))
            remarks << QStringLiteral("%1“%2”不是数值，将使用0!").arg(QString::fromUtf8(f.caption), given);
    }
    if (birthday.isEmpty()) {
        birthday = todayPlusMonthsText(-360);
        remarks << QStringLiteral("生日为空，将使用默认日期%1!").arg(birthday);
    }
    if (joined.isEmpty()) {
        joined = todayText();
        remarks << QStringLiteral("加入日期为空，将使用默认日期%1!").arg(joined);
    }
    if (sex.isEmpty()) remarks << QStringLiteral("性别为空，将使用默认性别男!");
    else if (sex != QStringLiteral("男") && sex != QStringLiteral("女"))
        remarks << QStringLiteral("性别“%1”不是男或女，将使用女!").arg(sex);
    const QString remark = remarks.join(QLatin1Char(' '));
    Params values{m_sn,
                  card,
                  name,
                  pinyinInitialsAnsi(name).left(32),
                  hlSn,
                  hhSn,
                  m_passwords.value(row),
                  points,
                  points,
                  stored,
                  spend,
                  birthday,
                  joined,
                  sex.isEmpty() || sex == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女")};
    for (const auto &t : kTextCells) values << text(t.field).left(t.length);
    // Without a column the address stays without a value.
    values << (mapped(QStringLiteral("hy_address")) ? QVariant(text("hy_address").left(64)) : QVariant());
    c.exec(kInsert, values);
    m_sn = QString::number(m_sn.toLongLong() + 1);
    if (autoNumber) ++m_number;
    return ImportRowOutcome::done(remark, card);
}

} // namespace members
