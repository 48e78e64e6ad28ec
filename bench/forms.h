// What the benchmarks that open forms share: a program folder of their own
// holding a copy of the reference book, an operator who closes every
// window at once and says yes, the form opened the first time and again,
// and the trade documents' fixtures (a header and a picker's target on the
// book's main warehouse, first partner and default handler, lines put in
// by one statement, the save-and-audit loop).
#pragma once

#include "base/paths.h"
#include "base/refusal.h"
#include "bench/book.h"
#include "books/doc_rules.h"
#include "books/login_state.h"
#include "shell/forms.h"
#include "ui/application.h"
#include "ui/doc_form/goods_picker.h"
#include "ui/modal.h"
#include "ui/msg_box.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace book {

class AnswerAll : public Modal::Handler, public Msg::Handler {
public:
    void shown(QDialog *dlg) override { dlg->reject(); }
    QString fileName(const Modal::FileAsk &) override { return {}; }
    Msg::Answer show(const Msg::Box &) override { return Msg::Answer::Yes; }
};

// AnswerAll that counts the goods list of each picker it closes (closing
// empties the list): pickerListed() after a pick().
inline int &pickerListed()
{
    static int n = 0;
    return n;
}
class PickerCountingAnswers : public AnswerAll {
public:
    void shown(QDialog *dlg) override
    {
        if (auto *p = qobject_cast<DocGoodsPicker *>(dlg)) pickerListed() = p->qGoods.recordCount();
        AnswerAll::shown(dlg);
    }
};

// `dir` emptied and made the program's folder; with `copyBook` the reference
// book is its main set (data/jxc.mdb). False after saying what failed.
inline bool freshProgramFolder(const QString &dir, bool copyBook = true)
{
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("data"));
    setExeDir(dir);
    if (copyBook && !QFile::copy(basePath(), dir + QStringLiteral("data/jxc.mdb"))) {
        std::fprintf(stderr, "cannot copy the book\n");
        return false;
    }
    return true;
}

// A form made, shown (closed at once by AnswerAll) and destroyed in each run.
template <class Form>
void openFirstTime(benchmark::State &state)
{
    for (auto _ : state) {
        Form form;
        form.showModal();
    }
}

// A form made and shown once, then shown again in each run.
template <class Form>
void openAgain(benchmark::State &state)
{
    Form form;
    form.showModal();
    for (auto _ : state) form.showModal();
}

// A trade header (receipt, return, order, sale) of number `no` and `date`
// with the book's first supplier or customer, main warehouse and default
// handler.
template <class H>
void benchHead(H &h, const QString &no, const QString &date)
{
    h.docNo = no;
    h.date = date;
    if constexpr (requires { h.ghsSn; }) {
        h.ghsSn = QStringLiteral("100001");
        h.ghsName = QStringLiteral("普通供货商");
    } else {
        h.khSn = QStringLiteral("100001");
        h.khName = QStringLiteral("零售客户");
    }
    h.ckSn = QStringLiteral("100001");
    h.ckName = QStringLiteral("主仓库");
    h.uSn = QStringLiteral("100001");
    h.uName = QStringLiteral("默认员工");
}

// A picker's target: document `no` of `date` on the main warehouse, with
// the first partner unless `partner` is false.
inline PickTarget benchTarget(const QString &no, const QString &date, bool partner = true)
{
    PickTarget t;
    t.docNo = no;
    t.date = date;
    t.ckSn = QStringLiteral("100001");
    if (partner) t.ghsSn = QStringLiteral("100001");
    return t;
}

// `n` lines of the 50 hottest products under `no` for the operator, each
// row `values` (SQL literals) in `columns` after gl_djh, g_sn, a_name.
inline void insertBenchLines(const char *table, const char *columns, const char *values, const QString &no, int n = 200)
{
    const QString sql = QStringLiteral("insert into %1 (gl_djh,g_sn,a_name,%2) values (?,?,?,%3)")
                            .arg(QLatin1String(table), QLatin1String(columns), QLatin1String(values));
    for (const QString &g : cycled(hottest(50), n)) execSql(sql, {no, g, adminName});
}

// Each run: `prepare()` (untimed) gives the header, `saveAndAudit(h)`
// (timed) saves and audits it and gives the audit's refusal ("" done).
template <class Prepare, class SaveAndAudit>
void saveAuditRuns(benchmark::State &state, Prepare prepare, SaveAndAudit saveAndAudit)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto h = prepare();
        state.ResumeTiming();
        const QString r = saveAndAudit(h);
        if (!r.isEmpty()) state.SkipWithError(qPrintable(r));
    }
}

// Each run opens the select `sql(ps)` builds (binding into ps); the rows
// of the last run counted.
template <class Select>
void selectRuns(benchmark::State &state, Select sql)
{
    Dataset q;
    for (auto _ : state) {
        Params ps;
        const QString s = sql(ps);
        q.open(s, ps);
    }
    countRows(state, q.recordCount());
}

// The period of a query benchmark: from `from` to the end of kToday.
inline docs::DocFilter periodToToday(const QDate &from)
{
    docs::DocFilter f;
    f.from = from.toString(QStringLiteral("yyyy-MM-dd"));
    f.toExclusive = kToday.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    return f;
}

// The conditions of a query tab over the year up to kToday.
inline docs::DocFilter yearFilter() { return periodToToday(kToday.addYears(-1).addDays(1)); }

// A query view of kind `k` over the year (yearFilter, then `narrow`): the
// rows it lists are counted; an empty view is an error.
inline void queryViewYear(benchmark::State &state, const DocKind &k, docs::QueryView v,
                          const std::function<void(docs::DocFilter &)> &narrow = {})
{
    docs::DocFilter f = yearFilter();
    if (narrow) narrow(f);
    int rows = 0;
    for (auto _ : state) {
        Params ps;
        rows = openSelect(docs::querySql(k, v, f, ps), ps).rowCount();
    }
    countRows(state, rows);
}

// The main of a form benchmark: the program folder `dir` with a fresh copy
// of the reference book, the administrator working with negative stock
// allowed, `addDocs` adding what the benchmarks need, every window closed
// at once and every question answered yes; then the benchmarks named.
// 1 without the reference book.
inline int runFormBenchmarks(int argc, char **argv, const QString &dir, const std::function<void()> &addDocs = {})
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    HvApplication app(argc, argv);
    registerAllForms();
    if (!haveReferenceBook()) return 1;
    freshProgramFolder(dir, false);
    openFreshCopy(basePath(), dir + QStringLiteral("data/jxc.mdb"));
    loadSysParams();
    setLogin();
    adminSn = QStringLiteral("100001");
    roleSn = kAdminRole;
    csKc = QStringLiteral("1");
    if (addDocs) addDocs();
    PickerCountingAnswers answers;
    Modal::setHandler(&answers);
    Msg::setHandler(&answers);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

// A picker's target: a new document of kind `k` today on the main
// warehouse, no partner.
inline PickTarget newDocTarget(const DocKind &k)
{
    const QString today = kToday.toString(QStringLiteral("yyyy-MM-dd"));
    return benchTarget(docs::provisionalNo(k, today), today, false);
}

// Each run opens `picker` on `t`; the products it listed are counted (none:
// an error).
template <class Picker>
void pickerOpenRuns(benchmark::State &state, Picker &picker, const PickTarget &t)
{
    pickerListed() = 0;
    for (auto _ : state) picker.pick(t);
    state.counters["products"] = pickerListed();
    if (pickerListed() == 0) state.SkipWithError("the picker listed nothing");
}

// `picker` shown on `t`; each run a keystroke in its search box ("1" and
// "10" in turn).
template <class Picker>
void pickerKeystrokeRuns(benchmark::State &state, Picker &picker, const PickTarget &t)
{
    picker.setTarget(t);
    picker.FormActivate();
    if (picker.qGoods.recordCount() == 0) state.SkipWithError("the picker listed nothing");
    int i = 0;
    for (auto _ : state) picker.tkey->setText(i++ % 2 ? QStringLiteral("1") : QStringLiteral("10"));
    state.counters["products"] = picker.qGoods.recordCount();
}

// Each run (audit on save): `prepare()` (untimed) gives the header of a
// document of the 50 busiest products dated `date`, their pages read;
// `save(h)` (timed) saves it and gives what was saved. Not audited (its
// notice) or refused is an error.
template <class Prepare, class Save>
void saveOnAuditRuns(benchmark::State &state, const QString &date, Prepare prepare, Save save)
{
    csShdj = QStringLiteral("1");
    for (auto _ : state) {
        state.PauseTiming();
        auto h = prepare();
        warm(hottest(50), date);
        state.ResumeTiming();
        try {
            const auto s = save(h);
            if (!s.audited) state.SkipWithError(s.notice.isEmpty() ? "not audited" : qPrintable(s.notice));
        } catch (const Refusal &r) {
            state.SkipWithError(qPrintable(r.message()));
        }
    }
}

} // namespace book
